#include <wx/wx.h>
#include <wx/textfile.h>
#include "calibration/MyCalibDialog.h"

// The working spectrum from a file or estimated from the sampled checker. Not built
// yet: the handlers take their events and leave the working spectrum as it is.

void MyCalibDialog::OnLoadSpectrum(wxCommandEvent&) {}

void MyCalibDialog::ReadSpectrumImage(const wxString&) {}

void MyCalibDialog::ReadSpectrumDateFile(wxTextFile&) {}

void MyCalibDialog::OnGenPseudoSpectrum(wxCommandEvent&) {}
