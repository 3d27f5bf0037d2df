#include "channels/BoxBlend.h"

#include <wx/dcmemory.h>

#include "channels/DisplayPainting.h"
#include "support/GuiTest.h"

namespace {
using guitest::PixelAt;

// Every byte under every byte, drawn by the DC: a column per pixel below, a row per box
// colour, each colour component running its own way so a swap of channels shows.
TEST(BoxBlend, MatchesTheDcForEveryPairOfBytes) {
  for (int alpha : {128, 1, 100, 254}) {
    SCOPED_TRACE(alpha);
    wxBitmap bitmap(256, 256, 24);
    {
      wxMemoryDC dc(bitmap);
      for (int under = 0; under < 256; ++under)
        FillBox(dc, wxColour(under, 255 - under, (under * 7) % 256), under, 0, 1, 256);
      for (int source = 0; source < 256; ++source)
        FillBox(dc, wxColour((source * 3) % 256, source, 255 - source, alpha), 0, source, 256, 1);
    }
    const wxImage image = bitmap.ConvertToImage();
    const BoxBlend blend(static_cast<unsigned char>(alpha));
    int wrong = 0;
    for (int source = 0; source < 256; ++source)
      for (int under = 0; under < 256; ++under) {
        const wxColour got = PixelAt(image, under, source);
        const wxColour expected(
            blend.Over(blend.Source((source * 3) % 256), under),
            blend.Over(blend.Source(source), 255 - under),
            blend.Over(blend.Source(255 - source), (under * 7) % 256));
        if (got != expected && ++wrong <= 5)
          ADD_FAILURE() << "box " << source << " over " << under << ": "
                        << testing::PrintToString(got) << " drawn, "
                        << testing::PrintToString(expected) << " composed";
      }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
