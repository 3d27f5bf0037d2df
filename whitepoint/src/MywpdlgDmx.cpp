// The DMX output tick: the selected whitepoint's levels every 100 ms over USB and Art-Net.
#include <wx/wx.h>

#include "whitepoint/Mywpdlg.h"

#include "model/CurrentSet.h"
#include "whitepoint/ArtnetOutput.h"
#include "whitepoint/MyWBCanvas.h"

void Mywpdlg::StartDmxTicks() {
  m_dmxTicking = true;
  m_dmxTimer->StartOnce(m_dmxSchedule.Start(TickSchedule::Clock::now()));
}

void Mywpdlg::StopDmxTicks() {
  m_dmxTicking = false;
  m_dmxTimer->Stop();
}

void Mywpdlg::OnDmxTimer(wxTimerEvent&) {
  // Re-armed first, so the time this tick takes does not push the next one back.
  if (m_dmxTicking) m_dmxTimer->StartOnce(m_dmxSchedule.Next(TickSchedule::Clock::now()));
  uint8_t artnetSlots[ARTNET_DMX_LENGTH] = {};
  const WPArray* wp = SelectedWhitepoint();
  if (wp == nullptr || m_dmxBusy) return;
  m_dmxBusy = 1;
  if (!m_dmxDevice.Setup()) {
    m_dmxDevice.Clear();
    const sIBLLamp& light = g_workingLight;
    for (size_t i = 0; i < light.channels.size(); ++i) {
      // In 64 bits: numbers read from a file may add up past the int range.
      const long long pos =
          static_cast<long long>(light.channels[i]->dmxChannel) + light.dmxBase;
      if (pos <= 0 || pos > ARTNET_DMX_LENGTH) continue;
      // A whitepoint read from a file may hold fewer levels than there are channels.
      const uint8_t value = i < wp->levels.size() ? DmxLevelValue(wp->levels[i]) : 0;
      artnetSlots[pos - 1] = value;
      m_dmxDevice.SetChannel(static_cast<int>(pos), value);
    }
    if (g_artnetActive == 1 && m_artnetNode != nullptr)
      artnet_send_dmx(m_artnetNode, 0, ARTNET_DMX_LENGTH, artnetSlots);
    m_dmxDevice.Write();
  }
  m_dmxBusy = 0;
}
