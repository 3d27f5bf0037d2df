/*
 * Opens the calibration dialog for one channel of the current light, fills it from that channel
 * and the light, and writes its results back into the channel only when the run ends with OK.
 * LaunchChannelCalibration checks the index, builds a fresh MyCalibDialog on the stack and passes
 * it to FillDialog, then runs it modally through GetModalDialogs(). After an accepted run,
 * ResultsOf gathers the dialog's fields into a CalibrationResults and ApplyCalibrationResults
 * stores them in the channel. The page's rows are rebuilt and repainted whether the run was
 * accepted or not.
 */
#include <wx/wx.h>
#include "calibration/ChannelCalibrationLauncher.h"

#include <algorithm>
#include <optional>

#include "settings/Settings.h"
#include "calibration/ChannelCalibrationValues.h"
#include "calibration/MyCalibDialog.h"
#include "calibration/MyCalibview.h"
#include "channels/MYSpectrumDisplay.h"
#include "channels/MyChannelDisplay.h"
#include "channels/MyMeasureCanvas.h"
#include "model/ChannelColour.h"
#include "model/CurrentSet.h"
#include "model/Number.h"
#include "model/sIBLLamp.h"
#include "widgets/ModalDialogs.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"
#include "widgets/NumberBoxText.h"

namespace {
// Copies only whole wavelength and value pairs, after clearing the target so no old samples
// remain; with 5 values and 4 wavelengths, 4 pairs are copied.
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
std::optional<double> BoxNumber(const wxTextCtrl* box) {
  double number = 0;
  // The number is returned only when parsing succeeds, so a box holding text that does not start
  // with a number yields no value.
  if (ParseLeadingNumber(box->GetValue(), number)) return number;
  return std::nullopt;
}

// Sets the dialog's members before the text boxes that mirror them, because setting a box raises
// its text event and the handlers then work from these members.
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

  // A Kelvin channel edits its stored Kelvin value; every other type edits its hue.
  const double colourValue = CalibrationColourValue(channel);
  double* const colour = dialog.m_channelColor;
  // ChannelColour writes the three components straight into the dialog's m_channelColor through
  // this pointer; the colour button gets a copy of them afterwards.
  ChannelColour(channel.type, colourValue, channel.saturation, colour[0], colour[1], colour[2]);
  dialog.m_colorButton->m_red = colour[0];
  dialog.m_colorButton->m_green = colour[1];
  dialog.m_colorButton->m_blue = colour[2];
  dialog.m_colorButton->Refresh();
  dialog.m_colorValueText->SetValue(FormatFixedWx(colourValue));

  // A black grey patch tells the dialog that no chart has been sampled yet.
  std::fill(dialog.m_view->m_patchColors[21], dialog.m_view->m_patchColors[21] + 3, 0.0);

  dialog.m_colorValue = colourValue;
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
  // The narrow Light Size boxes then show what fits; the dialog keeps the whole number.
  dialog.m_lightWidthText->ChangeValue(FitNumberText(*dialog.m_lightWidthText, dialog.m_lightWidth));
  dialog.m_lightHeightText->ChangeValue(
      FitNumberText(*dialog.m_lightHeightText, dialog.m_lightHeight));

  // UpdateOutputControls runs after m_channelType is set, so the output rows shown match the
  // channel's type.
  dialog.UpdateOutputValues();
  dialog.UpdateOutputControls();
  // The dialog's constructor adds one work channel, so front() has an element to receive the
  // spectrum.
  CopySpectrum(channel, *dialog.m_workChannels.front());
  dialog.SpectrumEdited();
}

// Lux and meter distance come from what their boxes show; a box without a number leaves the
// channel's stored value unchanged.
CalibrationResults ResultsOf(const MyCalibDialog& dialog) {
  CalibrationResults results;
  results.lux = BoxNumber(dialog.m_luxText);
  results.distance = BoxNumber(dialog.m_meterDistanceText);
  results.dmxCorrection = dialog.m_dmxCorrection;
  results.type = dialog.m_channelType;
  results.colorValue = dialog.m_colorValue;
  results.saturation = dialog.m_saturation;
  results.radiance = dialog.m_realIntensity;
  std::copy(dialog.m_channelColor, dialog.m_channelColor + 3, results.channelColor);
  // The spectrum is sent only when a work channel exists; otherwise hasSpectrum keeps its default
  // and the channel keeps its old spectrum.
  if (!dialog.m_workChannels.empty()) {
    results.hasSpectrum = true;
    results.wavelengths = dialog.m_workChannels.front()->spectrumWavelengths;
    results.values = dialog.m_workChannels.front()->spectrumValues;
  }
  return results;
}
}  // namespace

// The index must be valid both for the light's channels and for the page's rows, because the same
// index later refreshes a row; an index out of either range returns without opening anything.
void LaunchChannelCalibration(MyMeasureCanvas& page, int index) {
  sIBLLamp* light = &CurrentLight();
  if (index < 0 || index >= static_cast<int>(light->channels.size()) ||
      index >= static_cast<int>(page.m_rows.size()))
    return;
  // The channel is written through this reference only after the user accepts.
  ChannellArray& channel = *light->channels[index];

  {
    // A new dialog every time, gone when the run ends.
    MyCalibDialog dialog(&page, wxID_ANY, "Calibrate Channel", wxDefaultPosition,
                         wxSize(1200, 880), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "Calin");
    FillDialog(dialog, index, *light, channel);
    GetModalDialogs().RunModal(dialog);
    // m_accepted is 1 only after the OK button; Cancel and the close box leave it at 0, so the
    // channel is untouched.
    if (dialog.m_accepted == 1) {
      ApplyCalibrationResults(ResultsOf(dialog), channel);
      page.RefreshRow(index);
    }
  }
  // Runs after the block has destroyed the dialog, and for both outcomes.
  page.UpdateRows();
  page.Refresh();
}
