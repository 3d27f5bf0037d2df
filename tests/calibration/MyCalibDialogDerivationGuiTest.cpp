#include "CalibDialogHandlersFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "model/ColorSystem.h"
#include "model/HsvConversion.h"
#include "model/KelvinToRgb.h"
#include "calibration/CalibrationFormulas.h"
#include "model/Number.h"
#include "CheckerPhotos.h"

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
  // The grey patch sampled at its reference value (the largest sample at 1): its light is
  // that of a photo as bright as the chart's references, so the figure is that photo's.
  SetPatch(20, 0.630213, 0.638544, 0.640238);
  d().m_view->m_patchMax = 1;
  d().m_bitsPerPixel = 24;
  Type(d().m_exposureText, "0.008");
  Type(d().m_fNumberText, "5.6");
  Type(d().m_isoText, "100");
  EXPECT_EQ(d().m_patchIntensityLabel->GetLabel(), "2.718");
  Press(d().m_intensityFromPatchButton);
  EXPECT_NEAR(d().m_realIntensity, 2.718437, 2e-6);

  // Twice the light in the photo, the same samples after scaling: twice the figure, and
  // the box takes what the figure shows.
  d().m_view->m_patchMax = std::pow(2.0, 1 / 2.2);
  Type(d().m_isoText, "100");
  EXPECT_EQ(d().m_patchIntensityLabel->GetLabel(), "5.437");
  Press(d().m_intensityFromPatchButton);
  EXPECT_NEAR(d().m_realIntensity, 2 * 2.718437, 1e-5);
  EXPECT_EQ(FormatFixed(d().m_realIntensity, 3), d().m_patchIntensityLabel->GetLabel());
  d().m_view->m_patchMax = 1;

  // Three stops from the list: an eighth of the light, so eight times the figure.
  ChooseRow(d().m_ndFilterPopup, 3);
  EXPECT_EQ(d().m_ndStops, 3);
  EXPECT_EQ(d().m_patchIntensityLabel->GetLabel(), "21.747");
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
  EXPECT_EQ(d().m_patchIntensityLabel->GetLabel(), "5.60");
  EXPECT_EQ(d().m_iso, 100);
  EXPECT_EQ(d().m_isoText->GetValue(), "0");
  Press(d().m_intensityFromPatchButton);
  EXPECT_EQ(d().m_realIntensityText->GetValue(), "5.598252");
}

// An 8-bit photo of the chart under `light` times the references' linear light; the
// patches other than the neutral 6.5 one get `othersBoost` times that, so they clip
// while it does not.
FreeImagePtr ChartUnderLight(double light, double othersBoost) {
  return checkerphotos::ByteChart(240, 160, {12, 8, 228, 152}, [=](int k) {
    auto byte = [&](double reference) {
      const double linear = light * (k == 20 ? 1 : othersBoost) * std::pow(reference, 2.2);
      return BYTE(std::lround(255 * std::pow(std::min(linear, 1.0), 1 / 2.2)));
    };
    const double* reference = g_checkerReferenceRgb[k];
    RGBQUAD q{};
    q.rgbRed = byte(reference[0]);
    q.rgbGreen = byte(reference[1]);
    q.rgbBlue = byte(reference[2]);
    return q;
  });
}

TEST_F(CalibDialogHandlers, PatchIntensityFollowsTheGreyPatchWhateverClips) {
  d().m_bitsPerPixel = 24;
  Type(d().m_exposureText, "0.008");
  Type(d().m_fNumberText, "5.6");
  Type(d().m_isoText, "100");
  const wxPoint corners[4] = {{12, 8}, {228, 8}, {228, 152}, {12, 152}};
  std::copy(corners, corners + 4, d().m_view->m_corners);
  auto figure = [&](double light, double othersBoost, int ndEntry) {
    d().m_view->m_photo = ChartUnderLight(light, othersBoost);
    d().m_view->m_gamma = 1;
    d().m_view->SamplePatches();
    ChooseRow(d().m_ndFilterPopup, ndEntry);  // samples anew, as a new outline does
    return d().m_patchIntensity;
  };
  const double base = figure(0.5, 1, 0);
  ASSERT_GT(base, 0);
  struct Case {
    const char* what;
    double light, othersBoost;
  } const cases[] = {
      {"nothing clipped", 0.5, 1},
      {"nothing clipped", 0.75, 1},
      {"nothing clipped", 1.0, 1},
      {"brightest patches clipped", 0.5, 2.5},
      {"brightest patches clipped", 0.75, 2.5},
      {"brightest patches clipped", 1.0, 2.5},
      {"overexposed, the grey patch not clipped", 1.2, 1},
      {"overexposed, the grey patch not clipped", 2.4, 1},
  };
  for (const Case& c : cases)
    for (const int stops : {0, 3}) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << c.light << "x light, " << stops
                                      << " ND stops");
      // Eight bits hold the grey patch to about half a per cent.
      const double expected = c.light / 0.5 * std::pow(2.0, stops);
      EXPECT_NEAR(figure(c.light, c.othersBoost, stops) / base, expected, 0.01 * expected);
    }
  // The grey patch alone counts: the same grey with the others clipped or not.
  EXPECT_NEAR(figure(0.75, 2.5, 0), figure(0.75, 1, 0), 1e-12 * base);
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
  // The hue and saturation of its light in the equal-energy system, shown on the swatch.
  EXPECT_EQ(d().m_colorValueText->GetValue(), "0.052049");
  EXPECT_NEAR(d().m_realSaturationSlider->m_value, 0.946226, 1e-6);
  EXPECT_SWATCH(d().m_colorButton, 1, 0.349275, 0.053774);
  EXPECT_NEAR(d().m_channelColor[1], 0.349275, 1e-6);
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
  EXPECT_NEAR(d().m_saturation, 0.683882, 1e-5);

  // A value typed after the source is converted as it stands, from the swatch's
  // equal-energy colour.
  Type(d().m_colorValueText, "0.05");
  double r = d().m_colorButton->m_red, g = d().m_colorButton->m_green,
         b = d().m_colorButton->m_blue;
  Rec709OfEqualEnergy(r, g, b);
  ChooseRow(d().m_channelTypePopup, 0);
  std::string expected;
  ASSERT_TRUE(ConvertedColourValue(1, 0, r, g, b, expected));
  EXPECT_EQ(d().m_colorValueText->GetValue(), expected);
}

// In Color mode one light gives one hue and saturation whichever button the user takes,
// directly or in Kelvin mode and then switched, and the swatch shows that colour.
TEST_F(CalibDialogHandlers, EveryRouteToAHueGivesTheSame) {
  for (const double kelvin : {3200.0, 5600.0}) {
    SCOPED_TRACE(testing::Message() << kelvin << " K");
    FillBlackbody(work(), kelvin);
    // The light as a daylight-balanced camera or screen shows it.
    double shown[3];
    SpectrumColourIn(g_rec709ColorSystem, work(), shown[0], shown[1], shown[2]);
    for (double& c : shown) c = std::pow(c, 1 / 2.2);
    const std::function<void()> spectrum = [this] { Press(d().m_colorFromSpectrumButton); };
    const std::function<void()> patch = [&] {
      SetPatch(21, 0.6 * shown[0], 0.6 * shown[1], 0.6 * shown[2]);
      Press(d().m_colorFromPatchButton);
    };
    const std::function<void()> picked = [&] {
      m_dialogs.colourAnswers = {wxColour(std::lround(255 * shown[0]), std::lround(255 * shown[1]),
                                          std::lround(255 * shown[2]))};
      Click(d().m_colorButton, wxPoint(5, 5));
    };
    ChooseRow(d().m_channelTypePopup, 1);
    spectrum();
    const double hue = Number(d().m_colorValueText->GetValue());
    const double saturation = d().m_realSaturationSlider->m_value;
    struct Route {
      const char* what;
      int type;
      std::function<void()> press;
    };
    const Route routes[] = {
        {"spectrum, Kelvin then Color", 0, spectrum},
        {"patch", 1, patch},
        {"patch, Kelvin then Color", 0, patch},
        {"picked", 1, picked},
        {"picked, Kelvin then Color", 0, picked},
    };
    for (const Route& route : routes) {
      // Eight bits of a pick hold the hue of a light this near white to about 0.01 only.
      if (kelvin == 5600 && std::string(route.what).rfind("picked", 0) == 0) continue;
      SCOPED_TRACE(route.what);
      ChooseRow(d().m_channelTypePopup, route.type);
      route.press();
      if (route.type == 0) ChooseRow(d().m_channelTypePopup, 1);
      const double h = Number(d().m_colorValueText->GetValue());
      const double s = d().m_realSaturationSlider->m_value;
      EXPECT_NEAR(h, hue, 0.01);
      EXPECT_NEAR(s, saturation, 0.02);
      EXPECT_NEAR(d().m_saturation, s, 1e-6);
      float r, g, b;
      HsvToRgb(h, s, 1, r, g, b);
      EXPECT_SWATCH(d().m_colorButton, r, g, b);
      // And OK writes the same saturation with the colour.
      float ch, cs, cv;
      RgbToHsv(d().m_channelColor[0], d().m_channelColor[1], d().m_channelColor[2], ch, cs, cv);
      EXPECT_NEAR(cs, s, 1e-5);
    }
  }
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
  // The display's blue in the equal-energy system, its red lifted from below 0.
  EXPECT_EQ(d().m_colorValueText->GetValue(), "0.638747");
  EXPECT_DOUBLE_EQ(d().m_realSaturationSlider->m_value, 1);
  EXPECT_SWATCH(d().m_colorButton, 0, 0.167516, 1);
  EXPECT_DOUBLE_EQ(d().m_channelColor[2], 1);
  EXPECT_NEAR(d().m_channelColor[1], 0.167516, 1e-6);
}

TEST_F(CalibDialogHandlers, ChannelTypeConvertsTheColourValue) {
  Type(d().m_colorValueText, "800");  // 800 K is pure red
  EXPECT_SWATCH(d().m_colorButton, 1, 0, 0);
  ChooseRow(d().m_channelTypePopup, 1);  // Kelvin to Color Channel
  EXPECT_EQ(d().m_channelType, 1);
  // Display red in the equal-energy system: hue and saturation both follow.
  EXPECT_EQ(d().m_colorValueText->GetValue(), "0.016858");
  EXPECT_NEAR(d().m_realSaturationSlider->m_value, 0.975572, 1e-6);
  EXPECT_SWATCH(d().m_colorButton, 1, 0.123106, 0.024428);

  d().m_realSaturationSlider->SetValue(0.5);
  Type(d().m_colorValueText, "0.05");
  double r = d().m_colorButton->m_red, g = d().m_colorButton->m_green,
         b = d().m_colorButton->m_blue;
  Rec709OfEqualEnergy(r, g, b);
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
