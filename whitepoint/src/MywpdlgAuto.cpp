// "Auto Whitepoint": searches the levels at which the camera sees the light least
// coloured and stores them into the selected whitepoint.
#include <wx/wx.h>

#include "whitepoint/Mywpdlg.h"

#include <vector>

#include "model/CurrentSet.h"
#include "whitepoint/MyWBCanvas.h"
#include "whitepoint/MyWChanCanvas.h"
#include "whitepoint/SettleSleep.h"
#include "whitepoint/WhitepointSearch.h"
#include "widgets/ModalDialogs.h"

void Mywpdlg::OnAutoWhitepoint(wxCommandEvent&) {
  if (m_wpList->m_selection < 0) return;
  // No tick may send other levels between the search's frames.
  StopDmxTicks();

  const sIBLLamp& light = g_workingLight;
  std::vector<int> dmxChannels;
  dmxChannels.reserve(light.channels.size());
  for (const auto& channel : light.channels) dmxChannels.push_back(channel->dmxChannel);

  std::vector<double> levels;
  const WhitepointSearchOutcome outcome = SearchWhitepointLevels(
      m_dmxDevice, light.dmxBase, dmxChannels,
      [this](double& red, double& green, double& blue) {
        return GrabFrame(5) && MeasurePick(red, green, blue);
      },
      levels);

  switch (outcome) {
    case WhitepointSearchOutcome::kDmxError:
      ShowMessageBox("DMX Error", "Message", wxOK | wxCENTRE, this);
      break;
    case WhitepointSearchOutcome::kNoCapture:
      ShowMessageBox("No Capture", "Auto Whitepoint", wxOK | wxCENTRE, this);
      break;
    case WhitepointSearchOutcome::kDone:
      if (WPArray* wp = SelectedWhitepoint()) {
        for (size_t j = 0; j < levels.size() && j < wp->levels.size(); ++j)
          wp->levels[j] = levels[j];
      }
      Refresh();
      m_wpList->Refresh();
      m_channelList->Refresh();
      SettleSleep(20);
      break;
  }
  if (m_dmxOutputOn == 1) StartDmxTicks();
}
