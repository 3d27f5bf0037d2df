// The automatic whitepoint search as far as it goes without a camera: the device is set
// up, the first frame goes out, and the missing capture is reported.
#include <wx/wx.h>

#include "whitepoint/Mywpdlg.h"

#include "whitepoint/MyWBCanvas.h"
#include "widgets/ModalDialogs.h"

void Mywpdlg::OnAutoWhitepoint(wxCommandEvent&) {
  if (m_wpList->m_selection < 0) return;
  m_dmxTimer->Stop();
  if (m_dmxDevice.Setup()) {
    ShowMessageBox("DMX Error", "Message", wxOK | wxCENTRE, this);
  } else if (!GrabFrame(5)) {
    ShowMessageBox("No Capture", "Message", wxOK | wxCENTRE, this);
  }
  if (m_dmxOutputOn == 1) m_dmxTimer->Start(kTickMs, wxTIMER_CONTINUOUS);
}
