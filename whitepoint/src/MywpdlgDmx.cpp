// The DMX output tick: the selected whitepoint's levels every 100 ms over USB and Art-Net.
#include <wx/wx.h>

#include "whitepoint/Mywpdlg.h"

#include "model/CurrentSet.h"
#include "model/DmxFrame.h"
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
  const WPArray* wp = SelectedWhitepoint();
  if (wp == nullptr || m_dmxBusy) return;
  m_dmxBusy = 1;
  if (!m_dmxDevice.Setup()) {
    const DmxSlots slots = ComposeDmxFrame(g_workingLight, *wp);
    m_dmxDevice.Clear();
    for (int slot = 1; slot <= kDmxSlotCount; ++slot) m_dmxDevice.SetChannel(slot, slots[slot - 1]);
    if (g_artnetActive == 1 && m_artnetNode != nullptr)
      artnet_send_dmx(m_artnetNode, 0, kDmxSlotCount, slots.data());
    m_dmxDevice.Write();
  }
  m_dmxBusy = 0;
}
