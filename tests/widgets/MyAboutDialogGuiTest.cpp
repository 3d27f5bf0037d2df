#include "support/GuiTest.h"

#include <filesystem>

#include "executable_folder/ExecutableFolder.h"
#include "settings/Settings.h"
#include "support/TempDir.h"
#include "widgets/MyAboutDialog.h"

namespace {

using namespace guitest;

// A picture whose every row says which row it is: red = row % 256, blue = 100 or 200
// for the first or second 256 rows, green 255 so the dark notices stand out.
void WritePicture(const TempDir& dir, int height) {
  std::filesystem::create_directories(dir.path() / "img");
  wxImage picture(350, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 350; ++x) picture.SetRGB(x, y, y % 256, 255, 100 + 100 * (y / 256));
  ASSERT_TRUE(picture.SaveFile(dir.File("img/about.png"), wxBITMAP_TYPE_PNG));
}

// The picture row shown at screen row y, or -1 where the picture is not.
int PictureRowAt(const wxImage& image, int y) {
  const int blue = image.GetBlue(2, y);
  if (image.GetGreen(2, y) != 255 || (blue != 100 && blue != 200)) return -1;
  return image.GetRed(2, y) + 256 * ((image.GetBlue(2, y) - 100) / 100);
}

bool InkInRow(const wxImage& image, int y) {
  if (y < 0 || y >= image.GetHeight()) return false;
  for (int x = 10; x < image.GetWidth(); ++x)
    if (image.GetGreen(x, y) < 128) return true;
  return false;
}

// Each notice's first ink sits just below its offset from the picture's top (the
// line's ascent leaves two blank rows above the capitals at this size).
void ExpectNoticesAt(const wxImage& image, int y0) {
  for (const MyAboutDialog::Notice& notice : MyAboutDialog::kNotices) {
    SCOPED_TRACE(testing::Message() << "notice at +" << notice.offset);
    const int top = y0 + notice.offset;
    EXPECT_FALSE(InkInRow(image, top - 1));
    EXPECT_FALSE(InkInRow(image, top));
    EXPECT_TRUE(InkInRow(image, top + 1) || InkInRow(image, top + 2) || InkInRow(image, top + 3));
  }
}

class MyAboutDialogTest : public testing::Test {
 protected:
  void SetUp() override { SetDefaultInterfaceColours(); }
  TestFrame m_frame;
  TempDir m_dir;
  ScopedExecutableFolder m_folder{m_dir.str()};
};

TEST_F(MyAboutDialogTest, CreatedAsTheAboutCommandNeedsIt) {
  MyAboutDialog dialog(m_frame.get());
  EXPECT_EQ(dialog.GetTitle(), "About Lumavar Edit");
  EXPECT_EQ(dialog.GetName(), "About");
  EXPECT_EQ(dialog.GetSize(), wxSize(350, 450));
  EXPECT_TRUE(dialog.HasFlag(wxSTAY_ON_TOP));
  EXPECT_FALSE(dialog.HasFlag(wxCAPTION));
  EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
  EXPECT_TRUE(dialog.HasFlag(wxBORDER_NONE));  // nothing for a window manager to frame
}

TEST_F(MyAboutDialogTest, PictureIsCentredAndNoticesKeepTheirOffsets) {
  struct Case {
    int pictureHeight, areaHeight, y0;
  } cases[] = {{200, 450, 125}, {450, 450, 0}, {450, 300, -75}, {453, 450, -1}, {451, 450, 0}};
  g_colourWindowBg = wxColour(255, 255, 0);  // light, so notices below the picture show as ink
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "picture " << c.pictureHeight << " in " << c.areaHeight);
    WritePicture(m_dir, c.pictureHeight);
    MyAboutDialog dialog(m_frame.get());
    wxImage image = RenderDraw(dialog, wxSize(350, c.areaHeight));
    const int shownTop = std::max(c.y0, 0);
    EXPECT_EQ(PictureRowAt(image, shownTop), shownTop - c.y0);
    const int bottomRow = c.areaHeight - 1 - c.y0;
    EXPECT_EQ(PictureRowAt(image, c.areaHeight - 1), bottomRow < c.pictureHeight ? bottomRow : -1);
    ExpectNoticesAt(image, c.y0);
  }
}

TEST_F(MyAboutDialogTest, WindowBackgroundShowsOnlyBesideThePicture) {
  WritePicture(m_dir, 200);
  g_colourWindowBg = wxColour(5, 6, 7);
  MyAboutDialog dialog(m_frame.get());
  wxImage image = RenderDraw(dialog, wxSize(350, 450));
  for (int y : {0, 124, 325, 449})
    EXPECT_EQ(wxColour(image.GetRed(2, y), image.GetGreen(2, y), image.GetBlue(2, y)),
              wxColour(5, 6, 7)) << "row " << y;
  for (int y : {125, 324}) EXPECT_NE(PictureRowAt(image, y), -1) << "row " << y;

  // Notices are dark over the picture.
  int darkest = 255;
  for (int y = 235; y < 250; ++y)
    for (int x = 10; x < 340; ++x) darkest = std::min<int>(darkest, image.GetGreen(x, y));
  EXPECT_LE(darkest, 60);
}

TEST_F(MyAboutDialogTest, MissingPictureGivesALightPanelOfThePictureSize) {
  MyAboutDialog dialog(m_frame.get());  // no img/about.png in the folder
  wxImage image = RenderDraw(dialog, wxSize(350, 500));
  const wxColour bg = g_colourWindowBg;
  EXPECT_EQ(wxColour(image.GetRed(2, 24), image.GetGreen(2, 24), image.GetBlue(2, 24)), bg);
  EXPECT_GT(image.GetGreen(2, 25), 200);  // the panel's top row: y0 = (500 - 450) / 2
  EXPECT_GT(image.GetGreen(2, 474), 200);
  EXPECT_EQ(wxColour(image.GetRed(2, 475), image.GetGreen(2, 475), image.GetBlue(2, 475)), bg);
  ExpectNoticesAt(image, 25);
}

TEST_F(MyAboutDialogTest, UnreadablePictureFallsBackToo) {
  std::filesystem::create_directories(m_dir.path() / "img");
  m_dir.Write("img/about.png", "not a picture");
  MyAboutDialog dialog(m_frame.get());
  wxImage image = RenderDraw(dialog, wxSize(350, 450));
  EXPECT_GT(image.GetGreen(2, 2), 200);
}

// Sends one press to the running modal dialog; if it is still open afterwards, ends it with OK.
int ShowAndPress(MyAboutDialog& dialog, wxEventType type, wxPoint where) {
  dialog.CallAfter([&dialog, type, where] {
    SendMouse(&dialog, type, where);
    if (dialog.IsModal()) dialog.EndModal(wxID_OK);
  });
  return dialog.ShowModal();
}

TEST_F(MyAboutDialogTest, LeftClickAnywhereClosesWithCancel) {
  WritePicture(m_dir, 450);
  for (wxPoint where : {wxPoint(2, 2), wxPoint(40, 115), wxPoint(200, 250), wxPoint(349, 449)}) {
    MyAboutDialog dialog(m_frame.get());
    EXPECT_EQ(ShowAndPress(dialog, wxEVT_LEFT_DOWN, where), wxID_CANCEL) << where.x << "," << where.y;
    EXPECT_FALSE(dialog.IsShown());
  }
}

TEST_F(MyAboutDialogTest, RightAndMiddleClicksDoNotClose) {
  for (wxEventType type : {wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_LEFT_UP, wxEVT_RIGHT_DCLICK}) {
    MyAboutDialog dialog(m_frame.get());
    EXPECT_EQ(ShowAndPress(dialog, type, wxPoint(100, 100)), wxID_OK);
  }
}

}  // namespace
