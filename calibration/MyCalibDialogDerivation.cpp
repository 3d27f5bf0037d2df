#include <wx/wx.h>
#include "calibration/MyCalibDialog.h"

// Colour and intensity derivation: the output values, the channel type, the three
// colour sources, the ND filter and the two intensity computations. Not built yet: the
// handlers take their events and change nothing.

void MyCalibDialog::UpdateOutputValues() {}

void MyCalibDialog::OnOutputChanged(wxCommandEvent&) {}

void MyCalibDialog::OnChannelType(wxCommandEvent&) {}

void MyCalibDialog::OnColorFromSpectrum(wxCommandEvent&) {}

void MyCalibDialog::OnColorFromPatch(wxCommandEvent&) {}

void MyCalibDialog::OnColorButton(wxCommandEvent&) {}

void MyCalibDialog::OnNdFilter(wxCommandEvent&) {}

void MyCalibDialog::UpdateMeterIntensity() {}

void MyCalibDialog::UpdatePatchIntensity() {}

void MyCalibDialog::OnIntensityFromMeter(wxCommandEvent&) {}

void MyCalibDialog::OnIntensityFromPatch(wxCommandEvent&) {}

void MyCalibDialog::OnLuxText(wxCommandEvent&) {}

void MyCalibDialog::OnMeterDistanceText(wxCommandEvent&) {}

void MyCalibDialog::OnLightWidthText(wxCommandEvent&) {}

void MyCalibDialog::OnLightHeightText(wxCommandEvent&) {}

void MyCalibDialog::OnExposureText(wxCommandEvent&) {}

void MyCalibDialog::OnApertureText(wxCommandEvent&) {}

void MyCalibDialog::OnIsoText(wxCommandEvent&) {}

void MyCalibDialog::OnRealIntensityText(wxCommandEvent&) {}
