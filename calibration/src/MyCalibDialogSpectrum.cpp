#include <wx/wx.h>
#include <wx/filename.h>
#include "calibration/MyCalibDialog.h"

#include <string>

#include "settings/Settings.h"
#include "calibration/MyCalibview.h"
#include "calibration/PseudoSpectrum.h"
#include "calibration/SpectrumReaders.h"
#include "model/RegularFileCheck.h"
#include "imageloader/FreeImageIO.h"
#include "widgets/ModalDialogs.h"

// The working spectrum from a file or estimated from the sampled checker. Both read
// into a spare channel first: Cancel, an unreadable file or no result keeps the
// spectrum the dialog had.

namespace {

void ReplaceSpectrum(ChannellArray& target, ChannellArray& source) {
  target.spectrumWavelengths.swap(source.spectrumWavelengths);
  target.spectrumValues.swap(source.spectrumValues);
}

// Why a file gave no spectrum, naming it. Looked into only after the read failed.
wxString NoSpectrumText(const wxString& path, const std::string& refusal) {
  if (!refusal.empty())
    return path + "\ncould not be read (" + wxString::FromUTF8(refusal) + ").";
  const std::string notAFile = NotARegularFileReason(path);
  if (!notAFile.empty()) return path + "\ncould not be read (" + wxString::FromUTF8(notAFile) + ").";
  if (!IsSpectrumPictureName(wxFileName(path).GetFullName()))
    return path + "\nholds no spectrum: no line of it gives a sample above 0.";
  // Asked again for the loader's own words; only after a failed import, so the second
  // decode costs nothing in the common case.
  wxString loaderRefusal;
  bool typeKnown = false;
  LoadImageThroughIO(path, 0, &typeKnown, &loaderRefusal);
  if (!loaderRefusal.empty()) return loaderRefusal;
  if (!typeKnown) return path + "\nis no picture the program reads.";
  return path + "\nshows no spectrum: no bright, coloured band at its centre.";
}

}  // namespace

void MyCalibDialog::OnLoadSpectrum(wxCommandEvent&) {
  FileRequest request;
  request.title = "Load Spectrum File";
  request.defaultDir = g_fileDialogDir;
  request.wildcard = "all files (*.*)|*.*";
  request.style = wxFD_OPEN;
  request.windowName = "filedlg";
  wxString path;
  if (!GetModalDialogs().ChooseFile(this, request, path)) return;
  ChannellArray read;
  std::string refusal;
  if (m_workChannels.empty()) return;
  if (!ReadSpectrumFile(path, read, &refusal)) {
    ShowMessageBox(NoSpectrumText(path, refusal), "Warning", wxOK | wxCENTRE | wxICON_WARNING);
    return;
  }
  ReplaceSpectrum(*m_workChannels[0], read);
  SpectrumEdited();
  Refresh();
}

void MyCalibDialog::OnGenPseudoSpectrum(wxCommandEvent&) {
  ChannellArray estimate;
  if (m_workChannels.empty() || !PseudoSpectrum(m_view->m_patchColors, estimate)) return;
  ReplaceSpectrum(*m_workChannels[0], estimate);
  SpectrumEdited();
  Refresh();
}
