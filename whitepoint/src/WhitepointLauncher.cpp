#include <wx/wx.h>

#include "whitepoint/WhitepointLauncher.h"

#include <memory>

#include "settings/Settings.h"
#include "channels/MyMeasureCanvas.h"
#include "model/CurrentSet.h"
#include "model/WhitepointRules.h"
#include "whitepoint/ArtnetOutput.h"
#include "whitepoint/DmxDevice.h"
#include "whitepoint/Mywpdlg.h"
#include "widgets/ModalDialogs.h"

void LaunchWhitepointDialog(MyMeasureCanvas& page) {
  StartAwaitedFtdiDriver(g_dmxDevice);  // the first dialog loads the driver
  // Deleted here rather than through Destroy(), so its Art-Net sockets close right away.
  std::unique_ptr<Mywpdlg> dialog(new Mywpdlg(&page, wxID_ANY, "Calibrate Whitepoint",
                                              wxDefaultPosition, wxSize(1000, 880),
                                              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "Calin"));
  if (!g_artnetIp.empty()) {
    dialog->m_artnetNode =
        CreateArtnetNode(g_artnetIp, static_cast<uint16_t>(g_artnetUniverse & 0xffff),
                         static_cast<unsigned>(g_artnetSubnet), &dialog->m_artnetSecondNode);
  }
  dialog->m_dmxDevice = g_dmxDevice;
  dialog->m_dmxDevice.Open();  // the driver hands back the device it opened then
  CurrentLight();  // a set without a fixture gets its default one, as the page shows it
  CopyLightToWorkingLight(g_currentSet.lights, g_currentLightIndex);

  const int code = GetModalDialogs().RunModal(*dialog);
  if (code != 0 && dialog->m_accepted == 1) {
    CopyWhitepoints(g_workingLight, CurrentLight());
    if (dialog->m_artnetNode) artnet_stop(dialog->m_artnetNode);
  }
}
