#include "channels/SpectrumColumns.h"

#include <algorithm>
#include <cmath>

namespace {
const double kBandStart = 350.0;  // nm at the left edge
const double kBandSpan = 400.0;   // nm across the width
const double kCoordinateLimit = 100000.0;  // as far as a DC coordinate goes
}  // namespace

void SpectrumColumns::Gather(const std::vector<double>& wavelengths,
                             const std::vector<double>& values, int x, int width) {
  m_current = true;
  m_wavelengthData = wavelengths.data();
  m_valueData = values.data();
  m_wavelengthCount = wavelengths.size();
  m_valueCount = values.size();
  m_x = x;
  m_width = width;
  m_peaks.clear();
  const size_t count = std::min(wavelengths.size(), values.size());
  m_samples = count;
  if (width <= 0 || count == 0) return;

  double maxValue = 0;
  for (size_t i = 0; i < count; ++i) maxValue = std::max(maxValue, values[i]);
  if (!(maxValue > 0) || !std::isfinite(maxValue)) return;

  m_peaks.assign(static_cast<size_t>(width), Peak{});
  // The value behind each column's level: a sample no larger cannot win, so most samples
  // skip the division.
  std::vector<double> peakValue(static_cast<size_t>(width), -HUGE_VAL);
  const double left = x, span = width;
  const long long last = static_cast<long long>(width) - 1;
  // Far out, coordinates are held at the limit: the columns there would all be one.
  const bool inRange = std::abs(left) + span < kCoordinateLimit;
  for (size_t i = 0; i < count; ++i) {
    const double wavelength = wavelengths[i], value = values[i];
    if (!std::isfinite(wavelength) || !std::isfinite(value)) continue;
    const double f = std::clamp((wavelength - kBandStart) / kBandSpan, 0.0, 1.0);
    // Rounded at the plot's own position, as the pixel it lands on.
    const double at = left + span * f;
    const long long pixel =
        inRange ? static_cast<long long>(at)
                : static_cast<long long>(std::clamp(at, -kCoordinateLimit, kCoordinateLimit));
    // A sample at or past the right end shows in the last column, not one beyond it.
    const size_t column = static_cast<size_t>(std::clamp(pixel - x, 0ll, last));
    if (!(value > peakValue[column])) continue;
    peakValue[column] = value;
    // A negative value draws as 0: a dim stroke over the whole height and no bar.
    const double level = std::clamp(value / maxValue, 0.0, 1.0);
    Peak& peak = m_peaks[column];
    if (level > peak.level) peak = {level, wavelength};
  }
}

bool SpectrumColumns::Follow(const std::vector<double>& wavelengths,
                             const std::vector<double>& values, int x, int width) {
  if (m_current && m_wavelengthData == wavelengths.data() && m_valueData == values.data() &&
      m_wavelengthCount == wavelengths.size() && m_valueCount == values.size() && m_x == x &&
      m_width == width)
    return false;
  Gather(wavelengths, values, x, width);
  return true;
}
