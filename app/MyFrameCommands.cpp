#include "app/MyFrame.h"

// Browse and the header's icon and preview commands have changes of their own; until
// each lands its handler does nothing. New, Open, Save As and About are in
// MyFrameDocumentCommands.cpp.

void MyFrame::OnBrowse(wxCommandEvent&) {}
void MyFrame::OnLoadPreviewFile(wxCommandEvent&) {}
void MyFrame::OnLoadIconFile(wxCommandEvent&) {}
void MyFrame::OnGenerateIcon(wxCommandEvent&) {}
