#include <wx/wx.h>
#include "calibration/MyCalibDialog.h"

#include <algorithm>

#include "calibration/CalibrationFormulas.h"
#include "calibration/MyCalibview.h"
#include "model/ChannelColour.h"
#include "model/Number.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"

// Colour and intensity derivation. The handlers only move values between the boxes
// and the formulas; a box they write runs its own handler before they go on.

namespace {

// A box without a number leaves its member as it was.
void ReadBox(const wxTextCtrl* box, double& member) {
  if (box) ParseLeadingNumber(box->GetValue(), member);
}

double BoxOrZero(const wxTextCtrl* box) {
  double value = 0;
  ReadBox(box, value);
  return value;
}

void ShowColour(MyColorButton* button, double red, double green, double blue) {
  if (!button) return;
  button->m_red = red;
  button->m_green = green;
  button->m_blue = blue;
  button->m_colour = wxColour(MyColorButton::PaintedByte(red), MyColorButton::PaintedByte(green),
                              MyColorButton::PaintedByte(blue));
  button->Refresh();
}

}  // namespace

void MyCalibDialog::UpdateOutputValues() {
  ReadBox(m_colorValueText, m_colorValue);
  if (m_realSaturationSlider) m_saturation = m_realSaturationSlider->m_value;
  ReadBox(m_realIntensityText, m_realIntensity);
  if (m_dmxOffsetSlider) m_dmxCorrection = m_dmxOffsetSlider->m_value;
  double colour[3] = {0, 0, 0};
  ChannelColour(m_channelType, m_colorValue, m_saturation, colour[0], colour[1], colour[2]);
  // Only a temperature is the channel's colour itself; a hue's colour is shown alone, and
  // the channel keeps the colour its source gave.
  if (m_channelType == kChannelKelvin) std::copy(colour, colour + 3, m_channelColor);
  ShowColour(m_colorButton, colour[0], colour[1], colour[2]);
}

void MyCalibDialog::OnOutputChanged(wxCommandEvent&) { UpdateOutputValues(); }

void MyCalibDialog::OnChannelType(wxCommandEvent&) {
  const int oldType = m_channelType;
  m_channelType = m_channelTypePopup->m_selection;
  // While the box shows what a colour source gave, the switch converts that source's
  // linear colour, so every route gives the same temperature; a value typed since
  // has only the swatch to go by.
  const bool fromSource =
      !m_sourceValueText.empty() && m_colorValueText->GetValue() == m_sourceValueText;
  const double* colour = m_sourceLinear;
  double swatch[3] = {m_colorButton->m_red, m_colorButton->m_green, m_colorButton->m_blue};
  // A Color channel's swatch is in the equal-energy system, a Kelvin one's is not.
  if (!fromSource && oldType == kChannelColor) Rec709OfEqualEnergy(swatch[0], swatch[1], swatch[2]);
  if (!fromSource) colour = swatch;
  std::string text;
  double saturation = -1;
  if (ConvertedColourValue(oldType, m_channelType, colour[0], colour[1], colour[2], text,
                           &saturation)) {
    // Hue and saturation together: the slider still holds the Kelvin colour's value.
    if (saturation >= 0) m_realSaturationSlider->SetValue(saturation);
    m_colorValueText->SetValue(text);  // its handler recolours the swatch
    if (m_channelType != kChannelKelvin) {
      m_channelColor[0] = m_colorButton->m_red;
      m_channelColor[1] = m_colorButton->m_green;
      m_channelColor[2] = m_colorButton->m_blue;
    }
    m_sourceValueText = fromSource ? m_colorValueText->GetValue() : wxString();
  } else {
    UpdateOutputControls();
  }
}

void MyCalibDialog::RememberColourSource(const double linear[3]) {
  std::copy(linear, linear + 3, m_sourceLinear);
  m_sourceValueText = m_colorValueText->GetValue();
}

void MyCalibDialog::OnColorFromSpectrum(wxCommandEvent&) {
  if (m_workChannels.empty()) return;
  const ColourSourceOutputs out = ColourFromSpectrum(*m_workChannels[0], m_channelType);
  m_saturation = out.saturation;
  m_colorValue = out.colorValue;
  m_realSaturationSlider->SetValue(out.saturation);
  m_colorValueText->SetValue(out.valueText);
  m_channelColor[0] = out.red;
  m_channelColor[1] = out.green;
  m_channelColor[2] = out.blue;
  ShowColour(m_colorButton, out.red, out.green, out.blue);
  RememberColourSource(out.linear);
}

void MyCalibDialog::OnColorFromPatch(wxCommandEvent&) {
  const double* patch = m_view->m_patchColors[21];
  const ColourSourceOutputs out = ColourFromPatch(patch[0], patch[1], patch[2], m_channelType);
  m_saturation = out.saturation;
  m_colorValue = out.colorValue;
  m_realSaturationSlider->SetValue(out.saturation);
  if (m_channelType == kChannelKelvin) {
    m_channelColor[0] = out.red;
    m_channelColor[1] = out.green;
    m_channelColor[2] = out.blue;
    ShowColour(m_colorButton, out.red, out.green, out.blue);
    m_colorValueText->SetValue(out.valueText);  // then shows the temperature's own colour
    RememberColourSource(out.linear);
    return;
  }
  m_colorValueText->SetValue(out.valueText);
  m_channelColor[0] = out.red;
  m_channelColor[1] = out.green;
  m_channelColor[2] = out.blue;
  ShowColour(m_colorButton, out.red, out.green, out.blue);
  RememberColourSource(out.linear);
}

void MyCalibDialog::OnColorButton(wxCommandEvent&) {
  m_channelColor[0] = m_colorButton->m_red;
  m_channelColor[1] = m_colorButton->m_green;
  m_channelColor[2] = m_colorButton->m_blue;
  const ColourSourceOutputs out =
      ColourFromPicked(m_channelColor[0], m_channelColor[1], m_channelColor[2], m_channelType);
  if (m_channelType == kChannelKelvin) {
    m_saturation = out.saturation;
    m_colorValue = out.colorValue;
    // Its handler takes the saturation back from the slider and shows the
    // temperature's colour, so the slider keeps its value.
    m_colorValueText->SetValue(out.valueText);
    m_realSaturationSlider->SetValue(m_saturation);
    RememberColourSource(out.linear);
    return;
  }
  m_colorValueText->SetValue(out.valueText);
  m_saturation = out.saturation;
  m_colorValue = out.colorValue;
  m_realSaturationSlider->SetValue(out.saturation);
  // The picked display colour becomes the light's colour in the channel's system.
  m_channelColor[0] = out.red;
  m_channelColor[1] = out.green;
  m_channelColor[2] = out.blue;
  ShowColour(m_colorButton, out.red, out.green, out.blue);
  RememberColourSource(out.linear);
}

void MyCalibDialog::OnNdFilter(wxCommandEvent&) {
  const wxString text = m_ndFilterPopup->m_text ? m_ndFilterPopup->m_text->GetValue() : wxString();
  NdStopsFromPopup(text.ToStdString(), m_ndFilterPopup->m_selection, m_ndStops);
  UpdatePatchIntensity();
}

void MyCalibDialog::UpdateMeterIntensity() {
  if (MeterIntensity(m_lux, m_meterDistance, m_lightWidth, m_lightHeight, m_meterIntensity))
    SetCaptionText(m_meterIntensityLabel, FormatFixedWx(m_meterIntensity, 2));
  else
    SetCaptionText(m_meterIntensityLabel, "0.0");
}

void MyCalibDialog::UpdatePatchIntensity() {
  PatchIntensityInput in;
  const double* grey = m_view->m_patchColors[20];
  SetPatchFromSamples(in, grey[0], grey[1], grey[2], m_view->m_patchMax);
  in.exposureTime = m_exposureTime;
  in.fNumber = m_fNumber;
  in.ndStops = m_ndStops;
  in.bitsPerPixel = m_bitsPerPixel;
  // A distance box without a number counts as 0, which the formula takes as 0.0001.
  in.checkerDistance = BoxOrZero(m_checkerDistanceText);
  in.cameraDistance = BoxOrZero(m_cameraDistanceText);
  if (IsHighDepthPhoto(m_bitsPerPixel)) m_iso = 100;  // the ISO box is not rewritten
  in.iso = m_iso;
  const PatchIntensityResult result = PatchIntensity(in);
  if (result.computed) m_patchIntensity = result.intensity;
  SetCaptionText(m_patchIntensityLabel, result.figure);
}

void MyCalibDialog::OnIntensityFromMeter(wxCommandEvent&) {
  double intensity = 0;
  if (MeterIntensity(m_lux, m_meterDistance, m_lightWidth, m_lightHeight, intensity))
    m_realIntensityText->SetValue(FormatFixedWx(intensity));
  else
    SetCaptionText(m_meterIntensityLabel, "0.0");
}

void MyCalibDialog::OnIntensityFromPatch(wxCommandEvent&) {
  m_realIntensityText->SetValue(FormatFixedWx(m_patchIntensity));
}

void MyCalibDialog::OnLuxText(wxCommandEvent&) {
  ReadBox(m_luxText, m_lux);
  UpdateMeterIntensity();
}

void MyCalibDialog::OnMeterDistanceText(wxCommandEvent&) {
  ReadBox(m_meterDistanceText, m_meterDistance);
  UpdateMeterIntensity();
}

void MyCalibDialog::OnLightWidthText(wxCommandEvent&) {
  ReadBox(m_lightWidthText, m_lightWidth);
  UpdateMeterIntensity();
}

void MyCalibDialog::OnLightHeightText(wxCommandEvent&) {
  ReadBox(m_lightHeightText, m_lightHeight);
  UpdateMeterIntensity();
}

void MyCalibDialog::OnExposureText(wxCommandEvent&) {
  ReadBox(m_exposureText, m_exposureTime);
  UpdatePatchIntensity();
}

void MyCalibDialog::OnApertureText(wxCommandEvent&) {
  ReadBox(m_fNumberText, m_fNumber);
  UpdatePatchIntensity();
}

void MyCalibDialog::OnIsoText(wxCommandEvent&) {
  ReadBox(m_isoText, m_iso);
  UpdatePatchIntensity();
}

void MyCalibDialog::OnRealIntensityText(wxCommandEvent&) { ReadBox(m_realIntensityText, m_realIntensity); }
