// What the browser's caller hands in (the folders) and takes out (the chosen set).
#include "browser/MyBrowseDialog.h"

#include "browser/MyBrowseCanvas.h"
#include "model/sIBLClass.h"
#include "widgets/MyPopup.h"

// Appends each folder to the popup's items and selects the first. With folders, the set list is
// pointed at folder 0 and scanned at once; with none, nothing is scanned.
void MyBrowseDialog::ShowFolders(const wxArrayString& folders) {
  for (const wxString& folder : folders) m_folderPopup->m_list->m_items.Add(folder);
  m_folderPopup->m_count = static_cast<int>(folders.size());
  m_folderPopup->m_fontSize = 8;
  m_folderPopup->m_selection = 0;
  if (folders.empty()) return;
  m_setList->m_rootFolder = folders[0];
  m_setList->ScanFolder();
}

// The selected set's path, or empty unless the dialog closed with OK and a set is still selected.
wxString MyBrowseDialog::ChosenSetPath() const {
  const int selection = m_setList->m_selection;
  if (m_accepted != 1 || selection < 0 || selection >= static_cast<int>(m_setList->m_sets.size()))
    return wxString();
  return m_setList->m_sets[selection]->path;
}
