#include "app/MyFrame.h"

// The document commands (New, Browse, Open, Save As, About) and the header's icon and
// preview commands have changes of their own; until each lands its handler does nothing.

void MyFrame::OnAbout(wxCommandEvent&) {}
void MyFrame::OnOpen(wxCommandEvent&) {}
void MyFrame::OnSaveAs(wxCommandEvent&) {}
void MyFrame::OnNew(wxCommandEvent&) {}
void MyFrame::OnBrowse(wxCommandEvent&) {}
void MyFrame::OnLoadPreviewFile(wxCommandEvent&) {}
void MyFrame::OnLoadIconFile(wxCommandEvent&) {}
void MyFrame::OnGenerateIcon(wxCommandEvent&) {}
