// The dialog's camera side, as it stands without a camera view: no capture is ever open,
// so every grab fails and the popup keeps "none".
#include <wx/wx.h>

#include "whitepoint/Mywpdlg.h"

#include "widgets/MyPopup.h"

void Mywpdlg::CreateCameraView() { m_camView = nullptr; }

void Mywpdlg::ProbeCameras() {
  for (int& found : m_cameraFound) found = 0;
  m_cameraCount = 0;
  m_cameraPopup->Refresh();
}

void Mywpdlg::ReleaseCamera() {}

bool Mywpdlg::GrabFrame(int /*attempts*/) { return false; }

void Mywpdlg::MeasurePick(double& /*red*/, double& /*green*/, double& /*blue*/) {}

void Mywpdlg::OnCameraSelect(wxCommandEvent&) {}

void Mywpdlg::OnPickChanged(wxCommandEvent&) {
  m_cameraTimer->Stop();
  GrabFrame(1);
}

void Mywpdlg::OnCameraTimer(wxTimerEvent&) { GrabFrame(1); }
