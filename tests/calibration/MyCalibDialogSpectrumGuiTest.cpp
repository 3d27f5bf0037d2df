/*
 * Tests the calibration dialog's spectrum handlers: loading a spectrum file through the scripted
 * file dialog, and building a pseudo-spectrum from the sampled chart patches. The fixture puts a
 * known two-point spectrum into the working settings before each test. Every failing press must
 * leave that spectrum as it was, while a successful one replaces it.
 */
#include "CalibDialogHandlersFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "calibration/CheckerTables.h"
#include "support/HostileImages.h"
#include "support/TempDir.h"

namespace {

using namespace guitest;

// A spectrum that no handler here produces, so ExpectOldSpectrum notices any replacement, even a
// partial one.
const std::vector<double> kOldWavelengths = {450, 550};
const std::vector<double> kOldValues = {0.25, 1};

}  // namespace

class SpectrumHandlers : public CalibDialogHandlers {
 protected:
  void SetUp() override {
    CalibDialogHandlers::SetUp();
    // Points the file dialog's default folder at the temporary folder; the successful load later
    // checks that this folder is still the one recorded.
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

  // A file that gives no spectrum is named in one message that says why; the spectrum
  // the dialog had stays.
  FIBITMAP* black = FreeImage_Allocate(40, 10, 24);
  const std::string blackPicture = m_dir.File("black.bmp");
  ASSERT_TRUE(FreeImage_Save(FIF_BMP, black, blackPicture.c_str(), 0));
  FreeImage_Unload(black);
  std::string cutPicture;
  // Takes the first hostile image whose name ends in ".bmp". The length test keeps compare's start
  // position inside the name.
  for (const hostile::Image& image : hostile::Table())
    if (cutPicture.empty() && image.name.size() > 4 &&
        image.name.compare(image.name.size() - 4, 4, ".bmp") == 0)
      cutPicture = m_dir.Write(image.name, image.bytes);
  ASSERT_FALSE(cutPicture.empty());
  const struct {
    std::string path;
    const char* why;
  } failures[] = {
      {m_dir.File("missing.csv"), "could not be read (no such file or directory)."},
      {m_dir.File(""), "could not be read (not a regular file)."},
      {m_dir.Write("empty.csv", ""), "holds no spectrum"},
      {m_dir.Write("short.csv", "nm;value\n380;1\n"), "holds no spectrum"},
      {m_dir.Write("headers.txt", "a\nb\nno samples here\n"), "holds no spectrum"},
      {m_dir.Write("zeros.csv", "nm;value\n\n400;0;\n500;0;\n"), "holds no spectrum"},
      {m_dir.Write("export.txt", "Date 2020\nno sample\n"), "holds no spectrum"},
      {blackPicture, "shows no spectrum"},
      {m_dir.Write("broken.bmp", "not a picture"), "is no picture the program reads"},
      {cutPicture, "is damaged or cut short"},
  };
  // Each case answers the next file dialog with its path. It then expects the old spectrum, plus
  // exactly one message holding both the path and the reason.
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.path);
    m_dialogs.messages.clear();
    m_dialogs.fileAnswers = {wxString::FromUTF8(failure.path)};
    Press(d().m_loadSpectrumButton);
    ExpectOldSpectrum(failure.path.c_str());
    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    const wxString& text = m_dialogs.messages[0].text;
    EXPECT_NE(text.find(wxString::FromUTF8(failure.path)), wxString::npos) << text;
    EXPECT_NE(text.find(failure.why), wxString::npos) << text;
  }
  m_dialogs.messages.clear();

  // Rows come unsorted after a blank line. The result is sorted by wavelength, and each value is
  // raised to 1/2.2: for example 0.25 becomes about 0.533, while 1 stays 1.
  m_dialogs.fileAnswers = {
      wxString::FromUTF8(m_dir.Write("lamp.csv", "nm;value\n\n600;0.5\n400;0.25\n500;1\n"))};
  Press(d().m_loadSpectrumButton);
  EXPECT_EQ(work().spectrumWavelengths, (std::vector<double>{400, 500, 600}));
  ASSERT_EQ(work().spectrumValues.size(), 3u);
  EXPECT_NEAR(work().spectrumValues[0], std::pow(0.25, 1 / 2.2), 1e-12);
  EXPECT_EQ(work().spectrumValues[1], 1.0);
  EXPECT_NEAR(work().spectrumValues[2], std::pow(0.5, 1 / 2.2), 1e-12);
  EXPECT_EQ(g_fileDialogDir, wxString::FromUTF8(m_dir.str()));
  EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(SpectrumHandlers, PseudoSpectrumNeedsASampledChartAndAResult) {
  // No answer or sampling is queued, so the button must leave the spectrum alone.
  Press(d().m_pseudoSpectrumButton);  // nothing sampled since the dialog opened
  ExpectOldSpectrum("unsampled");

  // Every chromatic patch far from its reference: no result.
  for (int k = 0; k < 24; ++k) SetPatch(k, 0.5, 0.5, 0.5);
  // Each of the first 18 patches is set to the opposite extreme of its reference: a dark reference
  // (channel sum below 1.5) gets white and a light one gets black. Patches 18 to 23 stay at 0.5
  // grey.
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
  // With every patch exactly at its reference, the result has 36 bands from 380 to 730 nm in 10 nm
  // steps, each with value 1.
  ASSERT_EQ(work().spectrumWavelengths.size(), 36u);
  for (int b = 0; b < 36; ++b) {
    EXPECT_EQ(work().spectrumWavelengths[b], 380 + 10 * b);
    EXPECT_NEAR(work().spectrumValues[b], 1.0, 1e-12);
  }
}
