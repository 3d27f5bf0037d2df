#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/ChannellArray.h"

namespace {

using Pairs = std::vector<std::pair<double, double>>;  // (nm, value)

void SetSpectrum(ChannellArray& c, const Pairs& pairs) {
  c.spectrumWavelengths.clear();
  c.spectrumValues.clear();
  for (const auto& p : pairs) {
    c.spectrumWavelengths.push_back(p.first);
    c.spectrumValues.push_back(p.second);
  }
}

Pairs Spectrum(const ChannellArray& c) {
  Pairs pairs;
  for (size_t i = 0; i < c.spectrumWavelengths.size() && i < c.spectrumValues.size(); ++i)
    pairs.emplace_back(c.spectrumWavelengths[i], c.spectrumValues[i]);
  return pairs;
}

TEST(ChannellArray, GetSpectrumMaxIsTheLargestValueAndAtLeastZero) {
  struct Case {
    Pairs spectrum;
    double expected;
  } cases[] = {
      {{}, 0},
      {{{400, 0}, {500, 0}}, 0},
      {{{400, -3}, {500, -0.5}}, 0},
      {{{400, 0.2}, {500, 1.5}, {600, 0.7}}, 1.5},
      {{{400, 2}, {500, 2}}, 2},
      {{{700, 0.25}}, 0.25},
      {{{400, NAN}, {500, 0.5}}, 0.5},  // a value that is not a number never wins
  };
  for (const auto& c : cases) {
    ChannellArray ch;
    SetSpectrum(ch, c.spectrum);
    EXPECT_EQ(ch.GetSpectrumMax(), c.expected) << c.spectrum.size() << " samples";
  }
}

TEST(ChannellArray, SortSpectrumIsStableAndMovesValuesWithWavelengths) {
  struct Case {
    Pairs in, out;
  } cases[] = {
      {{}, {}},
      {{{550, 1}}, {{550, 1}}},
      {{{500, 1}, {400, 2}, {500, 3}}, {{400, 2}, {500, 1}, {500, 3}}},
      {{{700, 7}, {600, 6}, {500, 5}, {400, 4}}, {{400, 4}, {500, 5}, {600, 6}, {700, 7}}},
      {{{450, 1}, {450, 2}, {450, 3}, {380, 9}}, {{380, 9}, {450, 1}, {450, 2}, {450, 3}}},
      {{{410.5, 0.1}, {-5, 0.2}, {410.25, 0.3}}, {{-5, 0.2}, {410.25, 0.3}, {410.5, 0.1}}},
      // Descending but for two alike, which keep their order.
      {{{700, 1}, {600, 2}, {600, 3}, {500, 4}}, {{500, 4}, {600, 2}, {600, 3}, {700, 1}}},
  };
  for (const auto& c : cases) {
    ChannellArray ch;
    SetSpectrum(ch, c.in);
    ch.SortSpectrum();
    EXPECT_EQ(Spectrum(ch), c.out);
    EXPECT_EQ(ch.spectrumWavelengths.size(), ch.spectrumValues.size());
  }
}

// A long spectrum, as long files give, with many samples per wavelength: sorted, and
// each wavelength's samples in the order read.
TEST(ChannellArray, SortSpectrumOfALongFileKeepsEqualWavelengthsInOrder) {
  ChannellArray ch;
  const int n = 300000;
  for (int i = 0; i < n; ++i) {
    ch.spectrumWavelengths.push_back(780 - i % 401);
    ch.spectrumValues.push_back(i);
  }
  ch.SortSpectrum();
  for (int i = 1; i < n; ++i) {
    const double a = ch.spectrumWavelengths[i - 1], b = ch.spectrumWavelengths[i];
    ASSERT_TRUE(a < b || (a == b && ch.spectrumValues[i - 1] < ch.spectrumValues[i])) << i;
  }
  EXPECT_EQ(ch.spectrumWavelengths.front(), 380);
  EXPECT_EQ(ch.spectrumValues.front(), 400);
}

// Samples without a wavelength go last, in their order, from any order of the others.
TEST(ChannellArray, SortSpectrumPutsSamplesWithoutWavelengthLast) {
  const struct {
    std::vector<double> nm, values;
    std::vector<double> sortedValues;
  } cases[] = {
      {{NAN, 500, 400}, {1, 2, 3}, {3, 2, 1}},  // descending otherwise
      {{NAN, 500, NAN, 400}, {1, 2, 3, 4}, {4, 2, 1, 3}},
  };
  for (const auto& c : cases) {
    ChannellArray ch;
    ch.spectrumWavelengths = c.nm;
    ch.spectrumValues = c.values;
    ch.SortSpectrum();
    EXPECT_EQ(ch.spectrumValues, c.sortedValues);
    EXPECT_EQ(ch.spectrumWavelengths[0], 400);
    EXPECT_EQ(ch.spectrumWavelengths[1], 500);
    for (size_t i = 2; i < ch.spectrumWavelengths.size(); ++i) EXPECT_TRUE(std::isnan(ch.spectrumWavelengths[i]));
  }
}

// Long spectra in every kind of order, against a stable sort of the pairs themselves.
TEST(ChannellArray, SortSpectrumMovesEachValueWithItsWavelength) {
  std::mt19937 random(5);
  for (const char* order : {"shuffled", "descending runs", "reversed with ties", "signed fractions",
                            "zeros of both signs", "infinities"}) {
    SCOPED_TRACE(order);
    const std::string kind = order;
    Pairs pairs;
    for (int i = 0; i < 20000; ++i) {
      double nm = 380 + random() % 400;
      if (kind == "descending runs") nm = 780 - i % 97 - (i / 97) % 3;
      if (kind == "reversed with ties") nm = 780 - i / 3;
      // Negative and positive, whole and not, far apart and a hair apart, many alike.
      if (kind == "signed fractions") nm = (static_cast<int>(random() % 2001) - 1000) * 0.37 + (i % 3) * 1e-9;
      // A negative zero equals a positive one: the two keep their order among themselves.
      if (kind == "zeros of both signs") nm = i % 4 == 0 ? -0.0 : i % 4 == 1 ? 0.0 : 1.0 * (random() % 50) - 25;
      if (kind == "infinities") nm = i % 5 == 0 ? INFINITY : i % 5 == 1 ? -INFINITY : 1e300 * (random() % 3) - 1e300;
      pairs.emplace_back(nm, i);
    }
    if (kind != "descending runs" && kind != "reversed with ties")
      std::shuffle(pairs.begin(), pairs.end(), random);
    ChannellArray ch;
    SetSpectrum(ch, pairs);
    ch.SortSpectrum();
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_EQ(Spectrum(ch), pairs);
    for (size_t k = 0; k < pairs.size(); ++k)  // each zero keeps its sign
      ASSERT_EQ(std::signbit(ch.spectrumWavelengths[k]), std::signbit(pairs[k].first)) << k;
  }
}

// A writer that broke the pairing must not make the operations read past the
// shorter list; entries without a partner are not samples and stay put.
TEST(ChannellArray, ListsOfDifferentLengthAreBoundedByTheShorter) {
  ChannellArray ch;
  ch.spectrumWavelengths = {600, 500, 400};
  ch.spectrumValues = {0.5, 0.25};
  ch.SortSpectrum();
  EXPECT_EQ(ch.spectrumWavelengths, (std::vector<double>{500, 600, 400}));
  EXPECT_EQ(ch.spectrumValues, (std::vector<double>{0.25, 0.5}));

  ch.spectrumWavelengths = {400};
  ch.spectrumValues = {0.5, 9.0};
  EXPECT_EQ(ch.GetSpectrumMax(), 0.5);
  ch.SortSpectrum();
  EXPECT_EQ(ch.spectrumValues, (std::vector<double>{0.5, 9.0}));
}

}  // namespace
