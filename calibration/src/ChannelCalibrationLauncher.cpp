#include <wx/wx.h>
#include "calibration/ChannelCalibrationLauncher.h"

#include <algorithm>

#include "settings/Settings.h"
#include "calibration/MyCalibDialog.h"
#include "calibration/MyCalibview.h"
#include "channels/MYSpectrumDisplay.h"
#include "channels/MyChannelDisplay.h"
#include "channels/MyMeasureCanvas.h"
#include "model/HsvConversion.h"
#include "model/CurrentSet.h"
#include "model/Number.h"
#include "model/sIBLLamp.h"
#include "widgets/ModalDialogs.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"

namespace {
void CopySpectrum(const ChannellArray& from, ChannellArray& to) {
  to.spectrumWavelengths.clear();
  to.spectrumValues.clear();
  const size_t count = std::min(from.spectrumValues.size(), from.spectrumWavelengths.size());
  for (size_t i = 0; i < count; ++i) {
    to.spectrumValues.push_back(from.spectrumValues[i]);
    to.spectrumWavelengths.push_back(from.spectrumWavelengths[i]);
  }
}

// A box that holds no number leaves the value it would replace.
void TakeNumber(const wxTextCtrl* box, double& value) {
  double number = 0;
  if (ParseLeadingNumber(box->GetValue(), number)) value = number;
}

void FillDialog(MyCalibDialog& dialog, int index, const sIBLLamp& light,
                const ChannellArray& channel) {
  dialog.m_channelIndex = index;
  dialog.SetBackgroundColour(g_colourWindowBg);
  dialog.SetForegroundColour(g_colourWindowFg);
  dialog.m_lightWidth = light.areaWidth;
  dialog.m_lightHeight = light.areaHeight;
  dialog.m_lux = channel.lux;
  dialog.m_meterDistance = channel.distance;
  dialog.m_channelType = channel.type;
  dialog.m_dmxCorrection = channel.dmxCorrection;
  dialog.m_channelTypePopup->SetSelection(channel.type);

  float red = 0, green = 0, blue = 0;
  HsvToRgb(static_cast<float>(channel.hue), static_cast<float>(channel.saturation), 1.0f, red,
           green, blue);
  dialog.m_channelColor[0] = red;
  dialog.m_channelColor[1] = green;
  dialog.m_channelColor[2] = blue;
  dialog.m_colorButton->m_red = red;
  dialog.m_colorButton->m_green = green;
  dialog.m_colorButton->m_blue = blue;
  dialog.m_colorButton->Refresh();
  dialog.m_colorValueText->SetValue(FormatFixedWx(channel.hue));

  // A black grey patch tells the dialog that no chart has been sampled yet.
  std::fill(dialog.m_view->m_patchColors[21], dialog.m_view->m_patchColors[21] + 3, 0.0);

  dialog.m_colorValue = channel.hue;
  dialog.m_saturation = channel.saturation;
  dialog.m_realIntensity = channel.radiance;
  dialog.m_realIntensityText->SetValue(FormatFixedWx(channel.radiance));
  dialog.m_realSaturationSlider->SetValue(channel.saturation);
  dialog.m_dmxOffsetSlider->SetValue(channel.dmxCorrection);

  // Each raises its text event, so the dialog recomputes as if the user had typed.
  dialog.m_lightWidthText->SetValue(FormatFixedWx(dialog.m_lightWidth));
  dialog.m_lightHeightText->SetValue(FormatFixedWx(dialog.m_lightHeight));
  dialog.m_luxText->SetValue(FormatFixedWx(dialog.m_lux));
  dialog.m_meterDistanceText->SetValue(FormatFixedWx(dialog.m_meterDistance));

  dialog.UpdateOutputValues();
  dialog.UpdateOutputControls();
  CopySpectrum(channel, *dialog.m_workChannels.front());
}

void TakeResults(const MyCalibDialog& dialog, MyMeasureCanvas& page, int index,
                 ChannellArray& channel) {
  ControlArray& row = *page.m_rows[index];
  TakeNumber(dialog.m_luxText, channel.lux);
  TakeNumber(dialog.m_meterDistanceText, channel.distance);
  channel.dmxCorrection = dialog.m_dmxCorrection;
  channel.type = dialog.m_channelType;
  if (row.m_typePopup) {
    row.m_typePopup->m_selection = channel.type;
    row.m_typePopup->Refresh();
  }
  channel.hue = dialog.m_colorValue;
  channel.saturation = dialog.m_saturation;
  channel.radiance = dialog.m_realIntensity;
  channel.colorValue = dialog.m_colorValue;  // a Kelvin channel keeps K in both
  float hue = 0, saturation = 0, value = 0;
  RgbToHsv(static_cast<float>(dialog.m_channelColor[0]),
           static_cast<float>(dialog.m_channelColor[1]),
           static_cast<float>(dialog.m_channelColor[2]), hue, saturation, value);
  channel.saturationValue = saturation;

  if (row.m_channelDisplay) {
    row.m_channelDisplay->m_hue = channel.hue;
    row.m_channelDisplay->m_colorValue = channel.colorValue;
    row.m_channelDisplay->m_mode = channel.type;
    row.m_channelDisplay->Refresh();
  }
  // The row's slider shows what it edits: radiance of an intensity channel, the DMX
  // correction of a control channel; a changed type may show or hide it.
  page.ShowValueSlider(channel.type, index);
  if (row.m_valueSlider) {
    if (channel.type == 4) row.m_valueSlider->SetValue(channel.radiance);
    if (channel.type == 5) row.m_valueSlider->SetValue(channel.dmxCorrection);
  }
  page.UpdateRows();

  if (!dialog.m_workChannels.empty()) {
    CopySpectrum(*dialog.m_workChannels.front(), channel);
    if (row.m_spectrumDisplay) {
      row.m_spectrumDisplay->m_wavelengths = channel.spectrumWavelengths;
      row.m_spectrumDisplay->m_values = channel.spectrumValues;
      row.m_spectrumDisplay->Refresh();
    }
  }
}
}  // namespace

void LaunchChannelCalibration(MyMeasureCanvas& page, int index) {
  sIBLLamp* light = &CurrentLight();
  if (index < 0 || index >= static_cast<int>(light->channels.size()) ||
      index >= static_cast<int>(page.m_rows.size()))
    return;
  ChannellArray& channel = *light->channels[index];

  {
    // A new dialog every time, gone when the run ends.
    MyCalibDialog dialog(&page, wxID_ANY, "Calibrate Channel", wxDefaultPosition,
                         wxSize(1200, 880), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "Calin");
    FillDialog(dialog, index, *light, channel);
    GetModalDialogs().RunModal(dialog);
    if (dialog.m_accepted == 1) TakeResults(dialog, page, index, channel);
  }
  page.UpdateRows();
  page.Refresh();
}
