#include <wx/wx.h>
#include "channels/SpectrumPainter.h"

#include <algorithm>
#include <cstring>

#include "channels/BoxBlend.h"
#include "channels/DisplayPainting.h"
#include "channels/SpectrumColumns.h"
#include "model/ColorSystem.h"
#include "model/HsvConversion.h"
#include "model/WavelengthToXyz.h"
#include "model/ChannellArray.h"

namespace {
const double kBandStart = 350.0;  // nm at the left edge
const double kBandSpan = 400.0;   // nm across the width
const unsigned char kStrokeAlpha = 128;

wxColour BandColour(int column, int width) {
  const float wavelength = static_cast<float>(kBandStart + kBandSpan * column / width);
  float hue = 0, saturation = 0;
  WavelengthHueSaturation(wavelength, hue, saturation);
  float red = 0, green = 0, blue = 0;
  HsvToRgb(hue, saturation, 0.3f, red, green, blue);
  return ColourFromUnit(red, green, blue);
}

// A column's stroke: two boxes of full height, split at the sample's level.
struct Stroke {
  int width = 0;  // 0: the column has no sample
  int split = 0;  // first row of the lower, brighter box
  wxColour upper, lower;
};

Stroke StrokeOf(const std::vector<SpectrumColumns::Peak>& peaks, int column, int y, int h) {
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
  stroke.lower = ColourFromUnit(red, green, blue, kStrokeAlpha);
  return stroke;
}

// Box by box on the DC: for what the DC shows through, a background that is not opaque.
void PaintOnDc(wxDC& dc, const SpectrumColumns& columns, int x, int y, int w, int h,
               const wxColour& background) {
  FillBox(dc, background, x, y, w, h);
  for (int i = 0; i < w; ++i) FillBox(dc, BandColour(i, w), x + i, y + 2, 1, h - 4);
  const std::vector<SpectrumColumns::Peak>& peaks = columns.Peaks();
  for (int column = 0; column < static_cast<int>(peaks.size()); ++column) {
    const Stroke stroke = StrokeOf(peaks, column, y, h);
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

void SetPixel(unsigned char* pixel, const wxColour& colour) {
  pixel[0] = colour.Red();
  pixel[1] = colour.Green();
  pixel[2] = colour.Blue();
}

// The same pixels composed in memory, to be drawn as one bitmap: a paint costs one DC call
// however many columns have strokes. Only the part seen, inside the DC, is composed.
wxBitmap Composed(const SpectrumColumns& columns, const wxRect& seen, int x, int y, int w, int h,
                  const wxColour& background, bool band) {
  const size_t stride = static_cast<size_t>(seen.width) * 3;
  std::vector<unsigned char> backgroundRow(stride), bandRow(stride);
  for (int i = 0; i < seen.width; ++i) {
    SetPixel(&backgroundRow[static_cast<size_t>(i) * 3], background);
    if (band) SetPixel(&bandRow[static_cast<size_t>(i) * 3], BandColour(seen.x - x + i, w));
  }
  wxImage image(seen.width, seen.height, false);
  unsigned char* const pixels = image.GetData();
  const bool bandRows = band && h - 4 > 0;
  for (int row = 0; row < seen.height; ++row) {
    const int at = seen.y + row;
    const bool inBand = bandRows && at >= y + 2 && at < y + h - 2;
    std::memcpy(pixels + stride * static_cast<size_t>(row),
                (inBand ? bandRow : backgroundRow).data(), stride);
  }

  const BoxBlend blend(kStrokeAlpha);
  auto lay = [&](const wxColour& colour, int left, int top, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const wxRect box = wxRect(left, top, width, height).Intersect(seen);
    if (box.IsEmpty()) return;
    const unsigned char red = blend.Source(colour.Red()), green = blend.Source(colour.Green()),
                        blue = blend.Source(colour.Blue());
    for (int row = box.y; row < box.GetBottom() + 1; ++row) {
      unsigned char* pixel = pixels + stride * static_cast<size_t>(row - seen.y) +
                             static_cast<size_t>(box.x - seen.x) * 3;
      for (int i = 0; i < box.width; ++i, pixel += 3) {
        pixel[0] = blend.Over(red, pixel[0]);
        pixel[1] = blend.Over(green, pixel[1]);
        pixel[2] = blend.Over(blue, pixel[2]);
      }
    }
  };
  const std::vector<SpectrumColumns::Peak>& peaks = columns.Peaks();
  const int bottom = PixelCoordinate(y + h);
  for (int column = 0; column < static_cast<int>(peaks.size()); ++column) {
    if (x + column >= seen.GetRight() + 1) break;
    if (x + column + 2 <= seen.x) continue;
    const Stroke stroke = StrokeOf(peaks, column, y, h);
    if (stroke.width == 0) continue;
    lay(stroke.upper, x + column, y, stroke.width, stroke.split - y);
    lay(stroke.lower, x + column, stroke.split, stroke.width, bottom - stroke.split);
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
