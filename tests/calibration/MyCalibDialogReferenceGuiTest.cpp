#include <cmath>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "CalibDialogFixture.h"
#include "CheckerPhotos.h"
#include "support/HostileImages.h"
#include "support/TempDir.h"
#include "widgets/MyPopup.h"
#include "widgets/MyXIcns.h"

namespace {
using guitest::PumpEvents;
using guitest::ScriptedDialogs;
using guitest::SendMouse;

int MyColorButtonByte(double c) { return int(c * 255); }

class LoadReferenceTest : public CalibDialogTest {
 protected:
  void SetUp() override {
    CalibDialogTest::SetUp();
    ShowDialog();
    g_fileDialogDir = m_dir.str();
  }

  /// Presses "Load Reference" and answers the file dialog with path (Cancel when empty).
  void Load(const std::string& path) {
    if (!path.empty()) m_dialogs.fileAnswers.push_back(path);
    guitest::Click(m_dialog->m_loadReferenceButton, wxPoint(20, 7));
    PumpEvents();
  }

  /// A 24-bit JPEG of the chart; with exiftool arguments, tags are written into it.
  std::string Jpeg(const std::string& name, int w, int h, const std::string& tags = "") {
    const std::string path = m_dir.File(name);
    FreeImagePtr photo = checkerphotos::ByteChart(w, h, {w / 10, h / 10, w * 9 / 10, h * 9 / 10},
                                                  checkerphotos::ReferenceBytes);
    EXPECT_TRUE(FreeImage_Save(FIF_JPEG, photo.get(), path.c_str(), JPEG_QUALITYSUPERB));
    if (!tags.empty()) {
      const std::string command = "exiftool -q -overwrite_original " + tags + " '" + path + "'";
      EXPECT_EQ(std::system(command.c_str()), 0) << "needs exiftool (libimage-exiftool-perl)";
    }
    return path;
  }

  std::string Texts() const {
    const MyCalibDialog& d = *m_dialog;
    return std::string((d.m_exposureText->GetValue() + " " + d.m_fNumberText->GetValue() + " " +
                        d.m_isoText->GetValue() + " " + d.m_ndFilterPopup->m_text->GetValue() +
                        " " + d.m_bitsPerPixelLabel->GetLabel())
                           .utf8_str());
  }

  ScriptedDialogs m_dialogs;
  TempDir m_dir;
};

TEST_F(LoadReferenceTest, JpegWithExposureTags) {
  const std::string path =
      Jpeg("chart.jpg", 256, 170,
           "-ExposureTime=1/125 -FNumber=5.6 -ApertureValue=5.6 -MaxApertureValue=2.8 -ISO=400");
  Load(path);
  ASSERT_EQ(m_dialogs.files.size(), 1u);
  EXPECT_EQ(m_dialogs.files[0].title, "Load Calibration Image");
  EXPECT_EQ(m_dialogs.files[0].defaultDir, m_dir.str());
  EXPECT_EQ(m_dialogs.files[0].defaultFile, "");
  EXPECT_EQ(m_dialogs.files[0].wildcard, "all files (*.*)|*.*");
  EXPECT_EQ(g_fileDialogDir, m_dir.str());

  MyCalibDialog& d = *m_dialog;
  EXPECT_DOUBLE_EQ(d.m_exposureTime, 0.008);
  EXPECT_DOUBLE_EQ(d.m_fNumber, 5.6);  // not the lens's largest aperture
  EXPECT_DOUBLE_EQ(d.m_iso, 400);
  EXPECT_EQ(d.m_bitsPerPixel, 24);
  EXPECT_EQ(Texts(), "0.008000 5.600000 400.000000 0.000000 24");
  // Shown and sampled as stored, fitted to the 512 x 350 view.
  EXPECT_EQ(d.m_view->m_gamma, 1.0);
  EXPECT_EQ(d.m_view->GetClientSize(), wxSize(512, 350));
  EXPECT_DOUBLE_EQ(d.m_view->m_zoom, 2.0);
  EXPECT_EQ(d.m_view->m_bitmap.GetSize(), wxSize(512, 340));
  ASSERT_TRUE(d.m_view->m_photo);
  // An 8-bit photo is kept as it was read: no float copy.
  EXPECT_EQ(FreeImage_GetImageType(d.m_view->m_photo.get()), FIT_BITMAP);
  EXPECT_GT(d.m_view->m_patchMax, 0.0);
  // The checker display waits for the next release in the view.
  EXPECT_EQ(d.m_checker->m_measuredColors[21][0], 0.0);
}

TEST_F(LoadReferenceTest, NoTagsGiveTheDefaults) {
  m_dialog->m_ndFilterPopup->m_text->SetValue("ND 0.9 (    8) F  3.0");
  Load(Jpeg("plain.jpg", 64, 48));
  EXPECT_EQ(Texts(), "1.000000 1.000000 100.000000 0.000000 24");
  EXPECT_EQ(m_dialog->m_ndStops, 0.0);
  EXPECT_DOUBLE_EQ(m_dialog->m_view->m_zoom, double(std::min(512.0f / 64, 350.0f / 48)));
}

// A float photo: bit depth 96, shown and sampled with gamma 2.2; the outline stays where
// the user left it for the next photo.
TEST_F(LoadReferenceTest, FloatPhotoAndASecondLoad) {
  const std::string exr = m_dir.File("chart.exr");
  FreeImagePtr photo = checkerphotos::FloatChart(1024, 700, {200, 40, 800, 600},
                                                 checkerphotos::ReferenceFloat);
  ASSERT_TRUE(FreeImage_Save(FIF_EXR, photo.get(), exr.c_str(), EXR_FLOAT));
  MyCalibDialog& d = *m_dialog;
  const wxPoint moved[4] = {{200, 40}, {800, 40}, {800, 600}, {200, 600}};
  std::copy(moved, moved + 4, d.m_view->m_corners);
  Load(exr);
  EXPECT_EQ(d.m_bitsPerPixel, 96);
  EXPECT_EQ(d.m_view->m_gamma, 2.2);
  EXPECT_DOUBLE_EQ(d.m_view->m_zoom, 0.5);
  EXPECT_EQ(d.m_view->m_bitmap.GetSize(), wxSize(512, 350));
  const double top = std::pow(float(g_checkerReferenceRgb[18][1]), float(1 / 2.2));
  for (int k : {0, 14, 21})
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(d.m_view->m_patchColors[k][c],
                  std::pow(float(g_checkerReferenceRgb[k][c]), float(1 / 2.2)) / top, 1e-6)
          << k << " " << c;

  // A release in the view hands the sampled patches to the checker display.
  SendMouse(d.m_view, wxEVT_LEFT_UP, wxPoint(5, 5));
  EXPECT_DOUBLE_EQ(d.m_checker->m_measuredColors[21][0], d.m_view->m_patchColors[21][0]);
  EXPECT_DOUBLE_EQ(d.m_checker->m_measuredColors[3][2], d.m_view->m_patchColors[3][2]);

  d.m_ndFilterPopup->m_text->SetValue("3");
  Load(Jpeg("second.jpg", 128, 100, "-ExposureTime=2 -ISO=200"));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.m_view->m_corners[i], moved[i]);
  EXPECT_EQ(Texts(), "2.000000 1.000000 200.000000 0.000000 24");
  EXPECT_EQ(d.m_view->m_gamma, 1.0);
  // The outline now lies off this smaller photo: nothing to sample.
  EXPECT_EQ(d.m_view->m_patchMax, 0.0);
}

// The loaded chart in the view, and after a release its patches in the checker display.
TEST_F(LoadReferenceTest, ShowsTheLoadedChartAndItsPatches) {
  const std::string exr = m_dir.File("chart.exr");
  FreeImagePtr photo = checkerphotos::FloatChart(
      1024, 700, {200, 40, 800, 600}, checkerphotos::ReferenceFloat, FIRGBF{0.01f, 0.01f, 0.01f});
  ASSERT_TRUE(FreeImage_Save(FIF_EXR, photo.get(), exr.c_str(), EXR_FLOAT));
  MyCalibDialog& d = *m_dialog;
  const wxPoint onChart[4] = {{200, 40}, {800, 40}, {800, 600}, {200, 600}};
  std::copy(onChart, onChart + 4, d.m_view->m_corners);
  Load(exr);
  SendMouse(d.m_view, wxEVT_LEFT_UP, wxPoint(5, 5));
  const wxImage shot = guitest::GrabWindow(m_dialog);
  guitest::KeepScreenshot(shot, "calibration-dialog-loaded.png");
  // Patch 14 (red) at the middle of its box in the view, and its measured box in the
  // checker display, both as the 2.2 gamma shows them.
  const wxPoint inView = d.m_view->GetPosition() + wxPoint(int((200 + 600 * 0.41) * 0.5),
                                                           int((40 + 560 * 0.605) * 0.5));
  const wxColour red = guitest::PixelAt(shot, inView.x, inView.y);
  EXPECT_GT(red.Red(), 200);
  EXPECT_LT(red.Green(), 140);
  const wxPoint inChecker = d.m_checker->GetPosition() + wxPoint(2 * 50 + 5 + 30, 2 * 25 + 12);
  const wxColour measured = guitest::PixelAt(shot, inChecker.x, inChecker.y);
  EXPECT_EQ(measured.Red(), MyColorButtonByte(d.m_checker->m_measuredColors[14][0]));
}

TEST_F(LoadReferenceTest, FailuresKeepThePhoto) {
  MyCalibDialog& d = *m_dialog;
  Load(Jpeg("first.jpg", 256, 170, "-ISO=800"));
  FIBITMAP* first = d.m_view->m_photo.get();
  ASSERT_NE(first, nullptr);
  const std::string before = Texts();
  std::vector<double> samples(&d.m_view->m_patchColors[0][0], &d.m_view->m_patchColors[0][0] + 72);

  // Cancel: nothing changes and nothing is said.
  Load("");
  EXPECT_EQ(Texts(), before);
  EXPECT_EQ(d.m_view->m_photo.get(), first);
  EXPECT_TRUE(m_dialogs.messages.empty());

  // What is no file to open is named with the reason, in one message; the photo stays,
  // and nothing waits for the pipe's writer.
  const std::string pipe = m_dir.File("pipe.jpg");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = m_dir.File("folder.jpg");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const struct {
    std::string path;
    const char* why;
  } unopened[] = {
      {m_dir.File("missing.jpg"), "no such file or directory"},
      {folder, "not a regular file"},
      {pipe, "not a regular file"},
  };
  for (const auto& c : unopened) {
    SCOPED_TRACE(c.path);
    m_dialogs.messages.clear();
    alarm(20);  // a load that waits is killed, failing the test
    Load(c.path);
    alarm(0);
    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    EXPECT_EQ(m_dialogs.messages[0].text,
              wxString::FromUTF8("The file \"" + c.path + "\" could not be opened (" + c.why + ")."));
    EXPECT_EQ(Texts(), before);
    EXPECT_EQ(d.m_view->m_photo.get(), first);
  }

  // A file that is no image, a photo cut short and the files that crash or hang the
  // decoders: one message naming the file each; photo, samples and exposure values stay.
  const std::string photo = TempDir::Read(Jpeg("whole.jpg", 512, 340));
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"notes.jpg", "not a picture\n"},
      {"cut.jpg", photo.substr(0, photo.size() / 2)},
      {"rows.hdr", hostile::RadianceHugeRows()},
      {"magic.exr", hostile::ExrMagicOnly()},
  };
  for (const auto& [name, bytes] : refused) {
    SCOPED_TRACE(name);
    m_dialogs.messages.clear();
    const std::string path = m_dir.Write(name, bytes);
    Load(path);
    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    EXPECT_NE(m_dialogs.messages[0].text.find(wxString::FromUTF8("\"" + path + "\"")), wxString::npos)
        << m_dialogs.messages[0].text;
    EXPECT_EQ(Texts(), before);
    EXPECT_EQ(d.m_view->m_photo.get(), first);
    EXPECT_EQ(std::vector<double>(&d.m_view->m_patchColors[0][0], &d.m_view->m_patchColors[0][0] + 72),
              samples);
  }
  EXPECT_DOUBLE_EQ(d.m_view->m_zoom, 2.0);
}

// A photo whose EXIF block is damaged is taken with the default exposure, and the user
// is told its tags could not be read; a sound block after it is read and says nothing.
TEST_F(LoadReferenceTest, DamagedExifGivesTheDefaultsAndSaysSo) {
  MyCalibDialog& d = *m_dialog;
  for (const hostile::Image& image : hostile::DamagedExifPhotos()) {
    SCOPED_TRACE(image.name);
    Load(Jpeg("before.jpg", 64, 40, "-ExposureTime=1/60 -FNumber=8 -ISO=200"));
    ASSERT_EQ(Texts(), "0.016667 8.000000 200.000000 0.000000 24");
    m_dialogs.messages.clear();
    const std::string path = m_dir.Write(image.name, image.bytes);
    Load(path);
    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    EXPECT_EQ(m_dialogs.messages[0].text,
              wxString::FromUTF8("The exposure tags of \"" + path +
                                 "\" could not be read: the defaults are used."));
    EXPECT_EQ(Texts(), "1.000000 1.000000 100.000000 0.000000 24");
    ASSERT_TRUE(d.m_view->m_photo);
    EXPECT_EQ(FreeImage_GetWidth(d.m_view->m_photo.get()), 32u);
  }
  m_dialogs.messages.clear();
  Load(m_dir.Write("sound.jpg", hostile::JpegWithApp1(hostile::SoundExifBlock())));
  EXPECT_TRUE(m_dialogs.messages.empty());
  EXPECT_EQ(Texts(), "0.008000 5.600000 400.000000 0.000000 24");
}

}  // namespace
