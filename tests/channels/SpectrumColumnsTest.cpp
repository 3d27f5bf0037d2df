#include "channels/SpectrumColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <limits>
#include <vector>

namespace {

using Peak = SpectrumColumns::Peak;

// The columns a plot 100 pixels wide at x = 0 (4 nm a column) gathers, as (column, level,
// nm) of those that hold a sample.
struct Held {
  int column;
  double level, wavelength;
};

std::vector<Held> Gathered(const std::vector<double>& nm, const std::vector<double>& values,
                           int x = 0, int width = 100) {
  SpectrumColumns columns;
  columns.Gather(nm, values, x, width);
  std::vector<Held> held;
  for (size_t i = 0; i < columns.Peaks().size(); ++i)
    if (columns.Peaks()[i].level >= 0)
      held.push_back({int(i), columns.Peaks()[i].level, columns.Peaks()[i].wavelength});
  return held;
}

bool operator==(const Held& a, const Held& b) {
  return a.column == b.column && a.level == b.level && a.wavelength == b.wavelength;
}
void PrintTo(const Held& h, std::ostream* os) {
  *os << "{" << h.column << ", " << h.level << ", " << h.wavelength << "}";
}

TEST(SpectrumColumns, EachColumnHoldsItsLargestSample) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::vector<double> nm, values;
    std::vector<Held> expected;
  } cases[] = {
      {"scaled to the largest", {450, 550}, {0.5, 2}, {{25, 0.25, 450}, {50, 1, 550}}},
      {"the largest of a column wins, the first of equals",
       {550, 551, 552, 553.9, 554},
       {0.5, 1, 1, 0.75, 0.5},
       {{50, 1, 551}, {51, 0.5, 554}}},
      {"outside the band at its edges", {300, 349, 750, 800}, {1, 0.5, 0.5, 1},
       {{0, 1, 300}, {99, 1, 800}}},
      {"at or below 0 as 0", {450, 454, 458}, {-1, 0, 1},
       {{25, 0, 450}, {26, 0, 454}, {27, 1, 458}}},
      {"not finite left out", {nan, 450, inf, 550}, {1, nan, 1, 1}, {{50, 1, 550}}},
      {"pairs stop at the shorter list", {450, 550, 650}, {1, 0.5}, {{25, 1, 450}, {50, 0.5, 550}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Gathered(c.nm, c.values), c.expected) << c.what;
}

TEST(SpectrumColumns, NothingToStroke) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::vector<double> nm, values;
    int width;
    bool samples;
  } cases[] = {
      {"no samples", {}, {}, 100, false},
      {"values without wavelengths", {}, {1}, 100, false},
      {"nothing above 0", {450, 550}, {0, -1}, 100, true},
      {"an infinite largest value", {450, 550}, {1, inf}, 100, true},
      {"no width", {450}, {1}, 0, true},
  };
  for (const Case& c : cases) {
    SpectrumColumns columns;
    columns.Gather(c.nm, c.values, 0, c.width);
    EXPECT_TRUE(columns.Peaks().empty()) << c.what;
    EXPECT_EQ(columns.HasSamples(), c.samples) << c.what;
  }
}

// Each sample's column as the rounding of its own pixel once gave it, the reference for
// the column edges the gathering works out once per plot.
int ReferenceColumn(double nm, int x, int width) {
  const double f = std::clamp((nm - 350) / 400, 0.0, 1.0);
  return std::min(static_cast<int>(x + width * f), x + width - 1) - x;
}

// Samples on every column's edge and one double either side, and every half nanometre;
// all of value 1, so each column keeps the first of its samples in list order.
TEST(SpectrumColumns, SamplesOnColumnEdgesLandWhereTheirOwnPixelRounds) {
  const struct {
    int x, width;
  } plots[] = {{0, 100}, {10, 512}, {10, 320}, {7, 333}, {-40, 600}, {3000, 97}, {0, 1}};
  for (const auto& plot : plots) {
    std::vector<double> nm;
    for (int k = 0; k <= plot.width; ++k) {
      const double edge = 350.0 + 400.0 * k / plot.width;
      nm.insert(nm.end(), {std::nextafter(edge, 0.0), edge, std::nextafter(edge, 1000.0)});
    }
    for (double at = 340; at <= 760; at += 0.5) nm.push_back(at);
    std::sort(nm.begin(), nm.end());
    std::vector<double> shuffled = nm;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (const std::vector<double>* order : {&nm, &shuffled}) {
      SCOPED_TRACE(testing::Message() << "x " << plot.x << ", width " << plot.width
                                      << (order == &nm ? ", sorted" : ", shuffled"));
      std::vector<double> expected(static_cast<size_t>(plot.width), -1);
      for (double at : *order) {
        double& first = expected[static_cast<size_t>(ReferenceColumn(at, plot.x, plot.width))];
        if (first < 0) first = at;
      }
      SpectrumColumns columns;
      columns.Gather(*order, std::vector<double>(order->size(), 1.0), plot.x, plot.width);
      ASSERT_EQ(columns.Peaks().size(), expected.size());
      for (size_t c = 0; c < expected.size(); ++c)
        EXPECT_EQ(columns.Peaks()[c].wavelength, expected[c]) << "column " << c;
    }
  }
}

// Where a sample on a column's edge lands depends on the rounding at the plot's position;
// far out, where coordinates are held at the DC's limit, every sample stays in the plot.
TEST(SpectrumColumns, PositionOfThePlot) {
  EXPECT_EQ(Gathered({400}, {1}, 10, 320).front().column, 40);
  EXPECT_EQ(Gathered({400}, {1}, -5, 320).front().column, 40);
  for (int x : {200000, -200000, std::numeric_limits<int>::max() - 10}) {
    const std::vector<Held> held = Gathered({350, 550, 750}, {1, 1, 1}, x, 10);
    ASSERT_FALSE(held.empty()) << x;
    for (const Held& h : held) EXPECT_TRUE(h.column >= 0 && h.column < 10) << x;
  }
}

// Each column's peak by its definition, sample by sample: its level is the value scaled to
// the largest of all, and the first sample of the column's highest level wins.
std::vector<Peak> ReferencePeaks(const std::vector<double>& nm, const std::vector<double>& values,
                                 int x, int width) {
  double largest = 0;
  for (double v : values) largest = std::max(largest, v);
  if (!(largest > 0) || !std::isfinite(largest)) return {};
  std::vector<Peak> peaks(static_cast<size_t>(width));
  for (size_t i = 0; i < nm.size(); ++i) {
    if (!std::isfinite(nm[i]) || !std::isfinite(values[i])) continue;
    Peak& peak = peaks[static_cast<size_t>(ReferenceColumn(nm[i], x, width))];
    const double level = std::clamp(values[i] / largest, 0.0, 1.0);
    if (level > peak.level) peak = {level, nm[i]};
  }
  return peaks;
}

// The gathering weighs each column's samples once, in one pass, before it knows the largest
// value: its peaks must still be those of the definition, where levels tie though values
// differ (values at or below 0, neighbouring doubles, quotients too small to tell apart)
// as much as for plain spectra, sorted or not, many samples a column or few.
TEST(SpectrumColumns, PeaksAreThoseOfEachSampleWeighed) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::mt19937 random(11);
  auto pick = [&](const std::vector<double>& from) { return from[random() % from.size()]; };
  for (int round = 0; round < 400; ++round) {
    const int width = round % 3 == 0 ? 7 : 100;
    const size_t count = round % 5 == 0 ? 50 : 3000;  // fewer samples than columns or many
    const int kind = round % 4;
    std::vector<double> nm, values;
    for (size_t i = 0; i < count; ++i) {
      nm.push_back(340 + 420.0 * (random() % 100000) / 100000);
      double v = 0;
      switch (kind) {
        case 0:  // a few levels, many equal, some negative
          v = pick({-1, -0.5, 0, 0.25, 0.5, 1});
          break;
        case 1:  // neighbouring doubles, divided by a largest that is no power of two
          v = std::nextafter(1.0, 2.0) + (random() % 8) * std::numeric_limits<double>::epsilon();
          break;
        case 2:  // far below a huge largest, where quotients tie in the smallest doubles;
                 // rising with the wavelength, so a column climbs through many of one level
          v = (nm.back() - 340) * 1e-26;
          break;
        default:
          v = static_cast<double>(random() % 1000) / 999 - 0.1;
      }
      values.push_back(v);
    }
    if (kind == 1) values[random() % count] = 3;
    if (kind == 2) values[random() % count] = 1e300;
    if (round % 7 == 0) {
      nm[random() % count] = nan;
      values[random() % count] = nan;
      nm[random() % count] = -inf;
    }
    if (round % 2) {  // sorted by wavelength, the usual case
      std::vector<size_t> order(count);
      for (size_t i = 0; i < count; ++i) order[i] = i;
      std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return nm[a] < nm[b]; });
      std::vector<double> sortedNm, sortedValues;
      for (size_t i : order) {
        sortedNm.push_back(nm[i]);
        sortedValues.push_back(values[i]);
      }
      nm.swap(sortedNm);
      values.swap(sortedValues);
    }
    SCOPED_TRACE(testing::Message() << "round " << round);
    SpectrumColumns columns;
    columns.Gather(nm, values, 3, width);
    const std::vector<Peak> expected = ReferencePeaks(nm, values, 3, width);
    ASSERT_EQ(columns.Peaks().size(), expected.size());
    for (size_t c = 0; c < expected.size(); ++c) {
      EXPECT_EQ(columns.Peaks()[c].level, expected[c].level) << "column " << c;
      EXPECT_EQ(columns.Peaks()[c].wavelength, expected[c].wavelength) << "column " << c;
    }
  }
}

// A stale gathering is a wrong picture: Follow gathers again whenever what it can see of
// the lists changed, and after Forget for what it cannot.
TEST(SpectrumColumns, FollowGathersAgainWhenTheSpectrumChanged) {
  std::vector<double> nm = {450, 550}, values = {1, 0.5};
  SpectrumColumns columns;
  auto levelAt = [&](size_t column) {
    return columns.Peaks().empty() ? -2.0 : columns.Peaks()[column].level;
  };
  columns.Follow(nm, values, 0, 100);
  EXPECT_EQ(levelAt(50), 0.5);

  values.push_back(2);  // a longer list
  nm.push_back(650);
  columns.Follow(nm, values, 0, 100);
  EXPECT_EQ(levelAt(50), 0.25);

  std::vector<double> other = {0.5, 1, 2};
  values.swap(other);  // other storage
  columns.Follow(nm, values, 0, 100);
  EXPECT_EQ(levelAt(25), 0.25);

  columns.Follow(nm, values, 0, 200);  // another width
  EXPECT_EQ(levelAt(50), 0.25);
  columns.Follow(nm, values, 5, 200);  // another position
  EXPECT_EQ(levelAt(50), 0.25);

  values[0] = 2;  // in place: only the editor knows
  columns.Forget();
  columns.Follow(nm, values, 5, 200);
  EXPECT_EQ(levelAt(50), 1);
}

}  // namespace
