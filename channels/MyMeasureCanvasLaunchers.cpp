#include <wx/wx.h>
#include "channels/MyMeasureCanvas.h"

// The two dialogs the page opens are built elsewhere; their launchers go here.

void MyMeasureCanvas::CalibrateChannel(int /*index*/) {
  // The "Calibrate Channel" dialog for channel index, with its write-back on OK.
}

void MyMeasureCanvas::OnCalibrateWhitepoint(wxCommandEvent&) {
  // The whitepoint dialog for the working copy of the current fixture.
}
