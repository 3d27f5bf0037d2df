/*
 * Opens the image viewer for the image element the browser last previewed: on a sphere for the
 * sphere button (mode 0), flat for the flat button (mode 1). PreviewedImage checks the remembered
 * element again against the strip and the current selection, so a stale index opens nothing.
 */
#include "browser/MyBrowseDialog.h"

#include "settings/Settings.h"
#include "browser/MyBrowseCanvas.h"
#include "browser/MyBrowseViewGL.h"
#include "browser/MyElmentCanvas.h"
#include "model/sIBLClass.h"

namespace {

// The image entry the preview last showed, or null unless the element is an image of
// the selected set (the strip's index is checked against that set's images).
const sIBLImage* PreviewedImage(const MyElmentCanvas* strip, const MyBrowseCanvas* list,
                                int element, const sIBLClass** set) {
  if (!strip || !list) return nullptr;
  if (element < 0 || element >= static_cast<int>(strip->m_kinds.size()) ||
      element >= static_cast<int>(strip->m_imageIndices.size()))
    return nullptr;
  if (strip->m_kinds[element] != MyElmentCanvas::kImage) return nullptr;
  const int selection = list->m_selection;
  if (selection < 0 || selection >= static_cast<int>(list->m_sets.size())) return nullptr;
  const sIBLClass& chosen = *list->m_sets[selection];
  const int image = strip->m_imageIndices[element];
  if (image < 0 || image >= static_cast<int>(chosen.images.size())) return nullptr;
  *set = &chosen;
  return chosen.images[image].get();
}

// Builds the image's full path from its set's folder and passes the image's multiplier and gamma
// to the viewer, which runs modally.
void OpenView(wxWindow* parent, const MyElmentCanvas* strip, const MyBrowseCanvas* list,
              int element, int mode) {
  const sIBLClass* set = nullptr;
  const sIBLImage* image = PreviewedImage(strip, list, element, &set);
  if (!image) return;
  RunImageViewer(parent, set->browseFolder + g_pathSeparator + image->file, mode, image->multi,
                 image->gamma);
}

}  // namespace

void MyBrowseDialog::OnViewSphere(wxCommandEvent&) {
  OpenView(this, m_elementStrip, m_setList, m_elementIndex, 0);
}

void MyBrowseDialog::OnViewFlat(wxCommandEvent&) {
  OpenView(this, m_elementStrip, m_setList, m_elementIndex, 1);
}
