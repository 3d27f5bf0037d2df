#include "channels/SpectrumPainter.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "model/ChannellArray.h"
#include "support/GuiTest.h"
#include "widgets/ReadableColour.h"

namespace {
using guitest::PixelAt;

// The row display and the dialog's graph share the painter; they differ only in what
// an empty spectrum shows. Whichever way it draws (one composed picture, or boxes on a
// DC that maps or blends), the caller's pen, brush and text colours come back.
TEST(SpectrumPainter, EmptySpectrumAndTheDrawingToolsLeftBehind) {
  const wxColour opaque(20, 30, 40);
  struct Way {
    const char* what;
    wxColour background;
    double scale;
    bool composed;
  } ways[] = {
      {"composed picture", opaque, 1, true},
      {"boxes on a scaled DC", opaque, 2, false},
      {"boxes of a translucent background", wxColour(20, 30, 40, 128), 1, false},
  };
  for (EmptySpectrum empty : {EmptySpectrum::ShowBand, EmptySpectrum::BackgroundOnly})
    for (const Way& way : ways) {
      SCOPED_TRACE(testing::Message() << way.what
                                      << (empty == EmptySpectrum::ShowBand ? ", band" : ""));
      wxBitmap bitmap(240, 80, 24);
      wxMemoryDC dc(bitmap);
      dc.SetUserScale(way.scale, way.scale);
      const wxPen pen(wxColour(1, 2, 3), 3);
      const wxBrush brush(wxColour(4, 5, 6));
      dc.SetPen(pen);
      dc.SetBrush(brush);
      dc.SetTextForeground(wxColour(7, 8, 9));
      dc.SetTextBackground(wxColour(10, 11, 12));
      PaintSpectrum(dc, {}, {}, wxPoint(10, 0), wxSize(100, 40), way.background, empty);
      EXPECT_EQ(dc.GetPen().GetColour(), pen.GetColour());
      EXPECT_EQ(dc.GetPen().GetWidth(), 3);
      EXPECT_EQ(dc.GetBrush().GetColour(), brush.GetColour());
      EXPECT_EQ(dc.GetTextForeground(), wxColour(7, 8, 9));
      EXPECT_EQ(dc.GetTextBackground(), wxColour(10, 11, 12));
      dc.SelectObject(wxNullBitmap);
      if (!way.composed) continue;
      const wxImage image = bitmap.ConvertToImage();
      EXPECT_EQ(PixelAt(image, 10, 0), opaque);
      EXPECT_EQ(PixelAt(image, 60, 1), opaque);
      // 550 nm, halfway: the dimmed band, or nothing.
      if (empty == EmptySpectrum::ShowBand)
        EXPECT_NE(PixelAt(image, 60, 20), opaque);
      else
        EXPECT_EQ(PixelAt(image, 60, 20), opaque);
    }
}

TEST(SpectrumPainter, GraphOfAChannelAtItsOrigin) {
  ChannellArray channel;
  channel.spectrumWavelengths = {550, 300, 800};
  channel.spectrumValues = {1.0, 1.0, 1.0};
  wxBitmap bitmap(140, 60, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    DrawSpectrumGraph(channel, dc, wxPoint(20, 10), wxSize(100, 40), wxColour(50, 50, 50));
  }
  const wxImage image = bitmap.ConvertToImage();
  EXPECT_EQ(PixelAt(image, 19, 30), *wxBLACK);  // nothing left of the origin
  EXPECT_EQ(PixelAt(image, 120, 30), *wxBLACK);
  // Samples outside 350..750 nm stand at the edges; 550 nm in the middle; each a
  // full-height bar at the maximum.
  const wxColour middle = PixelAt(image, 70, 30), left = PixelAt(image, 20, 30);
  const wxColour right = PixelAt(image, 119, 30);
  EXPECT_GT(middle.Green(), PixelAt(image, 69, 30).Green());
  EXPECT_EQ(PixelAt(image, 70, 11), PixelAt(image, 70, 48));  // no dimmer part above
  // Two pixels wide where the next column is free; the last column has no next.
  EXPECT_EQ(PixelAt(image, 21, 30), left);
  EXPECT_GT(left.Red() + left.Green() + left.Blue(),
            PixelAt(image, 22, 30).Red() + PixelAt(image, 22, 30).Green() +
                PixelAt(image, 22, 30).Blue());
  EXPECT_GT(right.Red(), PixelAt(image, 118, 30).Red());
}

// Samples are gathered per pixel column: the column shows its largest, so a dense
// spectrum paints like a sparse one; a lone stroke is two pixels wide to be seen.
// Every sample's bar stands out from the band it is drawn on by at least 3:1, deep blue
// and violet too, at full and at a low level.
TEST(SpectrumPainter, SamplesStandOutFromTheBand) {
  const wxColour background(20, 20, 20);
  const wxSize size(400, 60);
  const auto paint = [&](const std::vector<double>& wavelengths, const std::vector<double>& values) {
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    PaintSpectrum(dc, wavelengths, values, wxPoint(0, 0), size, background,
                  EmptySpectrum::ShowBand);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
  };
  for (double level : {1.0, 0.2}) {
    SCOPED_TRACE(level);
    std::vector<double> wavelengths, values;
    for (double nm = 352; nm < 750; nm += 6) {
      wavelengths.push_back(nm);
      values.push_back(level);
    }
    const wxImage band = paint({}, {});
    const wxImage bars = paint(wavelengths, values);
    const int row = size.y - 3;  // inside the band, in the bar below the sample's level
    int seen = 0;
    for (int x = 1; x < size.x; ++x) {
      // The first column of each stroke, which lies over its own column's band.
      if (PixelAt(bars, x, row) == PixelAt(band, x, row) ||
          PixelAt(bars, x - 1, row) != PixelAt(band, x - 1, row))
        continue;
      ++seen;
      EXPECT_GE(ContrastRatio(PixelAt(bars, x, row), PixelAt(band, x, row)), 3.0)
          << "column " << x;
    }
    EXPECT_GT(seen, 50);
  }
}

TEST(SpectrumPainter, OneStrokePerColumnForItsLargestSample) {
  const wxColour background(50, 50, 50);
  // 100 pixels over 400 nm: 4 nm per column.
  auto paint = [&](const std::vector<double>& nm, const std::vector<double>& values) {
    wxBitmap bitmap(100, 40, 24);
    {
      wxMemoryDC dc(bitmap);
      PaintSpectrum(dc, nm, values, wxPoint(0, 0), wxSize(100, 40), background,
                    EmptySpectrum::BackgroundOnly);
    }
    return bitmap.ConvertToImage();
  };
  // Where the bright part of column x starts (its level), within the band's rows 2..37.
  auto top = [](const wxImage& image, int x) {
    int y = 2;
    while (y < 30 && PixelAt(image, x, y) != PixelAt(image, x, 30)) ++y;
    return y;
  };

  const wxImage lone = paint({550, 650}, {0.5, 1.0});  // columns 50 and 75
  const wxImage band = paint({700}, {1.0});  // the dimmed band where no stroke is
  EXPECT_NE(PixelAt(lone, 50, 30), PixelAt(band, 50, 30));
  EXPECT_EQ(PixelAt(lone, 51, 30), PixelAt(lone, 50, 30));  // two pixels wide
  EXPECT_EQ(PixelAt(lone, 52, 30), PixelAt(band, 52, 30));  // and no more
  EXPECT_EQ(top(lone, 50), 20);  // half height

  // Many samples in column 50 (550..553.9 nm): the largest wins, whatever the order.
  std::vector<double> nm, values;
  for (int i = 0; i < 1000; ++i) {
    nm.push_back(550.0 + 3.9 * i / 1000);
    values.push_back(i == 377 ? 1.0 : 0.25);
  }
  nm.push_back(650);
  values.push_back(1.0);
  const wxImage dense = paint(nm, values);
  EXPECT_EQ(top(dense, 50), 2);
  EXPECT_EQ(PixelAt(dense, 51, 30), PixelAt(dense, 50, 30));

  // Neighbouring columns with samples of their own each keep one pixel: no overlap.
  const wxImage pair = paint({550, 554, 650}, {1.0, 0.5, 1.0});
  EXPECT_EQ(top(pair, 50), 2);
  EXPECT_EQ(top(pair, 51), 20);
}

// Pictures of the painter as it stood when each stroke was its own pair of boxes on the
// DC, kept as checksums of the pixels: a faster painter must draw the same bytes. Taken
// again, from both the box-by-box and the composed path alike, when the bars of dark hues
// were lifted to stand out from their band.
TEST(SpectrumPainter, PicturesStayPixelForPixel) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> denseNm, denseValues, wideNm, wideValues;
  for (int i = 0; i < 20000; ++i) {
    denseNm.push_back(340.0 + 420.0 * i / 20000);
    denseValues.push_back(1.0 + std::sin(i / 300.0) + (i % 7 == 0 ? -1.5 : 0.0));
  }
  for (int i = 0; i <= 400; ++i) {  // whole nanometres: many on column edges
    wideNm.push_back(350.0 + i);
    wideValues.push_back((i * 37) % 101 / 100.0);
  }
  const wxColour input(40, 45, 50), clear(0, 0, 0, 0);
  struct Case {
    const char* what;
    std::vector<double> nm, values;
    wxPoint pos;
    wxSize size;
    wxColour background;
    EmptySpectrum empty;
    uint64_t checksum;
  } cases[] = {
      {"sparse", {400, 550, 700}, {0.3, 1.0, 0.6}, {7, 3}, {512, 100}, input,
       EmptySpectrum::BackgroundOnly, 15035644009703531459u},
      {"dense", denseNm, denseValues, {7, 3}, {512, 100}, input, EmptySpectrum::BackgroundOnly,
       5646835619614034433u},
      {"whole nanometres", wideNm, wideValues, {10, 5}, {320, 45}, input,
       EmptySpectrum::BackgroundOnly, 6026687212173588804u},
      {"negative values", {450, 500, 600, 610}, {-1, 0.5, 1, -0.2}, {7, 3}, {512, 100}, input,
       EmptySpectrum::BackgroundOnly, 6509905364338532551u},
      {"NaN and infinity", {nan, 500, 600, 650, inf, 520}, {1, nan, 0.7, 1, 1, -inf}, {7, 3},
       {512, 100}, input, EmptySpectrum::BackgroundOnly, 234486675243556371u},
      {"out of band", {300, 349.9, 750, 900, 351}, {0.4, 1, 0.8, 0.2, 0.6}, {7, 3}, {512, 100},
       input, EmptySpectrum::BackgroundOnly, 1613769387616546471u},
      {"single sample", {550}, {2.0}, {7, 3}, {512, 100}, input, EmptySpectrum::BackgroundOnly,
       16051813860274251979u},
      {"all at or below 0", {450, 550}, {0, -1}, {7, 3}, {512, 100}, input,
       EmptySpectrum::BackgroundOnly, 8648403147786548435u},
      {"empty with band", {}, {}, {7, 3}, {512, 100}, input, EmptySpectrum::ShowBand,
       8648403147786548435u},
      {"empty, background only", {}, {}, {7, 3}, {512, 100}, input, EmptySpectrum::BackgroundOnly,
       12392335215268566099u},
      {"transparent background", {400, 550, 551, 700}, {0.3, 1.0, 0.9, 0.6}, {7, 3}, {320, 45},
       clear, EmptySpectrum::ShowBand, 2606496281514867487u},
      {"half transparent background", {400, 550, 700}, {0.3, 1.0, 0.6}, {7, 3}, {320, 45},
       wxColour(200, 100, 0, 100), EmptySpectrum::ShowBand, 18398510522279229479u},
      {"partly off the bitmap", denseNm, denseValues, {-60, -20}, {600, 90}, input,
       EmptySpectrum::BackgroundOnly, 7025936117347311729u},
      {"narrow", {400, 550, 700}, {0.3, 1.0, 0.6}, {3, 3}, {3, 5}, input,
       EmptySpectrum::BackgroundOnly, 16765766024306297105u},
  };
  for (const Case& c : cases) {
    wxBitmap bitmap(530, 110, 24);
    {
      wxMemoryDC dc(bitmap);
      // Something other than black under a background that lets it through.
      dc.SetBackground(wxBrush(wxColour(90, 10, 200)));
      dc.Clear();
      PaintSpectrum(dc, c.nm, c.values, c.pos, c.size, c.background, c.empty);
    }
    const wxImage image = bitmap.ConvertToImage();
    uint64_t checksum = 1469598103934665603ull;  // FNV-1a
    const unsigned char* data = image.GetData();
    for (size_t i = 0; i < size_t(image.GetWidth()) * image.GetHeight() * 3; ++i)
      checksum = (checksum ^ data[i]) * 1099511628211ull;
    EXPECT_EQ(checksum, c.checksum) << c.what;
  }
}

// A kept plot draws its picture again without looking at the samples; each thing the
// picture depends on has to make it compose anew, or the plot shows what it showed before.
TEST(SpectrumPainter, AKeptPlotPaintsWhatAFreshOneWould) {
  struct State {
    std::vector<double> nm = {400, 550, 551, 700}, values = {0.3, 1.0, 0.5, 0.6};
    wxPoint pos{5, 5};
    wxSize size{100, 40}, bitmap{120, 60};
    wxColour background{40, 45, 50};
    EmptySpectrum empty = EmptySpectrum::BackgroundOnly;
  } state;
  auto paint = [&](SpectrumPlot* plot) {
    wxBitmap bitmap(state.bitmap.x, state.bitmap.y, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(wxBrush(wxColour(90, 10, 200)));
      dc.Clear();
      if (plot)
        PaintSpectrum(dc, *plot, state.nm, state.values, state.pos, state.size, state.background,
                      state.empty);
      else
        PaintSpectrum(dc, state.nm, state.values, state.pos, state.size, state.background,
                      state.empty);
    }
    return bitmap.ConvertToImage();
  };
  auto same = [](const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + size_t(a.GetWidth()) * a.GetHeight() * 3,
                      b.GetData());
  };

  SpectrumPlot plot;
  wxImage before = paint(&plot);
  ASSERT_TRUE(same(before, paint(nullptr)));
  EXPECT_TRUE(same(paint(&plot), before));  // a plain repaint

  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"background", [&] { state.background = wxColour(10, 60, 10); }},
      {"position", [&] { state.pos = wxPoint(8, 5); }},
      {"height", [&] { state.size = wxSize(100, 30); }},
      {"width", [&] { state.size = wxSize(90, 30); }},
      {"the DC's size", [&] { state.bitmap = wxSize(60, 60); }},
      {"values in place", [&] {
         state.values[0] = 1.0;
         plot.Forget();
       }},
      {"no samples", [&] {
         state.nm.clear();
         state.values.clear();
       }},
      {"the band shown without samples", [&] { state.empty = EmptySpectrum::ShowBand; }},
      {"samples again", [&] {
         state.nm = {450};
         state.values = {1};
       }},
      {"a background drawn through", [&] { state.background = wxColour(0, 0, 0, 0); }},
      {"an opaque one again", [&] { state.background = wxColour(40, 45, 50); }},
  };
  for (const Step& step : steps) {
    step.change();
    const wxImage kept = paint(&plot);
    EXPECT_TRUE(same(kept, paint(nullptr))) << step.what;
    EXPECT_FALSE(same(kept, before)) << step.what << ": the change shows";
    before = kept;
  }
}

}  // namespace
