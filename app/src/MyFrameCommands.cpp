#include "app/MyFrame.h"

#include "settings/Settings.h"
#include "browser/MyBrowseDialog.h"
#include "widgets/ModalDialogs.h"

// Browse: the set browser, then the chosen set opened as Open opens it. New, Open,
// Save As and About are in MyFrameDocumentCommands.cpp.

void MyFrame::OnBrowse(wxCommandEvent&) {
  if (g_sIBLDirs.IsEmpty()) {
    ShowMessageBox("Please Add a Directory in the config panel first!", "Message", wxOK | wxCENTRE);
    return;
  }
  wxString path;
  {
    // Caption and close box without the no-border flag: GTK would drop both with it.
    MyBrowseDialog browser(this, wxID_ANY, "Browse Light", wxDefaultPosition, wxSize(900, 780),
                           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "Browse");
    browser.SetBackgroundColour(g_colourWindowBg);
    browser.SetForegroundColour(g_colourWindowFg);
    browser.ShowFolders(g_sIBLDirs);
    GetModalDialogs().RunModal(browser);
    path = browser.ChosenSetPath();
    if (path.empty()) return;
  }  // the browser goes here, with its sets and thumbnails
  OpenChosenSet(path);
}
