/*
 * Checks the wavelength lookup into a colour-matching table of 5 nm rows: a wavelength takes the
 * row at or below it, and anything below 380 nm, at or above 780 nm, NaN or infinite gives zeros.
 * At fills its result with -1 before the call, so an output the lookup leaves unset fails every
 * comparison. When the shared CSV can be found beside the project, each of its rows is compared
 * with the lookup. A sum of Planck's law over the table must land on known chromaticities.
 */
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "model/WavelengthToXyz.h"

namespace {

struct Xyz {
  double x, y, z;
};

// Starting from -1 means an untouched output can never pass as the zero row.
Xyz At(float nm) {
  Xyz v{-1, -1, -1};
  WavelengthToXyz(nm, v.x, v.y, v.z);
  return v;
}

// Table values are single precision.
void ExpectRow(const Xyz& actual, const Xyz& row) {
  // Both sides are narrowed to float before EXPECT_FLOAT_EQ, so the doubles written in the tests
  // only need to agree to single precision.
  EXPECT_FLOAT_EQ(static_cast<float>(actual.x), static_cast<float>(row.x));
  EXPECT_FLOAT_EQ(static_cast<float>(actual.y), static_cast<float>(row.y));
  EXPECT_FLOAT_EQ(static_cast<float>(actual.z), static_cast<float>(row.z));
}

// The cases trace the rule: 452.5 and 454.99 both take the 450 row, 779.9 takes 775, and 780
// itself is already outside.
TEST(WavelengthToXyz, TakesTheRowAtOrBelowAndNothingOutside) {
  const Xyz zero{0, 0, 0};
  const Xyz r380{0.0014, 0.0000, 0.0065}, r385{0.0022, 0.0001, 0.0105};
  const Xyz r450{0.3362, 0.0380, 1.7721}, r555{0.5121, 1.0000, 0.0057};
  const Xyz r775{0.0001, 0.0000, 0.0000};
  struct Case {
    float nm;
    Xyz expected;
  } cases[] = {
      {379.9f, zero},
      {380.0f, r380},
      {384.9f, r380},
      {385.0f, r385},
      {445.0f, {0.3481, 0.0298, 1.7826}},
      {450.0f, r450},
      {452.5f, r450},
      {454.99f, r450},
      {505.0f, {0.0024, 0.4073, 0.2123}},
      {555.0f, r555},
      {600.0f, {1.0622, 0.6310, 0.0008}},
      {650.0f, {0.2835, 0.1070, 0.0000}},
      {700.0f, {0.0114, 0.0041, 0.0000}},
      {775.0f, r775},
      {779.9f, r775},
      {780.0f, zero},
      {780.1f, zero},
      {1000.0f, zero},
      {-5.0f, zero},
      {std::numeric_limits<float>::quiet_NaN(), zero},
      {std::numeric_limits<float>::infinity(), zero},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nm << " nm");
    ExpectRow(At(c.nm), c.expected);
  }
}

// The published table, when the project sits beside the shared data folder.
TEST(WavelengthToXyz, HoldsThePublishedTable) {
  const char* root = std::getenv("LUMAVAR_SOURCE_DIR");
  if (!root) GTEST_SKIP() << "LUMAVAR_SOURCE_DIR not set";
  std::ifstream in(std::string(root) + "/../shared/data/cie1931-2deg-5nm.csv");
  if (!in) GTEST_SKIP() << "no shared data beside the project";
  std::string line;
  // The first line must be the exact header; a file laid out differently stops the test.
  std::getline(in, line);
  ASSERT_EQ(line, "nm,x,y,z");
  int rows = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string nm, x, y, z;
    std::getline(fields, nm, ',');
    std::getline(fields, x, ',');
    std::getline(fields, y, ',');
    std::getline(fields, z, ',');
    const int wavelength = std::stoi(nm);
    // Rows must be gapless 5 nm steps from 380, so row i is at 380 + 5 i nm.
    EXPECT_EQ(wavelength, 380 + 5 * rows);
    ++rows;
    // The lookup gives zeros at 780 nm, as the first test demands, so the file's last row is
    // counted but not compared.
    if (wavelength == 780) continue;  // never looked up
    SCOPED_TRACE(line);
    ExpectRow(At(static_cast<float>(wavelength)), {std::stod(x), std::stod(y), std::stod(z)});
  }
  // 380 to 780 nm inclusive in 5 nm steps is (780 - 380) / 5 + 1 = 81 rows.
  EXPECT_EQ(rows, 81);
}

}  // namespace

namespace {

// Planck's law summed against the table in 5 nm steps gives the published
// Planckian locus chromaticities.
TEST(WavelengthToXyz, GivesThePublishedPlanckianLocus) {
  struct Case {
    double kelvin, x, y;
  } cases[] = {{2000, 0.5267, 0.4133}, {6500, 0.3135, 0.3237}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kelvin << " K");
    double X = 0, Y = 0, Z = 0;
    // The 780 nm step adds nothing because the lookup gives zeros there.
    for (int nm = 380; nm <= 780; nm += 5) {
      const double metres = nm * 1e-9;
      // Planck's spectral radiance with the constant factor dropped, since a chromaticity is a
      // ratio and any common factor cancels; 1.4388e-2 m K is the second radiation constant.
      const double radiance = 1 / (std::pow(metres, 5) * (std::exp(1.4388e-2 / (metres * c.kelvin)) - 1));
      const Xyz cmf = At(static_cast<float>(nm));
      X += cmf.x * radiance;
      Y += cmf.y * radiance;
      Z += cmf.z * radiance;
    }
    EXPECT_NEAR(X / (X + Y + Z), c.x, 1e-3);
    EXPECT_NEAR(Y / (X + Y + Z), c.y, 1e-3);
  }
}

}  // namespace
