#include <wx/wx.h>
#include "channels/SpectrumPainter.h"

#include <algorithm>
#include <iterator>

#include "channels/BoxBlend.h"
#include "channels/DisplayPainting.h"
#include "channels/SpectrumColumns.h"
#include "model/ColorSystem.h"
#include "model/HsvConversion.h"
#include "model/WavelengthToXyz.h"
#include "model/ChannellArray.h"
#include "widgets/ReadableColour.h"

namespace {
const double kBandStart = SpectrumColumns::kBandStart;
const double kBandSpan = SpectrumColumns::kBandSpan;
const unsigned char kStrokeAlpha = 128;

wxColour BandColour(int column, int width) {
  const float wavelength = static_cast<float>(kBandStart + kBandSpan * column / width);
  float hue = 0, saturation = 0;
  WavelengthHueSaturation(wavelength, hue, saturation);
  float red = 0, green = 0, blue = 0;
  HsvToRgb(hue, saturation, 0.3f, red, green, blue);
  return ColourFromUnit(red, green, blue);
}

// The sample's box as the band shows it: lifted towards white until it stands out from
// the band by 3:1, for hues such as deep blue whose full colour is hardly lighter than
// their own band.
wxColour StandingOut(const wxColour& box, const wxColour& band) {
  static const BoxBlend blend(kStrokeAlpha);
  const auto laid = [&](const wxColour& c) {
    return wxColour(blend.Over(blend.Source(c.Red()), band.Red()),
                    blend.Over(blend.Source(c.Green()), band.Green()),
                    blend.Over(blend.Source(c.Blue()), band.Blue()));
  };
  constexpr int kSteps = 32;
  wxColour lifted = box;
  for (int step = 1; step <= kSteps && ContrastRatio(laid(lifted), band) < 3.0; ++step) {
    const auto towardsWhite = [&](unsigned char c) {
      return static_cast<unsigned char>(c + (255 - c) * step / kSteps);
    };
    lifted = wxColour(towardsWhite(box.Red()), towardsWhite(box.Green()),
                      towardsWhite(box.Blue()), box.Alpha());
  }
  return lifted;
}

// A column's stroke: two boxes of full height, split at the sample's level.
struct Stroke {
  int width = 0;  // 0: the column has no sample
  int split = 0;  // first row of the lower, brighter box
  wxColour upper, lower;
};

Stroke StrokeOf(const std::vector<SpectrumColumns::Peak>& peaks, int column, int y, int h,
                int w) {
  const size_t at = static_cast<size_t>(column);
  const SpectrumColumns::Peak& peak = peaks[at];
  Stroke stroke;
  if (peak.level < 0) return stroke;
  // Two pixels wide where the next column is free, so a sparse spectrum shows; strokes
  // never overlap, since they are half transparent.
  const bool nextFree = at + 1 < peaks.size() && peaks[at + 1].level < 0;
  stroke.width = nextFree ? 2 : 1;
  const double g = peak.level;
  float hue = 0, saturation = 0;
  WavelengthHueSaturation(peak.wavelength, hue, saturation);
  stroke.split = PixelCoordinate(y + h * (1 - g));
  float red = 0, green = 0, blue = 0;
  HsvToRgb(hue, saturation, static_cast<float>(g), red, green, blue);
  stroke.upper = ColourFromUnit(red, green, blue, kStrokeAlpha);
  HsvToRgb(hue, saturation, static_cast<float>(std::min(1.0, g + 0.5)), red, green, blue);
  stroke.lower = StandingOut(ColourFromUnit(red, green, blue, kStrokeAlpha), BandColour(column, w));
  return stroke;
}

// Box by box on the DC: for what the DC shows through, a background that is not opaque.
void PaintOnDc(wxDC& dc, const SpectrumColumns& columns, int x, int y, int w, int h,
               const wxColour& background) {
  FillBox(dc, background, x, y, w, h);
  for (int i = 0; i < w; ++i) FillBox(dc, BandColour(i, w), x + i, y + 2, 1, h - 4);
  const std::vector<SpectrumColumns::Peak>& peaks = columns.Peaks();
  for (int column = 0; column < static_cast<int>(peaks.size()); ++column) {
    const Stroke stroke = StrokeOf(peaks, column, y, h, w);
    if (stroke.width == 0) continue;
    // Each stroke as a box: exact pixels, where a line would be smoothed over
    // half-covered end pixels.
    FillBox(dc, stroke.upper, x + column, y, stroke.width, stroke.split - y);
    FillBox(dc, stroke.lower, x + column, stroke.split, stroke.width,
            PixelCoordinate(y + h) - stroke.split);
  }
}

// Whether the DC draws a bitmap pixel for pixel where it says.
bool PlainDeviceMapping(const wxDC& dc) {
  double sx = 0, sy = 0, lx = 0, ly = 0;
  dc.GetUserScale(&sx, &sy);
  dc.GetLogicalScale(&lx, &ly);
  return sx == 1 && sy == 1 && lx == 1 && ly == 1 && dc.GetDeviceOrigin() == wxPoint(0, 0) &&
         dc.GetLogicalOrigin() == wxPoint(0, 0) && dc.GetContentScaleFactor() == 1;
}

struct Rgb {
  unsigned char red = 0, green = 0, blue = 0;
  static Rgb Of(const wxColour& colour) { return {colour.Red(), colour.Green(), colour.Blue()}; }
};

// The same pixels composed in memory, to be drawn as one bitmap: a paint costs one DC call
// however many columns have strokes. Only the part seen, inside the DC, is composed, a
// pixel column at a time: it holds at most two colours under a stroke's two.
wxBitmap Composed(const SpectrumColumns& columns, const wxRect& seen, int x, int y, int w, int h,
                  const wxColour& background, bool band) {
  const std::vector<SpectrumColumns::Peak>& peaks = columns.Peaks();
  auto strokeOf = [&](int column) {
    return column >= 0 && column < static_cast<int>(peaks.size()) ? StrokeOf(peaks, column, y, h, w)
                                                                  : Stroke{};
  };
  const int bottom = PixelCoordinate(y + h);
  const bool bandRows = band && h - 4 > 0;
  const BoxBlend blend(kStrokeAlpha);
  auto laid = [&](const wxColour& box, const Rgb& under) {
    return Rgb{blend.Over(blend.Source(box.Red()), under.red),
               blend.Over(blend.Source(box.Green()), under.green),
               blend.Over(blend.Source(box.Blue()), under.blue)};
  };

  wxImage image(seen.width, seen.height, false);
  unsigned char* const pixels = image.GetData();
  const size_t stride = static_cast<size_t>(seen.width) * 3;
  Stroke previous = strokeOf(seen.x - x - 1);
  for (int i = 0; i < seen.width; ++i) {
    const int column = seen.x - x + i;
    const Stroke own = strokeOf(column);
    // Strokes never overlap: a pixel shows its column's own or the second of the one before.
    const Stroke over = own.width > 0 ? own : previous;
    const bool stroked = own.width > 0 || previous.width == 2;
    previous = own;
    const Rgb under[2] = {Rgb::Of(background), band ? Rgb::Of(BandColour(column, w)) : Rgb{}};
    Rgb upper[2], lower[2];
    if (stroked)
      for (int k = 0; k < 2; ++k) {
        upper[k] = laid(over.upper, under[k]);
        lower[k] = laid(over.lower, under[k]);
      }
    // Runs of rows of one colour, between the band's edges and the stroke's.
    int cuts[] = {y, y + 2, y + h - 2, stroked ? over.split : y, bottom, seen.GetBottom() + 1};
    std::sort(std::begin(cuts), std::end(cuts));
    unsigned char* pixel = pixels + static_cast<size_t>(i) * 3;
    int at = seen.y;
    for (int end : cuts) {
      if (end <= at) continue;
      end = std::min(end, seen.GetBottom() + 1);
      const int base = bandRows && at >= y + 2 && at < y + h - 2 ? 1 : 0;
      const Rgb* colour = &under[base];
      if (stroked && at >= y && at < bottom) colour = at < over.split ? &upper[base] : &lower[base];
      for (; at < end; ++at, pixel += stride) {
        pixel[0] = colour->red;
        pixel[1] = colour->green;
        pixel[2] = colour->blue;
      }
    }
  }
  return wxBitmap(image);
}
}  // namespace

void WavelengthHueSaturation(double wavelength, float& hue, float& saturation) {
  double x = 0, y = 0, z = 0;
  WavelengthToXyz(static_cast<float>(wavelength), x, y, z);
  double red = 0, green = 0, blue = 0;
  XyzToRgb(g_rec709ColorSystem, x, y, z, red, green, blue);
  // Colours outside the gamut are lifted until no component is negative.
  const double lowest = std::min({0.0, red, green, blue});
  red -= lowest;
  green -= lowest;
  blue -= lowest;
  float value = 0;
  RgbToHsv(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), hue,
           saturation, value);
}

void PaintSpectrum(wxDC& dc, SpectrumPlot& plot, const std::vector<double>& wavelengths,
                   const std::vector<double>& values, wxPoint pos, wxSize size,
                   const wxColour& background, EmptySpectrum empty) {
  SavedDrawingTools saved(dc);
  const int x = pos.x, y = pos.y, w = size.x, h = size.y;
  const bool gathered = plot.columns.Follow(wavelengths, values, x, w);
  const bool band = w > 0 && (plot.columns.HasSamples() || empty == EmptySpectrum::ShowBand);
  if (!background.IsOk() || background.Alpha() != wxALPHA_OPAQUE || !PlainDeviceMapping(dc)) {
    plot.picture = wxNullBitmap;
    if (band)
      PaintOnDc(dc, plot.columns, x, y, w, h, background);
    else
      FillBox(dc, background, x, y, w, h);
    return;
  }
  const wxRect area(x, y, w, h);
  const wxRect seen = area.Intersect(wxRect(dc.GetSize()));
  if (seen.IsEmpty()) return;
  if (gathered || !plot.picture.IsOk() || plot.pictureRect != seen || plot.plotRect != area ||
      plot.pictureBackground != background || plot.pictureBand != band) {
    plot.picture = Composed(plot.columns, seen, x, y, w, h, background, band);
    plot.pictureRect = seen;
    plot.plotRect = area;
    plot.pictureBackground = background;
    plot.pictureBand = band;
  }
  dc.DrawBitmap(plot.picture, seen.x, seen.y, false);
}

void PaintSpectrum(wxDC& dc, const std::vector<double>& wavelengths,
                   const std::vector<double>& values, wxPoint pos, wxSize size,
                   const wxColour& background, EmptySpectrum empty) {
  SpectrumPlot plot;
  PaintSpectrum(dc, plot, wavelengths, values, pos, size, background, empty);
}

void DrawSpectrumGraph(const ChannellArray& channel, SpectrumPlot& plot, wxDC& dc,
                       wxPoint origin, wxSize size, const wxColour& background) {
  PaintSpectrum(dc, plot, channel.spectrumWavelengths, channel.spectrumValues, origin, size,
                background, EmptySpectrum::BackgroundOnly);
}

void DrawSpectrumGraph(const ChannellArray& channel, wxDC& dc, wxPoint origin, wxSize size,
                       const wxColour& background) {
  SpectrumPlot plot;
  DrawSpectrumGraph(channel, plot, dc, origin, size, background);
}
