#include "CalibDialogHandlersFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "settings/Settings.h"
#include "calibration/CheckerTables.h"
#include "support/TempDir.h"

namespace {

using namespace guitest;

const std::vector<double> kOldWavelengths = {450, 550};
const std::vector<double> kOldValues = {0.25, 1};

}  // namespace

class SpectrumHandlers : public CalibDialogHandlers {
 protected:
  void SetUp() override {
    CalibDialogHandlers::SetUp();
    g_fileDialogDir = wxString::FromUTF8(m_dir.str());
    work().spectrumWavelengths = kOldWavelengths;
    work().spectrumValues = kOldValues;
  }
  void ExpectOldSpectrum(const char* what) {
    EXPECT_EQ(work().spectrumWavelengths, kOldWavelengths) << what;
    EXPECT_EQ(work().spectrumValues, kOldValues) << what;
  }
  TempDir m_dir;
};

TEST_F(SpectrumHandlers, LoadSpectrumReplacesOnlyAfterASuccessfulRead) {
  Press(d().m_loadSpectrumButton);  // Cancel
  ASSERT_EQ(m_dialogs.files.size(), 1u);
  EXPECT_EQ(m_dialogs.files[0].title, "Load Spectrum File");
  EXPECT_EQ(m_dialogs.files[0].defaultDir, g_fileDialogDir);
  EXPECT_EQ(m_dialogs.files[0].wildcard, "all files (*.*)|*.*");
  EXPECT_TRUE(m_dialogs.files[0].defaultFile.empty());
  ExpectOldSpectrum("cancel");

  const std::string failures[] = {
      m_dir.File("missing.csv"),
      m_dir.Write("short.csv", "nm;value\n380;1\n"),
      m_dir.Write("headers.txt", "a\nb\nno samples here\n"),
      m_dir.Write("broken.bmp", "not a picture"),
  };
  for (const std::string& path : failures) {
    m_dialogs.fileAnswers = {wxString::FromUTF8(path)};
    Press(d().m_loadSpectrumButton);
    ExpectOldSpectrum(path.c_str());
  }

  m_dialogs.fileAnswers = {
      wxString::FromUTF8(m_dir.Write("lamp.csv", "nm;value\n\n600;0.5\n400;0.25\n500;1\n"))};
  Press(d().m_loadSpectrumButton);
  EXPECT_EQ(work().spectrumWavelengths, (std::vector<double>{400, 500, 600}));
  ASSERT_EQ(work().spectrumValues.size(), 3u);
  EXPECT_NEAR(work().spectrumValues[0], std::pow(0.25, 1 / 2.2), 1e-12);
  EXPECT_EQ(work().spectrumValues[1], 1.0);
  EXPECT_NEAR(work().spectrumValues[2], std::pow(0.5, 1 / 2.2), 1e-12);
  EXPECT_EQ(g_fileDialogDir, wxString::FromUTF8(m_dir.str()));
}

TEST_F(SpectrumHandlers, PseudoSpectrumNeedsASampledChartAndAResult) {
  Press(d().m_pseudoSpectrumButton);  // nothing sampled since the dialog opened
  ExpectOldSpectrum("unsampled");

  // Every chromatic patch far from its reference: no result.
  for (int k = 0; k < 24; ++k) SetPatch(k, 0.5, 0.5, 0.5);
  for (int k = 0; k < 18; ++k) {
    const bool dark = g_checkerReferenceRgb[k][0] + g_checkerReferenceRgb[k][1] +
                          g_checkerReferenceRgb[k][2] < 1.5;
    const double c = dark ? 1 : 0;
    SetPatch(k, c, c, c);
  }
  Press(d().m_pseudoSpectrumButton);
  ExpectOldSpectrum("nothing close");

  for (int k = 0; k < 24; ++k)
    SetPatch(k, g_checkerReferenceRgb[k][0], g_checkerReferenceRgb[k][1],
             g_checkerReferenceRgb[k][2]);
  Press(d().m_pseudoSpectrumButton);
  ASSERT_EQ(work().spectrumWavelengths.size(), 36u);
  for (int b = 0; b < 36; ++b) {
    EXPECT_EQ(work().spectrumWavelengths[b], 380 + 10 * b);
    EXPECT_NEAR(work().spectrumValues[b], 1.0, 1e-12);
  }
}
