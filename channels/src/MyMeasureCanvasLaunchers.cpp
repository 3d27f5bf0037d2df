/*
 * Hands channel calibration and whitepoint editing to callbacks from GetMeasureLaunchers, and does
 * nothing when the matching callback is unset.
 */
#include <wx/wx.h>
#include "channels/MeasureLaunchers.h"
#include "channels/MyMeasureCanvas.h"

void MyMeasureCanvas::CalibrateChannel(int index) {
  const MeasureLaunchers& launchers = GetMeasureLaunchers();
  if (launchers.calibrateChannel) launchers.calibrateChannel(*this, index);
}

void MyMeasureCanvas::OnCalibrateWhitepoint(wxCommandEvent&) {
  const MeasureLaunchers& launchers = GetMeasureLaunchers();
  if (launchers.editWhitepoints) launchers.editWhitepoints(*this);
}
