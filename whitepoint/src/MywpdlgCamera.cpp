// The dialog's camera side: finding the cameras, reading frames into the camera view and
// measuring the pick square.
#include <wx/wx.h>

#include "whitepoint/Mywpdlg.h"

#include <memory>

#include "settings/Settings.h"
#include "model/HsvConversion.h"
#include "model/Number.h"
#include "whitepoint/CameraCapture.h"
#include "whitepoint/ConvertMatBitmapTowxBitmap.h"
#include "whitepoint/MeasurePick.h"
#include "whitepoint/MyCamview.h"
#include "widgets/MyCheckbox.h"
#include "widgets/MyPopup.h"
#include "widgets/ProgramFont.h"

namespace {

void ShowValue(wxStaticText* label, double value) {
  // Labels start sized to their one-letter placeholder, so each one is refitted to its new text.
  label->SetLabel(FormatFixedWx(value));
  FitLabelToText(label);
}

}  // namespace

void Mywpdlg::CreateCameraView() {
  m_camView = new MyCamview(this, kCameraViewId, wxPoint(10, 20), wxSize(640, 480));
  m_camView->SetForegroundColour(g_colourInputFg);
  m_camView->SetBackgroundColour(g_colourInputBg);
}

void Mywpdlg::ProbeCameras() {
  // Each of the kCameraSlots indices is tried with a throwaway capture, and every one that opens
  // is released again. If NewCameraCapture returns null, every slot is marked absent.
  m_cameraCount = 0;
  {
    std::unique_ptr<CameraCapture> probe = NewCameraCapture();
    for (int index = 0; index < kCameraSlots; ++index) {
      m_cameraFound[index] = probe && probe->Open(index) ? 1 : 0;
      if (m_cameraFound[index]) {
        ++m_cameraCount;
        probe->Release();
      }
    }
  }

  CameraCapture* capture = m_camView ? m_camView->m_capture.get() : nullptr;
  // With no camera found, the popup keeps its "none" entry and the view is left as it was.
  if (m_cameraCount > 0) {
    m_cameraPopup->m_list->m_items.Clear();
    m_cameraPopup->SetSelection(-1);
    int lowest = -1;
    for (int index = 0; index < kCameraSlots; ++index) {
      if (!m_cameraFound[index]) continue;
      // Entries follow slot order, so popup position k is the k-th found slot, as OnCameraSelect
      // expects. For example, slots 0 and 2 give "Camera 0" and "Camera 2".
      m_cameraPopup->m_list->m_items.Add(wxString::Format("Camera %i", index));
      if (lowest < 0) lowest = index;
    }
    m_cameraPopup->m_count = static_cast<int>(m_cameraPopup->m_list->m_items.GetCount());
    // The lowest found slot is opened on the view's own capture at 640×480, the size of the camera
    // view.
    if (capture && capture->Open(lowest)) {
      capture->Set(kCameraFrameWidth, 640);
      capture->Set(kCameraFrameHeight, 480);
      GrabFrame(1);
    }
    m_camView->Refresh();
  }
  m_cameraPopup->Refresh();
}

void Mywpdlg::ReleaseCamera() {
  if (m_camView && m_camView->m_capture) m_camView->m_capture->Release();
}

bool Mywpdlg::GrabFrame(int attempts) {
  CameraCapture* capture = m_camView ? m_camView->m_capture.get() : nullptr;
  if (capture == nullptr || !capture->IsOpened()) return false;
  // Auto exposure is set again before every grab.
  capture->Set(kCameraAutoExposure, 3.0);

  // The view's frame, whose buffer the capture fills again at every grab.
  CameraFrame& frame = m_camView->m_frame;
  bool arrived = false;
  // Up to attempts reads are made; a read counts when the frame has columns. OnAutoWhitepoint
  // passes 5 to ride out empty reads.
  for (int i = 0; i < attempts && !arrived; ++i) {
    frame.release();
    capture->Read(frame);
    arrived = frame.cols > 0;
  }
  if (!arrived) return false;

  // The bitmap is rebuilt at each frame's size with 24 bits per pixel before the frame is copied
  // into it.
  m_camView->m_bitmap = wxBitmap(frame.cols, frame.rows, 24);
  ConvertMatBitmapTowxBitmap(frame, m_camView->m_bitmap);
  m_camView->Refresh();
  double red, green, blue;
  // Called only to refresh the pick readouts; its values and result are not used here.
  MeasurePick(red, green, blue);
  return true;
}

bool Mywpdlg::MeasurePick(double& red, double& green, double& blue) {
  if (m_camView == nullptr) return false;
  const wxBitmap& bitmap = m_camView->m_bitmap;
  if (!bitmap.IsOk() || bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0) return false;
  const PickMeasurement pick = ::MeasurePick(bitmap.ConvertToImage(), m_camView->m_pickX,
                                             m_camView->m_pickY, m_camView->m_pickHalfSize);
  if (!pick.hasImage) return false;
  // Recorded before the empty-square check, so the clipped state also holds for a pick that saw no
  // pixels.
  m_pickClipped = pick.clipped ? 1 : 0;
  red = pick.red;
  green = pick.green;
  blue = pick.blue;
  // A square wholly outside the frame saw nothing: black would be a false reading.
  if (pick.pixels == 0) return false;

  ShowValue(m_redValue, red);
  ShowValue(m_greenValue, green);
  ShowValue(m_blueValue, blue);
  float hue, saturation, value;
  // The channel means are divided by 255 before conversion, and the readouts show what RgbToHsv
  // returns.
  RgbToHsv(static_cast<float>(red / 255), static_cast<float>(green / 255),
           static_cast<float>(blue / 255), hue, saturation, value);
  ShowValue(m_hueValue, hue);
  ShowValue(m_saturationValue, saturation);
  ShowValue(m_valueValue, value);
  return true;
}

void Mywpdlg::OnCameraSelect(wxCommandEvent&) {
  const int chosen = m_cameraPopup->m_selection;
  if (m_cameraCount < 1 || chosen < 0 || chosen >= m_cameraCount) return;
  int index = -1;
  // Turns the popup position into a slot number. For example, with slots 1 and 3 found, position 1
  // selects slot 3.
  for (int i = 0, seen = 0; i < kCameraSlots && index < 0; ++i)
    if (m_cameraFound[i] && seen++ == chosen) index = i;
  CameraCapture* capture = m_camView ? m_camView->m_capture.get() : nullptr;
  if (index < 0 || capture == nullptr || !capture->Open(index)) return;
  capture->Set(kCameraFrameWidth, 640);
  capture->Set(kCameraFrameHeight, 480);
  GrabFrame(1);
}

void Mywpdlg::OnPickChanged(wxCommandEvent&) {
  // Stopped so that no timer grab runs during this one; it is restarted only while live view is
  // on.
  m_cameraTimer->Stop();
  if (!GrabFrame(1)) return;
  double red, green, blue;
  MeasurePick(red, green, blue);
  if (m_liveViewCheck->m_state == 1) m_cameraTimer->Start(kTickMs, wxTIMER_CONTINUOUS);
}

void Mywpdlg::OnCameraTimer(wxTimerEvent&) { GrabFrame(1); }
