#include "MeasurePageFixture.h"


#include "channels/MeasurePageLayout.h"

namespace {

using namespace guitest;

class PaintTest : public MeasurePageTest {
 protected:
  void AddChannels(int count, int type = 1) {
    for (int i = 0; i < count; ++i) {
      auto channel = std::make_unique<ChannellArray>();
      channel->type = type;
      Light().channels.push_back(std::move(channel));
    }
  }

  wxImage RenderPage(int height) {
    wxBitmap bitmap(500, height, 24);
    {
      wxMemoryDC dc(bitmap);
      m_page->Render(dc);
    }
    return bitmap.ConvertToImage();
  }

  // Whether any pixel of a rectangle differs from a colour: where text was drawn.
  static bool HasInk(const wxImage& image, wxRect rect, const wxColour& background) {
    for (int y = rect.y; y < rect.GetBottom(); ++y)
      for (int x = rect.x; x < rect.GetRight(); ++x)
        if (PixelAt(image, x, y) != background) return true;
    return false;
  }
};

TEST_F(PaintTest, EmptyFixturePaintsHeaderBarsAndAddChannelBarAt95) {
  const wxImage page = RenderPage(200);
  const wxColour block = g_colourElement1Bg, back = g_colourWindowBg;
  struct Case {
    int y;
    wxColour colour;
  } cases[] = {{35, block}, {71, back},  {80, block}, {92, back},
               {104, block}, {115, back}, {150, back}};
  for (const Case& c : cases) EXPECT_EQ(PixelAt(page, 240, c.y), c.colour) << c.y;
  EXPECT_EQ(PixelAt(page, 490, 35), back);  // blocks are 485 wide
  EXPECT_EQ(PixelAt(page, 0, 0), back);     // rounded corner
  // Virtual sizes are reported no smaller than the client area.
  m_page->SetSize(520, 100);
  RenderPage(200);
  EXPECT_EQ(m_page->GetVirtualSize().y, 117);

  // Labels: "Comment" and the others in the header, the bar texts.
  for (int y : {2, 19, 36, 53, 74, 97})
    EXPECT_TRUE(HasInk(page, wxRect(20, y, 40, 12), block)) << y;
  EXPECT_FALSE(HasInk(page, wxRect(450, 2, 30, 12), block));
}

TEST_F(PaintTest, ThreeChannelsPutTheAddChannelBarAt662) {
  AddChannels(3);
  m_page->SetSize(520, 300);
  const wxImage page = RenderPage(700);
  const wxColour block = g_colourElement1Bg, back = g_colourWindowBg;
  struct Case {
    int y;
    wxColour colour;
  } cases[] = {{96, block},  {280, block}, {281, back},  {283, back}, {284, block},
               {658, block}, {659, back},  {662, block}, {675, block}, {681, back}};
  for (const Case& c : cases) EXPECT_EQ(PixelAt(page, 460, c.y), c.colour) << c.y;
  EXPECT_EQ(m_page->GetVirtualSize().y, 684);
  EXPECT_TRUE(HasInk(page, wxRect(20, 664, 40, 12), block));  // "Add Channel"
}

TEST_F(PaintTest, PaintsTheScrolledPartOfAPageTallerThanAnySurface) {
  // 200 channels, no rows: painting reads the fixture, and the page is far higher than
  // the largest bitmap the window system makes.
  AddChannels(200, 3);
  m_page->SetSize(520, 300);
  RenderPage(10);  // sets the scrollable size as a paint does
  const int height = m_page->GetVirtualSize().y;
  ASSERT_EQ(height, MeasureVirtualHeight(200));
  m_page->Scroll(0, height / 10);  // to the end
  m_page->Refresh();
  PumpEvents();
  const wxPoint view = m_page->CalcUnscrolledPosition(wxPoint(0, 0));
  ASSERT_GT(view.y, 32767);
  const wxImage shot = GrabWindow(m_page);
  // Page y of the Add Channel bar's middle and of the gap above it, in window rows.
  const int bar = ChannelBlockTop(200) + 9 - view.y;
  EXPECT_EQ(PixelAt(shot, 460, bar), g_colourElement1Bg);
  EXPECT_EQ(PixelAt(shot, 460, bar - 11), g_colourWindowBg);
  EXPECT_EQ(PixelAt(shot, 460, bar - 20), g_colourElement1Bg);
}

}  // namespace
