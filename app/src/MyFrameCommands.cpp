#include "app/MyFrame.h"

#include "settings/Settings.h"
#include "browser/MyBrowseCanvas.h"
#include "browser/MyBrowseDialog.h"
#include "widgets/ModalDialogs.h"
#include "widgets/MyPopup.h"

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
    MyPopup* folders = browser.m_folderPopup;
    for (const wxString& folder : g_sIBLDirs) folders->m_list->m_items.Add(folder);
    folders->m_count = static_cast<int>(g_sIBLDirs.size());
    folders->m_fontSize = 8;
    folders->m_selection = 0;
    browser.SetBackgroundColour(g_colourWindowBg);
    browser.SetForegroundColour(g_colourWindowFg);
    browser.m_setList->m_rootFolder = g_sIBLDirs[0];
    browser.m_setList->ScanFolder();
    GetModalDialogs().RunModal(browser);
    const MyBrowseCanvas& list = *browser.m_setList;
    const int selection = list.m_selection;
    if (browser.m_accepted != 1 || selection < 0 || selection >= static_cast<int>(list.m_sets.size()))
      return;
    path = list.m_sets[selection]->path;
  }  // the browser goes here, with its sets and thumbnails
  OpenChosenSet(path);
}
