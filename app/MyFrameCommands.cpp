#include "app/MyFrame.h"

// Browse opens the set browser, which has a change of its own; until it lands the
// command does nothing. New, Open, Save As and About are in MyFrameDocumentCommands.cpp.

void MyFrame::OnBrowse(wxCommandEvent&) {}
