#include "calibration/CheckerTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SharedData.h"

namespace {

std::vector<std::string> SplitCommas(const std::string& line) {
  std::vector<std::string> parts;
  std::stringstream in(line);
  std::string part;
  while (std::getline(in, part, ',')) parts.push_back(part);
  return parts;
}

}  // namespace

// The compiled-in reflectance must be the published table, value for value.
TEST(CheckerTables, ReflectanceMatchesThePublishedTable) {
  const std::string path = SharedDataPath("checker24-reflectance-380-730-10nm.csv");
  if (path.empty()) GTEST_SKIP() << "published reflectance table not available";
  std::ifstream in(path);

  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  const std::vector<std::string> header = SplitCommas(line);
  ASSERT_EQ(header.size(), 38u);
  for (int c = 0; c < 36; ++c) EXPECT_EQ(std::stoi(header[2 + c]), 380 + 10 * c);

  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const std::vector<std::string> parts = SplitCommas(line);
    ASSERT_EQ(parts.size(), 38u) << line;
    const int patch = std::stoi(parts[0]) - 1;  // the file numbers patches from 1
    ASSERT_EQ(patch, rows);
    for (int c = 0; c < 36; ++c) {
      EXPECT_EQ(g_checkerReflectance[patch][c], std::stod(parts[2 + c]))
          << parts[1] << " at " << 380 + 10 * c << " nm";
    }
    ++rows;
  }
  EXPECT_EQ(rows, 24);
}

// Four-digit spot values of three rows, independent of the published file.
TEST(CheckerTables, ReflectanceSpotValues) {
  struct Case {
    int patch, column;
    double value;
  } const cases[] = {
      {0, 0, 0.05475},  {0, 35, 0.2095},  {0, 20, 0.1191},  {18, 0, 0.1894},
      {18, 4, 0.811},   {18, 35, 0.9333}, {23, 0, 0.03102}, {23, 35, 0.0325},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(g_checkerReflectance[c.patch][c.column], c.value, 0.00005)
        << "patch " << c.patch << " column " << c.column;
  }
}

TEST(CheckerTables, ReferenceColours) {
  for (int k = 0; k < 24; ++k) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_GE(g_checkerReferenceRgb[k][c], 0.0);
      EXPECT_LE(g_checkerReferenceRgb[k][c], 1.0);
    }
  }
  // The neutral row darkens from white to black and stays nearly grey.
  for (int k = 18; k < 24; ++k) {
    const double* rgb = g_checkerReferenceRgb[k];
    EXPECT_NEAR(rgb[0], rgb[1], 0.02) << k;
    EXPECT_NEAR(rgb[1], rgb[2], 0.02) << k;
    if (k > 18) {
      EXPECT_LT(rgb[1], g_checkerReferenceRgb[k - 1][1]) << k;
    }
  }
  // The patch-intensity factor is the inverse of neutral 5's red.
  EXPECT_NEAR(1.0 / g_checkerReferenceRgb[21][0], 2.113079327111019, 1e-12);
}
