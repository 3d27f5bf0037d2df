#include "CalibDialogHandlersFixture.h"

#include <cmath>
#include <functional>
#include <string>

#include "model/HsvConversion.h"
#include "model/KelvinToRgb.h"
#include "calibration/CalibrationFormulas.h"
#include "model/Number.h"

namespace {

using namespace guitest;

double Number(const wxString& text) {
  double value = std::nan("");
  ParseLeadingNumber(text, value);
  return value;
}

void FillBlackbody(ChannellArray& channel, double kelvin) {
  channel.spectrumWavelengths.clear();
  channel.spectrumValues.clear();
  for (int nm = 380; nm <= 780; nm += 5) {
    const double lambda = nm * 1e-9;
    channel.spectrumWavelengths.push_back(nm);
    channel.spectrumValues.push_back(
        1e-30 / (std::pow(lambda, 5) * (std::exp(1.438776877e-2 / (lambda * kelvin)) - 1)));
  }
}

#define EXPECT_SWATCH(button, r, g, b)        \
  do {                                        \
    EXPECT_NEAR((button)->m_red, (r), 1e-5);   \
    EXPECT_NEAR((button)->m_green, (g), 1e-5); \
    EXPECT_NEAR((button)->m_blue, (b), 1e-5);  \
  } while (0)

}  // namespace

TEST_F(CalibDialogHandlers, MeterIntensityFromTheLuxBoxes) {
  EXPECT_EQ(d().m_meterIntensityLabel->GetLabel(), "0.00");  // lux 0 after construction
  Type(d().m_luxText, "1000");
  Type(d().m_meterDistanceText, "2");
  Type(d().m_lightWidthText, "0.1");
  Type(d().m_lightHeightText, "0.1 m");  // text after the number is ignored
  EXPECT_EQ(d().m_meterIntensityLabel->GetLabel(), "2.23");
  EXPECT_NEAR(d().m_meterIntensity, 2.2346368715, 1e-9);
  Press(d().m_intensityFromMeterButton);
  EXPECT_EQ(d().m_realIntensityText->GetValue(), "2.234637");
  EXPECT_DOUBLE_EQ(d().m_realIntensity, 2.234637);

  // A box without a number keeps the member; no area refuses to compute or copy.
  Type(d().m_luxText, "bright");
  EXPECT_EQ(d().m_lux, 1000);
  Type(d().m_realIntensityText, "7");
  Type(d().m_lightWidthText, "0");
  EXPECT_EQ(d().m_meterIntensityLabel->GetLabel(), "0.0");
  EXPECT_NEAR(d().m_meterIntensity, 2.2346368715, 1e-9);
  Press(d().m_intensityFromMeterButton);
  EXPECT_EQ(d().m_realIntensityText->GetValue(), "7");
  EXPECT_EQ(d().m_realIntensity, 7);
}

TEST_F(CalibDialogHandlers, PatchIntensityFromExposureAndFilter) {
  // The grey patch sampled at its reference value: a photo as bright as the chart's
  // references.
  SetPatch(20, 0.630213, 0.638544, 0.640238);
  d().m_view->m_patchMax = 1;
  d().m_bitsPerPixel = 24;
  Type(d().m_exposureText, "0.008");
  Type(d().m_fNumberText, "5.6");
  Type(d().m_isoText, "100");
  EXPECT_EQ(d().m_patchIntensityLabel->GetLabel(), "2.494");
  Press(d().m_intensityFromPatchButton);
  EXPECT_NEAR(d().m_realIntensity, 2.494022, 2e-6);

  // Twice the light in the photo, the same samples after scaling: twice the figure, and
  // the box takes what the figure shows.
  d().m_view->m_patchMax = std::pow(2.0, 1 / 2.2);
  Type(d().m_isoText, "100");
  EXPECT_EQ(d().m_patchIntensityLabel->GetLabel(), "4.988");
  Press(d().m_intensityFromPatchButton);
  EXPECT_NEAR(d().m_realIntensity, 2 * 2.494022, 1e-5);
  EXPECT_EQ(FormatFixed(d().m_realIntensity, 3), d().m_patchIntensityLabel->GetLabel());
  d().m_view->m_patchMax = 1;

  // Three stops from the list: an eighth of the light, so eight times the figure.
  ChooseRow(d().m_ndFilterPopup, 3);
  EXPECT_EQ(d().m_ndStops, 3);
  EXPECT_EQ(d().m_patchIntensityLabel->GetLabel(), "19.952");
  ChooseRow(d().m_ndFilterPopup, 13);
  EXPECT_EQ(d().m_ndStops, 15);
  ChooseRow(d().m_ndFilterPopup, 14);
  EXPECT_EQ(d().m_ndStops, 20);
  // A number typed into the filter field.
  Type(d().m_ndFilterPopup->m_text, "2");
  EXPECT_EQ(d().m_ndStops, 2);

  // Zero ISO: the figure says so and the stored intensity stays.
  const double before = d().m_patchIntensity;
  Type(d().m_isoText, "0");
  EXPECT_EQ(d().m_patchIntensityLabel->GetLabel(), "0.0");
  EXPECT_EQ(d().m_patchIntensity, before);

  // A float photo: exposure data do not count, the ISO becomes 100.
  d().m_bitsPerPixel = 96;
  Type(d().m_ndFilterPopup->m_text, "0");
  Type(d().m_exposureText, "1");
  EXPECT_EQ(d().m_patchIntensityLabel->GetLabel(), "5.38");
  EXPECT_EQ(d().m_iso, 100);
  EXPECT_EQ(d().m_isoText->GetValue(), "0");
  Press(d().m_intensityFromPatchButton);
  EXPECT_EQ(d().m_realIntensityText->GetValue(), "5.383240");
}

TEST_F(CalibDialogHandlers, ColourFromSpectrum) {
  FillBlackbody(work(), 3200);
  Press(d().m_colorFromSpectrumButton);  // Kelvin
  const wxString kelvinText = d().m_colorValueText->GetValue();
  EXPECT_FALSE(kelvinText.Contains("."));
  EXPECT_NEAR(Number(kelvinText), 3200, 100);
  EXPECT_EQ(d().m_colorValue, Number(kelvinText));
  EXPECT_FLOAT_EQ(d().m_realSaturationSlider->m_value, 1);
  EXPECT_FLOAT_EQ(d().m_saturation, 1);
  double r, g, b;
  KelvinToRgb(d().m_colorValue, r, g, b);
  EXPECT_SWATCH(d().m_colorButton, r, g, b);
  EXPECT_NEAR(d().m_channelColor[1], g, 1e-5);

  // Hue Channel: the spectrum's own colour and its hue.
  ChooseRow(d().m_channelTypePopup, 2);
  ASSERT_EQ(d().m_channelType, 2);
  work().spectrumWavelengths = {555};
  work().spectrumValues = {1};
  double sr, sg, sb;
  work().SpectrumToColor(sr, sg, sb);
  float h, s, v;
  RgbToHsv(sr, sg, sb, h, s, v);
  Press(d().m_colorFromSpectrumButton);
  EXPECT_EQ(d().m_colorValueText->GetValue(), FormatFixedWx(h));
  EXPECT_FLOAT_EQ(d().m_realSaturationSlider->m_value, s);
  EXPECT_SWATCH(d().m_colorButton, sr, sg, sb);
  EXPECT_DOUBLE_EQ(d().m_channelColor[0], sr);
}

TEST_F(CalibDialogHandlers, ColourFromPatch) {
  // Neutral 5 of a 3200 K light as a daylight-balanced camera encodes it, dimmed.
  SetPatch(21, 0.5, 0.5 * 0.7395, 0.5 * 0.4745);
  Press(d().m_colorFromPatchButton);  // Kelvin
  const wxString kelvinText = d().m_colorValueText->GetValue();
  EXPECT_TRUE(kelvinText.EndsWith(".000000")) << kelvinText;
  EXPECT_NEAR(Number(kelvinText), 3200, 0.03 * 3200);
  EXPECT_FLOAT_EQ(d().m_realSaturationSlider->m_value, 1);
  double r, g, b;
  KelvinToRgb(Number(kelvinText), r, g, b);  // the box's handler has the last word
  EXPECT_SWATCH(d().m_colorButton, r, g, b);
  EXPECT_NEAR(d().m_channelColor[2], b, 1e-12);

  ChooseRow(d().m_channelTypePopup, 3);  // Saturation Channel
  SetPatch(21, 0.5, 0.25, 0);
  Press(d().m_colorFromPatchButton);
  EXPECT_EQ(d().m_colorValueText->GetValue(), "0.036273");  // the hue of its linear colour
  EXPECT_FLOAT_EQ(d().m_realSaturationSlider->m_value, 1);
  EXPECT_SWATCH(d().m_colorButton, 1, 0.5, 0);
  EXPECT_DOUBLE_EQ(d().m_channelColor[1], 0.5);
}

// One temperature whichever colour button and type switch the user takes.
TEST_F(CalibDialogHandlers, EveryRouteToATemperatureGivesTheSame) {
  struct Source {
    const char* what;
    std::function<void()> press;
  };
  const Source sources[] = {
      {"spectrum",
       [this] {
         FillBlackbody(work(), 3200);
         Press(d().m_colorFromSpectrumButton);
       }},
      {"patch",
       [this] {
         SetPatch(21, 0.5, 0.5 * 0.7395, 0.5 * 0.4745);  // 3200 K, as a camera encodes it
         Press(d().m_colorFromPatchButton);
       }},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.what);
    ChooseRow(d().m_channelTypePopup, 0);
    source.press();
    const double direct = Number(d().m_colorValueText->GetValue());
    EXPECT_NEAR(direct, 3200, 0.03 * 3200);

    ChooseRow(d().m_channelTypePopup, 1);  // there and back
    ChooseRow(d().m_channelTypePopup, 0);
    EXPECT_EQ(Number(d().m_colorValueText->GetValue()), direct);

    ChooseRow(d().m_channelTypePopup, 1);  // asked in Color mode, then switched
    source.press();
    ChooseRow(d().m_channelTypePopup, 0);
    EXPECT_EQ(Number(d().m_colorValueText->GetValue()), direct);
  }
  // The Color channel's saturation is that of the light, not of the encoded patch.
  ChooseRow(d().m_channelTypePopup, 1);
  Press(d().m_colorFromPatchButton);
  EXPECT_NEAR(d().m_saturation, 1 - std::pow(0.4745, 2.2), 1e-5);

  // A value typed after the source is converted as it stands.
  Type(d().m_colorValueText, "0.05");
  const double r = d().m_colorButton->m_red, g = d().m_colorButton->m_green,
               b = d().m_colorButton->m_blue;
  ChooseRow(d().m_channelTypePopup, 0);
  std::string expected;
  ASSERT_TRUE(ConvertedColourValue(1, 0, r, g, b, expected));
  EXPECT_EQ(d().m_colorValueText->GetValue(), expected);
}

TEST_F(CalibDialogHandlers, ColourFromTheSwatch) {
  d().m_realSaturationSlider->SetValue(0.4);
  m_dialogs.colourAnswers = {wxColour(128, 128, 128)};
  Click(d().m_colorButton, wxPoint(5, 5));  // Kelvin: a mid grey is a neutral light
  ASSERT_EQ(m_dialogs.colours.size(), 1u);
  const wxString kelvinText = d().m_colorValueText->GetValue();
  EXPECT_TRUE(kelvinText.EndsWith(".000000")) << kelvinText;
  EXPECT_GT(Number(kelvinText), 5500);
  EXPECT_LT(Number(kelvinText), 7500);
  EXPECT_DOUBLE_EQ(d().m_realSaturationSlider->m_value, 0.4);  // kept
  EXPECT_DOUBLE_EQ(d().m_saturation, 0.4);
  double r, g, b;
  KelvinToRgb(Number(kelvinText), r, g, b);
  EXPECT_SWATCH(d().m_colorButton, r, g, b);

  ChooseRow(d().m_channelTypePopup, 2);  // Hue Channel
  m_dialogs.colourAnswers = {wxColour(0, 0, 255)};
  Click(d().m_colorButton, wxPoint(5, 5));
  EXPECT_EQ(d().m_colorValueText->GetValue(), "0.666667");
  EXPECT_DOUBLE_EQ(d().m_realSaturationSlider->m_value, 1);
  EXPECT_SWATCH(d().m_colorButton, 0, 0, 1);
  EXPECT_DOUBLE_EQ(d().m_channelColor[2], 1);
}

TEST_F(CalibDialogHandlers, ChannelTypeConvertsTheColourValue) {
  Type(d().m_colorValueText, "800");  // 800 K is pure red
  EXPECT_SWATCH(d().m_colorButton, 1, 0, 0);
  ChooseRow(d().m_channelTypePopup, 1);  // Kelvin to Color Channel
  EXPECT_EQ(d().m_channelType, 1);
  EXPECT_EQ(d().m_colorValueText->GetValue(), "0.000000");
  EXPECT_SWATCH(d().m_colorButton, 1, 0, 0);  // hue 0 at the slider's saturation 1

  d().m_realSaturationSlider->SetValue(0.5);
  Type(d().m_colorValueText, "0.05");
  const double r = d().m_colorButton->m_red, g = d().m_colorButton->m_green,
               b = d().m_colorButton->m_blue;
  ChooseRow(d().m_channelTypePopup, 0);  // and back
  const wxString kelvinText = d().m_colorValueText->GetValue();
  EXPECT_TRUE(kelvinText.EndsWith(".000000")) << kelvinText;
  std::string expected;
  ASSERT_TRUE(ConvertedColourValue(1, 0, r, g, b, expected));
  EXPECT_EQ(kelvinText, expected);
  double kr, kg, kb;
  KelvinToRgb(Number(kelvinText), kr, kg, kb);
  EXPECT_SWATCH(d().m_colorButton, kr, kg, kb);

  // Hue Channel to Kelvin converts nothing: the number stays, the Kelvin rows show.
  ChooseRow(d().m_channelTypePopup, 2);
  EXPECT_FALSE(d().m_colorValueText->IsShown());
  EXPECT_EQ(d().m_colorValueText->GetValue(), kelvinText);
  Type(d().m_colorValueText, "0.3");
  ChooseRow(d().m_channelTypePopup, 0);
  EXPECT_EQ(d().m_colorValueText->GetValue(), "0.3");
  EXPECT_TRUE(d().m_colorValueText->IsShown());
  EXPECT_TRUE(d().m_realSaturationSlider->IsShown());
}
