#include <wx/wx.h>
#include "calibration/MyCalibDialog.h"

#include <string>

#include "settings/Settings.h"
#include "calibration/MyCalibview.h"
#include "calibration/MyChecker.h"
#include "calibration/ReferencePhoto.h"
#include "model/Number.h"
#include "model/RegularFileCheck.h"
#include "widgets/ModalDialogs.h"
#include "widgets/MyPopup.h"


void MyCalibDialog::OnCheckerChanged(wxCommandEvent&) {
  // A zero grey patch means no chart has been sampled since the dialog opened.
  const double* grey = m_view->m_patchColors[21];
  if (grey[0] == 0 || grey[1] == 0) return;
  for (int k = 0; k < kCheckerPatches; ++k)
    for (int c = 0; c < 3; ++c) m_checker->m_measuredColors[k][c] = m_view->m_patchColors[k][c];
  m_checker->Refresh();
  Refresh();
  UpdatePatchIntensity();
}

void MyCalibDialog::ShowPhotoValues() {
  m_exposureText->SetValue(FormatFixedWx(m_exposureTime));
  m_fNumberText->SetValue(FormatFixedWx(m_fNumber));
  m_isoText->SetValue(FormatFixedWx(m_iso));
  m_ndFilterPopup->m_text->SetValue(FormatFixedWx(m_ndStops));
  m_bitsPerPixelLabel->SetLabel(FormatIntWx(m_bitsPerPixel));
}

void MyCalibDialog::OnLoadReference(wxCommandEvent&) {
  FileRequest request;
  request.title = "Load Calibration Image";
  request.defaultDir = g_fileDialogDir;
  request.wildcard = "all files (*.*)|*.*";
  request.style = wxFD_OPEN;
  wxString path;
  if (!GetModalDialogs().ChooseFile(this, request, path)) return;

  // A stat, not an open: a named pipe is no photo, and opening one waits for a writer.
  // Nothing changes for what is no file; the user is told why.
  const std::string notAFile = NotARegularFileReason(path);
  if (!notAFile.empty()) {
    ShowMessageBox(wxString::Format("The file \"%s\" could not be opened (%s).", path,
                                    wxString::FromUTF8(notAFile)),
                   "Message", wxOK, this);
    return;
  }

  // A file that is refused or is no image leaves the photo, its samples and the
  // exposure values as they were.
  ReferencePhoto loaded;
  wxString refusal;
  if (!LoadReferencePhoto(path, loaded, &refusal)) {
    ShowMessageBox(refusal, "Message", wxOK, this);
    return;
  }
  m_ndStops = 0.0;
  m_exposureTime = loaded.exposure.exposureTime;
  m_fNumber = loaded.exposure.fNumber;
  m_iso = loaded.exposure.iso;
  m_bitsPerPixel = loaded.bitsPerPixel;
  ShowPhotoValues();

  // 16-bit-per-channel and float photos are linear; they are shown and sampled with 2.2.
  m_view->m_gamma = m_bitsPerPixel <= 32 ? 1.0 : 2.2;
  m_view->m_photo = std::move(loaded.photo);

  // Fit the photo into the view. The display bitmap is built once, at the fitted zoom:
  // one at the old zoom would be replaced at once.
  const wxSize client = m_view->GetClientSize();
  const long w = m_view->m_photo ? long(FreeImage_GetWidth(m_view->m_photo.get())) : 0;
  const long h = m_view->m_photo ? long(FreeImage_GetHeight(m_view->m_photo.get())) : 0;
  if (client.x > 0 && client.y > 0 && w > 0 && h > 0) {
    const float byWidth = static_cast<float>(client.x) / static_cast<float>(w);
    const float byHeight = static_cast<float>(client.y) / static_cast<float>(h);
    m_view->m_zoom = byWidth < byHeight ? byWidth : byHeight;
  }
  m_view->RebuildBitmap();
  m_view->SamplePatches();
  m_view->Refresh();
  UpdatePatchIntensity();
  Refresh();
  // The photo is taken all the same; the user is told why its values are the defaults.
  if (loaded.tagsUnread)
    ShowMessageBox(wxString::Format("The exposure tags of \"%s\" could not be read: the "
                                    "defaults are used.",
                                    path),
                   "Message", wxOK, this);
}
