/*
 * Tests the element strip MyElmentCanvas in two ways. Its static tab drawers paint into 25 x 35
 * memory bitmaps over a distinct background colour, sampled pixel by pixel. A live strip in a
 * frame is also driven with the real pointer, clicks and the wheel. Image tabs split their body
 * into bands for the background, environment and reflection roles, lit when hovered, while preview
 * and location tabs have fixed colours. Skin images are freed around each test, so icons only
 * appear where a test loads them.
 */
#include "support/GuiTest.h"

#include <algorithm>

#include <wx/uiaction.h>

#include "settings/Settings.h"
#include "browser/BrowseDialogFixture.h"
#include "browser/MyElmentCanvas.h"
#include "widgets/SkinImages.h"

namespace {

using namespace guitest;
using namespace browsetest;

// A colour no tab uses, so any pixel a drawer leaves unpainted shows as this.
const wxColour kStripBg(1, 2, 3);
const wxColour kBg(154, 114, 74), kBgHover(177, 127, 78);
const wxColour kEnv(100, 126, 106), kEnvHover(110, 142, 118);
const wxColour kRef(105, 103, 130), kRefHover(116, 114, 148);
const wxColour kHeader(10, 10, 10);

enum Kind { kPreview, kGeo, kImage };

// One 25 x 35 tab at (0, 0) on the strip's background.
wxImage Tab(Kind kind, int b, int e, int r, int map, int hovered) {
  wxBitmap bitmap(25, 35, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kStripBg));
    dc.Clear();
    // The drawers are called without an object, so all three are static members with one
    // signature.
    auto draw = kind == kPreview ? &MyElmentCanvas::DrawPreviewTab
                : kind == kGeo   ? &MyElmentCanvas::DrawGeoTab
                                 : &MyElmentCanvas::DrawImageTab;
    draw(dc, 0, 0, 25, 35, b, e, r, map, hovered);
  }
  return bitmap.ConvertToImage();
}

// The brightest channel in the header band's label area.
int LabelBrightness(const wxImage& tab) {
  // Rows 0 to 9 and x 2 to 22: the header band less a 2-pixel margin on each side.
  int most = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 2; x < 23; ++x)
      most = std::max({most, int(tab.GetRed(x, y)), int(tab.GetGreen(x, y)), int(tab.GetBlue(x, y))});
  return most;
}

class ElementStripTest : public testing::Test {
 protected:
  void SetUp() override { FreeSkinImages(); }
  void TearDown() override { FreeSkinImages(); }
};

TEST_F(ElementStripTest, ImageTabBodiesShowTheImageRoles) {
  struct Case {
    int b, e, r, hovered;
    wxColour left, middle, right;  // at x 5, 13 and 20
    bool label;
  };
  // A flag of 1 gives a role; b = 2 alone draws neither body nor label, while e = 2 beside b = 1
  // still draws the label but no body.
  const Case cases[] = {
      {1, 0, 0, 0, kBg, kBg, kBg, true},
      {1, 0, 1, 0, kBg, kRef, kRef, true},
      {1, 1, 0, 0, kBg, kEnv, kEnv, true},
      {1, 1, 1, 0, kBg, kEnv, kRef, true},
      {1, 1, 1, 1, kBgHover, kEnvHover, kRef, true},  // the reflection band stays unlit
      {0, 1, 0, 0, kEnv, kEnv, kEnv, true},
      {0, 1, 1, 1, kEnvHover, kRefHover, kRefHover, true},
      {0, 0, 1, 0, kRef, kRef, kRef, true},
      {1, 0, 0, 1, kBgHover, kBgHover, kBgHover, true},
      {0, 0, 0, 0, kStripBg, kStripBg, kStripBg, false},
      {2, 0, 0, 0, kStripBg, kStripBg, kStripBg, false},  // no role, no body, no "B "
      {1, 2, 0, 0, kStripBg, kStripBg, kStripBg, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.b << c.e << c.r << " hovered " << c.hovered);
    const wxImage tab = Tab(kImage, c.b, c.e, c.r, 1, c.hovered);
    EXPECT_EQ(c.left, PixelAt(tab, 5, 25));
    EXPECT_EQ(c.middle, PixelAt(tab, 13, 25));
    EXPECT_EQ(c.right, PixelAt(tab, 20, 25));
    // The header band keeps the same dark colour whatever the flags or hover.
    EXPECT_EQ(kHeader, PixelAt(tab, 0, 8));
    EXPECT_EQ(c.label, LabelBrightness(tab) > 100);
  }
  // Three bands on a 25-pixel cell: background to x + 9, environment to x + 17.
  const wxImage three = Tab(kImage, 1, 1, 1, 1, 0);
  EXPECT_EQ(kBg, PixelAt(three, 8, 25));
  EXPECT_EQ(kEnv, PixelAt(three, 9, 25));
  EXPECT_EQ(kEnv, PixelAt(three, 16, 25));
  EXPECT_EQ(kRef, PixelAt(three, 17, 25));
  // Hovered labels are white, others light grey.
  EXPECT_GT(LabelBrightness(Tab(kImage, 1, 0, 0, 1, 1)), LabelBrightness(Tab(kImage, 1, 0, 0, 1, 0)));
}

TEST_F(ElementStripTest, PreviewAndLocationTabsHaveTheirOwnColours) {
  struct Case {
    Kind kind;
    int hovered;
    wxColour body;
  };
  for (const Case& c : {Case{kPreview, 0, {103, 118, 130}}, Case{kPreview, 1, {114, 133, 148}},
                        Case{kGeo, 0, {89, 137, 85}}, Case{kGeo, 1, {97, 161, 92}}}) {
    // The flags and the map given are ignored.
    const wxImage tab = Tab(c.kind, 1, 1, 1, 3, c.hovered);
    EXPECT_EQ(c.body, PixelAt(tab, 5, 30)) << c.kind << " " << c.hovered;
    EXPECT_EQ(c.body, PixelAt(tab, 20, 12));
    EXPECT_EQ(kHeader, PixelAt(tab, 0, 8));
    EXPECT_GT(LabelBrightness(tab), 100);
  }
}

TEST_F(ElementStripTest, ImageTabIconFollowsTheProjection) {
  LoadSkinImages(wxString::FromUTF8(SourceDir()));
  // The icon's 16 x 16 square at (4, 12), compared between maps.
  auto icon = [](int map) { return Tab(kImage, 1, 0, 0, map, 0).GetSubImage(wxRect(4, 12, 16, 16)); };
  auto same = [](const wxImage& a, const wxImage& b) {
    return std::equal(a.GetData(), a.GetData() + 16 * 16 * 3, b.GetData());
  };
  const wxImage sphere = icon(1);
  // Maps 0 and -3 draw the same icon as map 1, while 2, 3 and 4 each draw a different one.
  EXPECT_TRUE(same(sphere, icon(0)));
  EXPECT_TRUE(same(sphere, icon(-3)));
  EXPECT_FALSE(same(sphere, icon(2)));
  EXPECT_FALSE(same(icon(2), icon(3)));
  EXPECT_FALSE(same(icon(3), icon(4)));
  // Map 5 draws no icon, leaving the plain background body.
  const wxImage none = icon(5);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(kBg, PixelAt(none, x, y)) << x << "," << y;
  EXPECT_FALSE(same(sphere, none));
}

class ElementStripWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    FreeSkinImages();
    SetDefaultInterfaceColours();
    // Parks the real pointer at a screen point away from the strip.
    wxUIActionSimulator().MouseMove(1500, 1100);
    strip = new MyElmentCanvas(frame.get(), 306, wxPoint(20, 20), wxSize(350, 55), wxBORDER_NONE);
    strip->SetBackgroundColour(kStripBg);
    // Cells 0 to 2 are a preview tab, a location tab and an image tab with background and
    // environment roles.
    strip->AddElement(0, 0, 0, 0, 0, 0);
    strip->AddElement(1, 0, 0, 0, 0, 0);
    strip->AddElement(2, 1, 1, 0, 0, 0);
    PumpEvents();
  }
  void MoveTo(wxPoint client) {
    wxUIActionSimulator().MouseMove(strip->ClientToScreen(client));
    PumpEvents();
  }
  TestFrame frame{wxSize(500, 200), wxColour(60, 60, 60)};
  MyElmentCanvas* strip = nullptr;
};

TEST_F(ElementStripWindowTest, PointerHoversCellsAndAPressReportsOnlyOverACell) {
  EventRecorder recorder(frame.get(), wxEVT_BUTTON);
  MoveTo(wxPoint(30, 20));
  ASSERT_TRUE(WaitUntil([&] { return strip->m_hover == 1; }));
  // Cells start every 28 pixels, 25 drawn plus a 3-pixel gap, so x 27 is still cell 0; x 30 is
  // cell 1, x 60 is cell 2 (56 to 83) and x 90 is none.
  MoveTo(wxPoint(27, 50));  // the gap right of a cell, and the whole height, are the cell's
  ASSERT_TRUE(WaitUntil([&] { return strip->m_hover == 0; }));
  MoveTo(wxPoint(90, 20));  // right of the last cell
  ASSERT_TRUE(WaitUntil([&] { return strip->m_hover == -1; }));
  // A click off every cell reports nothing; only the click on cell 2 below does, with the strip's
  // id 306.
  wxUIActionSimulator().MouseClick();
  MoveTo(wxPoint(60, 20));
  ASSERT_TRUE(WaitUntil([&] { return strip->m_hover == 2; }));
  wxUIActionSimulator().MouseClick();
  ASSERT_TRUE(WaitUntil([&] { return recorder.count() > 0; }));
  ASSERT_EQ(1u, recorder.count());
  EXPECT_EQ(306, recorder.entries[0].id);
  EXPECT_EQ(2, strip->m_hover);

  // Painted: the hovered image tab lit, the others not.
  const wxImage shot = GrabWindow(strip);
  EXPECT_EQ(wxColour(103, 118, 130), PixelAt(shot, 5, 25));
  EXPECT_EQ(wxColour(89, 137, 85), PixelAt(shot, 28 + 5, 25));
  EXPECT_EQ(kBgHover, PixelAt(shot, 56 + 5, 25));
  // x 26 is the gap after cell 0, and x 100 lies past the last cell.
  EXPECT_EQ(kStripBg, PixelAt(shot, 26, 25));
  EXPECT_EQ(kStripBg, PixelAt(shot, 100, 25));
  EXPECT_EQ(wxSize(350, 55), strip->GetVirtualSize());  // 90 x 38, but never below the client

  MoveTo(wxPoint(60, 150));  // out of the strip
  EXPECT_TRUE(WaitUntil([&] { return strip->m_hover == -1; }));
  // Leaving the strip clears the hover, and the image tab is repainted unlit.
  EXPECT_EQ(kBg, PixelAt(GrabWindow(strip), 56 + 5, 25));
}

TEST_F(ElementStripWindowTest, ManyElementsScrollWithTheWheel) {
  // 33 elements in all, far wider than the 350-pixel client.
  for (int i = 0; i < 30; ++i) strip->AddElement(2, 1, 0, 1, 0, i);
  GrabWindow(strip);
  EXPECT_EQ(30 * 33, strip->GetVirtualSize().x);
  SendMouse(strip, wxEVT_MOUSEWHEEL, wxPoint(10, 10), 0, false, -120);
  int x = 0, y = 0;
  strip->GetViewStart(&x, &y);
  // One notch down moves the view start to 10, which the pixels below show as a shift of 100
  // pixels.
  EXPECT_EQ(10, x);
  // The cell under a point counts in the scrolled strip.
  SendMouse(strip, wxEVT_MOTION, wxPoint(5, 10));
  // Client x 5 is strip x 105, inside cell 3 (84 to 111).
  EXPECT_EQ(100 / 28, strip->m_hover);
  // Painted scrolled too: the hovered cell 3 ends at client x 8, cell 4 starts at 12.
  const wxImage shot = GrabWindow(strip);
  EXPECT_EQ(kEnvHover, PixelAt(shot, 2, 25));
  EXPECT_EQ(kStripBg, PixelAt(shot, 10, 25));
  EXPECT_EQ(kEnv, PixelAt(shot, 12 + 5, 25));
  EXPECT_EQ(kStripBg, PixelAt(shot, 12 + 26, 25));
}

}  // namespace
