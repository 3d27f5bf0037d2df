#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "calibration/CalibrationFormulas.h"
#include "model/HsvConversion.h"
#include "model/KelvinToRgb.h"
#include "model/ChannellArray.h"
#include "model/Number.h"
#include "SharedData.h"

namespace {

// Planck's law, relative spectral radiance at `nm` for temperature `kelvin`.
double Planck(double nm, double kelvin) {
  const double lambda = nm * 1e-9;
  return 1 / (std::pow(lambda, 5) * (std::exp(1.438776877e-2 / (lambda * kelvin)) - 1));
}

void FillBlackbody(ChannellArray& channel, double kelvin) {
  std::vector<double> values;
  for (int nm = 380; nm <= 780; nm += 5) {
    channel.spectrumWavelengths.push_back(nm);
    values.push_back(Planck(nm, kelvin));
  }
  const double m = *std::max_element(values.begin(), values.end());
  for (double v : values) channel.spectrumValues.push_back(v / m);
}

struct Cmf {
  double nm, x, y, z;
};

// The published CIE 1931 table, or an empty list when the data folder is not there.
std::vector<Cmf> PublishedObserver() {
  std::vector<Cmf> rows;
  const std::string path = SharedDataPath("cie1931-2deg-5nm.csv");
  if (path.empty()) return rows;
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return rows;
  while (std::getline(in, line)) {
    Cmf c{};
    if (std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf", &c.nm, &c.x, &c.y, &c.z) == 4) rows.push_back(c);
  }
  return rows;
}

// The blackbody's display colour as a camera balanced for daylight (D65) records
// it: linear Rec. 709, largest component 1, then encoded with power 1/2.2.
void EncodedBlackbody(const std::vector<Cmf>& cmf, double kelvin, double rgb[3]) {
  double X = 0, Y = 0, Z = 0;
  for (const Cmf& c : cmf) {
    const double p = Planck(c.nm, kelvin);
    X += p * c.x;
    Y += p * c.y;
    Z += p * c.z;
  }
  const double lin[3] = {3.2404542 * X - 1.5371385 * Y - 0.4985314 * Z,
                         -0.9692660 * X + 1.8760108 * Y + 0.0415560 * Z,
                         0.0556434 * X - 0.2040259 * Y + 1.0572252 * Z};
  const double m = std::max({lin[0], lin[1], lin[2]});
  for (int i = 0; i < 3; ++i) rgb[i] = std::pow(std::max(lin[i], 0.0) / m, 1 / 2.2);
}

const double kTemperatures[] = {2500, 3000, 3200, 3500, 4000, 4500, 5000,
                                5500, 5600, 6000, 6500, 7000, 7500, 8000};

double Tolerance(double kelvin) {
  return (kelvin == 3200 || kelvin == 5600) ? 100 : 0.03 * kelvin;
}

}  // namespace

TEST(ColourTemperature, BlackbodySpectraComeBackWithinThreePercent) {
  for (double kelvin : kTemperatures) {
    ChannellArray channel;
    FillBlackbody(channel, kelvin);
    const KelvinMatch k = KelvinOfSpectrum(channel);
    EXPECT_NEAR(k.kelvin, kelvin, Tolerance(kelvin)) << kelvin << " K spectrum";
    // The source's outputs agree with the match: the temperature without decimals.
    const ColourSourceOutputs out = ColourFromSpectrum(channel, 0);
    EXPECT_EQ(out.colorValue, k.kelvin);
    EXPECT_EQ(out.valueText, std::to_string(k.kelvin));
  }
}

TEST(ColourTemperature, EncodedPatchAndPickedColourWithinThreePercent) {
  const std::vector<Cmf> cmf = PublishedObserver();
  if (cmf.size() != 81) GTEST_SKIP() << "published CIE 1931 table not available";
  for (double kelvin : kTemperatures) {
    double rgb[3];
    EncodedBlackbody(cmf, kelvin, rgb);
    const ColourSourceOutputs patch = ColourFromPatch(rgb[0], rgb[1], rgb[2], 0);
    EXPECT_NEAR(patch.colorValue, kelvin, Tolerance(kelvin)) << kelvin << " K patch";
    // A patch sampled half as bright is scaled up first and gives the same answer.
    EXPECT_EQ(ColourFromPatch(rgb[0] / 2, rgb[1] / 2, rgb[2] / 2, 0).colorValue, patch.colorValue);
    const ColourSourceOutputs picked = ColourFromPicked(rgb[0], rgb[1], rgb[2], 0);
    EXPECT_NEAR(picked.colorValue, kelvin, Tolerance(kelvin)) << kelvin << " K picked";
  }
}

// Whether the user asks for a Kelvin channel's colour directly or asks in Color mode and
// then switches the type to Kelvin, a source gives one temperature.
TEST(ColourTemperature, EverySourceGivesOneTemperatureByEitherRoute) {
  const std::vector<Cmf> cmf = PublishedObserver();
  if (cmf.size() != 81) GTEST_SKIP() << "published CIE 1931 table not available";
  using Source = std::function<ColourSourceOutputs(int type)>;
  for (double kelvin : kTemperatures) {
    ChannellArray spectrum;
    FillBlackbody(spectrum, kelvin);
    double rgb[3];
    EncodedBlackbody(cmf, kelvin, rgb);
    const std::pair<const char*, Source> sources[] = {
        {"spectrum", [&](int type) { return ColourFromSpectrum(spectrum, type); }},
        {"patch", [&](int type) { return ColourFromPatch(rgb[0], rgb[1], rgb[2], type); }},
        {"picked", [&](int type) { return ColourFromPicked(rgb[0], rgb[1], rgb[2], type); }},
    };
    for (const auto& source : sources) {
      SCOPED_TRACE(testing::Message() << kelvin << " K " << source.first);
      const double direct = source.second(kChannelKelvin).colorValue;
      EXPECT_NEAR(direct, kelvin, Tolerance(kelvin));
      const ColourSourceOutputs colour = source.second(kChannelColor);
      std::string text;
      ASSERT_TRUE(ConvertedColourValue(kChannelColor, kChannelKelvin, colour.linear[0],
                                       colour.linear[1], colour.linear[2], text));
      EXPECT_EQ(std::stod(text), direct);
    }
  }
}

// In Color mode a source gives one hue and saturation whichever button or type switch
// the user takes: those of the light in the equal-energy system its spectrum's own colour
// is shown in.
TEST(ColourSources, EverySourceGivesOneHueAndSaturationByEveryRoute) {
  const std::vector<Cmf> cmf = PublishedObserver();
  if (cmf.size() != 81) GTEST_SKIP() << "published CIE 1931 table not available";
  struct HueSaturation {
    double hue, saturation;
  };
  using Route = std::function<HueSaturation()>;
  auto direct = [](const ColourSourceOutputs& out) {
    return HueSaturation{out.colorValue, out.saturation};
  };
  // Kelvin mode first, then the type switch to Color Channel.
  auto switched = [](const ColourSourceOutputs& kelvin) {
    std::string text;
    double saturation = -1;
    EXPECT_TRUE(ConvertedColourValue(kChannelKelvin, kChannelColor, kelvin.linear[0],
                                     kelvin.linear[1], kelvin.linear[2], text, &saturation));
    return HueSaturation{std::stod(text), saturation};
  };
  for (double kelvin : kTemperatures) {
    ChannellArray spectrum;
    FillBlackbody(spectrum, kelvin);
    double rgb[3];
    EncodedBlackbody(cmf, kelvin, rgb);
    const HueSaturation own = direct(ColourFromSpectrum(spectrum, kChannelColor));
    const std::pair<const char*, Route> routes[] = {
        {"spectrum, Kelvin then Color",
         [&] { return switched(ColourFromSpectrum(spectrum, kChannelKelvin)); }},
        {"patch", [&] { return direct(ColourFromPatch(rgb[0], rgb[1], rgb[2], kChannelColor)); }},
        {"patch, Kelvin then Color",
         [&] { return switched(ColourFromPatch(rgb[0], rgb[1], rgb[2], kChannelKelvin)); }},
        {"picked", [&] { return direct(ColourFromPicked(rgb[0], rgb[1], rgb[2], kChannelColor)); }},
        {"picked, Kelvin then Color",
         [&] { return switched(ColourFromPicked(rgb[0], rgb[1], rgb[2], kChannelKelvin)); }},
    };
    for (const auto& route : routes) {
      SCOPED_TRACE(testing::Message() << kelvin << " K " << route.first);
      const HueSaturation got = route.second();
      EXPECT_NEAR(got.hue, own.hue, 0.01);
      EXPECT_NEAR(got.saturation, own.saturation, 0.02);
    }
  }
}

// The equal-energy white is near 5455 K: warmer lights are orange there, cooler ones blue,
// and D65 white itself is a pale blue.
TEST(ColourSources, EqualEnergyColourOfRec709) {
  struct Case {
    double red, green, blue;
    double hueLow, hueHigh, saturationLow, saturationHigh;
  } const cases[] = {
      {1, 1, 1, 0.5, 0.7, 0.1, 0.3},
      {1, 0.7, 0.45, 0.05, 0.15, 0.25, 0.5},
  };
  for (const Case& c : cases) {
    double r = c.red, g = c.green, b = c.blue;
    EqualEnergyOfRec709(r, g, b);
    EXPECT_DOUBLE_EQ(std::max({r, g, b}), 1);
    float h, sat, v;
    RgbToHsv(r, g, b, h, sat, v);
    EXPECT_GT(h, c.hueLow) << c.red << " " << c.green << " " << c.blue;
    EXPECT_LT(h, c.hueHigh) << c.red << " " << c.green << " " << c.blue;
    EXPECT_GT(sat, c.saturationLow) << c.red << " " << c.green << " " << c.blue;
    EXPECT_LT(sat, c.saturationHigh) << c.red << " " << c.green << " " << c.blue;
    // And back, to the colour it was.
    Rec709OfEqualEnergy(r, g, b);
    EXPECT_NEAR(r, c.red, 1e-12);
    EXPECT_NEAR(g, c.green, 1e-12);
    EXPECT_NEAR(b, c.blue, 1e-12);
  }
}

TEST(ColourTemperature, MidGreyIsNeutralNotTheHottestCandidate) {
  const KelvinMatch grey = KelvinOfEncodedColour(0.5, 0.5, 0.5);
  const KelvinMatch white = KelvinOfEncodedColour(1, 1, 1);
  EXPECT_EQ(grey.kelvin, white.kelvin);
  EXPECT_GT(grey.kelvin, 5500);
  EXPECT_LT(grey.kelvin, 7500);
}

TEST(ColourSources, KelvinChannel) {
  ChannellArray spectrum;
  FillBlackbody(spectrum, 3200);
  const ColourSourceOutputs fromSpectrum = ColourFromSpectrum(spectrum, 0);
  // Below 6527 K every temperature colour has red 1, so its V (the slider's value) is 1.
  EXPECT_FLOAT_EQ(fromSpectrum.saturation, 1);
  double r, g, b;
  KelvinToRgb(fromSpectrum.colorValue, r, g, b);
  EXPECT_NEAR(fromSpectrum.red, r, 1e-5);
  EXPECT_NEAR(fromSpectrum.green, g, 1e-5);
  EXPECT_NEAR(fromSpectrum.blue, b, 1e-5);

  const ColourSourceOutputs fromPatch = ColourFromPatch(0.5, 0.37, 0.27, 0);
  EXPECT_EQ(fromPatch.valueText, std::to_string(static_cast<int>(fromPatch.colorValue)) + ".000000");
  EXPECT_FLOAT_EQ(fromPatch.saturation, 1);

  const ColourSourceOutputs picked = ColourFromPicked(1, 0.74, 0.54, 0);
  EXPECT_EQ(picked.valueText, std::to_string(static_cast<int>(picked.colorValue)) + ".000000");
  KelvinToRgb(picked.colorValue, r, g, b);  // the swatch shows the temperature's colour
  EXPECT_DOUBLE_EQ(picked.red, r);
  EXPECT_DOUBLE_EQ(picked.green, g);
  EXPECT_DOUBLE_EQ(picked.blue, b);
}

TEST(ColourSources, HueChannelsTakeTheLightsEqualEnergyColour) {
  ChannellArray green;  // one sample at 555 nm
  green.spectrumWavelengths = {555};
  green.spectrumValues = {1};
  double sr, sg, sb;
  green.SpectrumToColor(sr, sg, sb);

  struct Case {
    const char* what;
    ColourSourceOutputs out;
    double red, green, blue;  // the colour the outputs should carry
  };
  for (int type = 1; type <= 5; ++type) {
    // Patch and pick are display colours of a daylight-balanced camera or screen: decoded,
    // then taken from Rec. 709 into the equal-energy system.
    const Case cases[] = {
        {"spectrum", ColourFromSpectrum(green, type), sr, sg, sb},
        {"patch scaled up", ColourFromPatch(0.5, 0.25, 0, type), 1, 0.349275, 0.053774},
        {"patch of a warm grey", ColourFromPatch(0.8, 0.6, 0.6, type), 1, 0.736743, 0.729952},
        {"picked", ColourFromPicked(0, 0, 1, type), 0, 0.167516, 1},  // red lifted from below 0
        {"picked grey", ColourFromPicked(0.5, 0.5, 0.5, type), 0.776653, 0.948871, 1},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " type " << type);
      EXPECT_NEAR(c.out.red, c.red, 1e-6);
      EXPECT_NEAR(c.out.green, c.green, 1e-6);
      EXPECT_NEAR(c.out.blue, c.blue, 1e-6);
      // Hue and saturation are the swatch's own.
      float h, s, v;
      RgbToHsv(c.out.red, c.out.green, c.out.blue, h, s, v);
      EXPECT_FLOAT_EQ(c.out.colorValue, h);
      EXPECT_FLOAT_EQ(c.out.saturation, s);
      EXPECT_EQ(c.out.valueText, FormatFixed(h));
    }
  }
  EXPECT_EQ(ColourFromPicked(0, 0, 1, 1).valueText, "0.638747");
  EXPECT_EQ(ColourFromPatch(0.5, 0.25, 0, 1).valueText, "0.052049");
  // A warm grey sampled as (0.8, 0.6, 0.6): 0.25 saturated as encoded, 0.27 in light.
  EXPECT_NEAR(ColourFromPatch(0.8, 0.6, 0.6, 1).saturation, 0.270048, 1e-6);
  // Display white is D65, a pale blue beside the equal-energy white.
  EXPECT_EQ(ColourFromPicked(0.5, 0.5, 0.5, 2).valueText, "0.538154");
}

TEST(ColourSources, ChannelTypeConversions) {
  double r, g, b;
  KelvinToRgb(3200, r, g, b);
  float h, s, v;
  RgbToHsv(r, g, b, h, s, v);
  struct Case {
    int from, to;
    double red, green, blue;
    bool converts;
    const char* text;
  } const cases[] = {
      {0, 1, 1, 0, 0, true, "0.016858"},  // the hue of Rec. 709 red, equal-energy
      {0, 1, r, g, b, true, "0.080864"},
      {1, 0, r, g, b, true, "3200.000000"},
      {1, 0, 1, 1, 1, true, nullptr},  // some temperature, six decimals
      {0, 0, 1, 0, 0, false, ""},
      {1, 1, 1, 0, 0, false, ""},
      {2, 0, 1, 0, 0, false, ""},
      {0, 2, 1, 0, 0, false, ""},
      {1, 4, 1, 0, 0, false, ""},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(ConvertedColourValue(c.from, c.to, c.red, c.green, c.blue, text), c.converts)
        << c.from << " to " << c.to;
    if (c.text)
      EXPECT_EQ(text, c.text) << c.from << " to " << c.to;
    else
      EXPECT_EQ(text.substr(text.size() - 7), ".000000");
  }
}
