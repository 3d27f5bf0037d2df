#include <wx/wx.h>
#include "channels/SpectrumPainter.h"

#include <algorithm>
#include <cmath>

#include "channels/DisplayPainting.h"
#include "model/ColorSystem.h"
#include "model/HsvConversion.h"
#include "model/WavelengthToXyz.h"
#include "model/ChannellArray.h"

namespace {
const double kBandStart = 350.0;  // nm at the left edge
const double kBandSpan = 400.0;   // nm across the width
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

void PaintSpectrum(wxDC& dc, const std::vector<double>& wavelengths,
                   const std::vector<double>& values, wxPoint pos, wxSize size,
                   const wxColour& background, EmptySpectrum empty) {
  SavedDrawingTools saved(dc);
  const int x = pos.x, y = pos.y, w = size.x, h = size.y;
  FillBox(dc, background, x, y, w, h);
  const size_t count = std::min(wavelengths.size(), values.size());
  if (w <= 0 || (count == 0 && empty == EmptySpectrum::BackgroundOnly)) return;

  for (int i = 0; i < w; ++i) {
    const float wavelength = static_cast<float>(kBandStart + kBandSpan * i / w);
    float hue = 0, saturation = 0;
    WavelengthHueSaturation(wavelength, hue, saturation);
    float red = 0, green = 0, blue = 0;
    HsvToRgb(hue, saturation, 0.3f, red, green, blue);
    FillBox(dc, ColourFromUnit(red, green, blue), x + i, y + 2, 1, h - 4);
  }

  double maxValue = 0;
  for (size_t i = 0; i < count; ++i) maxValue = std::max(maxValue, values[i]);
  if (count == 0 || !(maxValue > 0) || !std::isfinite(maxValue)) return;

  // One stroke per pixel column, for the column's largest sample: the cost of a paint
  // stays with the width whatever the sample count.
  struct Peak {
    double level = -1;  // below 0: no sample in this column
    double wavelength = 0;
  };
  std::vector<Peak> peaks(static_cast<size_t>(w));
  for (size_t i = 0; i < count; ++i) {
    const double wavelength = wavelengths[i];
    if (!std::isfinite(wavelength) || !std::isfinite(values[i])) continue;
    const double f = std::clamp((wavelength - kBandStart) / kBandSpan, 0.0, 1.0);
    // A negative value draws as 0: a dim stroke over the whole height and no bar.
    const double g = std::clamp(values[i] / maxValue, 0.0, 1.0);
    // A sample at or past the right end shows in the last column, not one beyond it.
    const int column = std::min(PixelCoordinate(x + w * f), x + w - 1) - x;
    Peak& peak = peaks[static_cast<size_t>(column)];
    if (g > peak.level) peak = {g, wavelength};
  }

  for (int column = 0; column < w; ++column) {
    const Peak& peak = peaks[static_cast<size_t>(column)];
    if (peak.level < 0) continue;
    // Two pixels wide where the next column is free, so a sparse spectrum shows; strokes
    // never overlap, since they are half transparent.
    const bool nextFree = column + 1 < w && peaks[static_cast<size_t>(column) + 1].level < 0;
    const int width = nextFree ? 2 : 1;
    const double g = peak.level;
    float hue = 0, saturation = 0;
    WavelengthHueSaturation(peak.wavelength, hue, saturation);
    const int xs = x + column;
    const int ys = PixelCoordinate(y + h * (1 - g));

    // Each stroke as a box: exact pixels, where a line would be smoothed over
    // half-covered end pixels.
    float red = 0, green = 0, blue = 0;
    HsvToRgb(hue, saturation, static_cast<float>(g), red, green, blue);
    FillBox(dc, ColourFromUnit(red, green, blue, 128), xs, y, width, ys - y);
    HsvToRgb(hue, saturation, static_cast<float>(std::min(1.0, g + 0.5)), red, green, blue);
    FillBox(dc, ColourFromUnit(red, green, blue, 128), xs, ys, width,
            PixelCoordinate(y + h) - ys);
  }
}

void DrawSpectrumGraph(const ChannellArray& channel, wxDC& dc, wxPoint origin, wxSize size,
                       const wxColour& background) {
  PaintSpectrum(dc, channel.spectrumWavelengths, channel.spectrumValues, origin, size,
                background, EmptySpectrum::BackgroundOnly);
}
