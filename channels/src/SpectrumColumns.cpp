#include "channels/SpectrumColumns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
const double kBandStart = SpectrumColumns::kBandStart;
const double kBandSpan = SpectrumColumns::kBandSpan;
const double kCoordinateLimit = 100000.0;  // as far as a DC coordinate goes

// The column a finite wavelength lands in on a plot at x, width columns wide: the pixel
// x + width * f truncated as the DC takes it, f the wavelength's place in the band.
class ColumnOf {
 public:
  ColumnOf(int x, int width) : m_x(x), m_left(x), m_span(width), m_last(width - 1LL) {}
  long long operator()(double wavelength) const {
    const double f = std::clamp((wavelength - kBandStart) / kBandSpan, 0.0, 1.0);
    const double at = std::clamp(m_left + m_span * f, -kCoordinateLimit, kCoordinateLimit);
    // A sample at or past the right end shows in the last column, not one beyond it; far
    // out, where coordinates are held at the limit, in the edge columns.
    return std::clamp(static_cast<long long>(at) - m_x, 0LL, m_last);
  }

 private:
  long long m_x;
  double m_left, m_span;
  long long m_last;
};

// Positive doubles in order, as integers: neighbours differ by 1.
uint64_t Order(double positive) {
  uint64_t bits = 0;
  std::memcpy(&bits, &positive, sizeof bits);
  return bits;
}
double FromOrder(uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The smallest wavelength in the band that lands in column k or beyond (0 < k < width),
// found from the straight estimate by galloping and bisection over neighbouring doubles,
// so the columns come out exactly as the rounding of each sample would give them.
double FirstOfColumn(const ColumnOf& columnOf, long long k, int width) {
  const uint64_t low = Order(kBandStart), high = Order(kBandStart + kBandSpan);
  auto reaches = [&](uint64_t at) { return columnOf(FromOrder(at)) >= k; };
  const uint64_t guess =
      std::clamp(Order(kBandStart + kBandSpan * static_cast<double>(k) / width), low, high);
  // Bracket: reaches(hi), !reaches(lo). The band's start lands in column 0, its end in the last.
  uint64_t lo = guess, hi = guess;
  if (reaches(guess)) {
    for (uint64_t step = 1;; step *= 2) {
      lo = hi - std::min(step, hi - low);
      if (!reaches(lo)) break;
      hi = lo;
    }
  } else {
    for (uint64_t step = 1;; step *= 2) {
      hi = lo + std::min(step, high - lo);
      if (reaches(hi)) break;
      lo = hi;
    }
  }
  while (hi - lo > 1) {
    const uint64_t middle = lo + (hi - lo) / 2;
    (reaches(middle) ? hi : lo) = middle;
  }
  return FromOrder(hi);
}

// The largest of the values, at least 0; NaN is passed over. Four running maxima, so the
// loop does not wait on one: the largest is the same in any order.
double Largest(const double* values, size_t count) {
  double largest[4] = {0, 0, 0, 0};
  size_t i = 0;
  for (; i + 4 <= count; i += 4)
    for (size_t k = 0; k < 4; ++k) largest[k] = std::max(largest[k], values[i + k]);
  for (; i < count; ++i) largest[0] = std::max(largest[0], values[i]);
  return std::max({largest[0], largest[1], largest[2], largest[3]});
}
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

  const double maxValue = Largest(values.data(), count);
  if (!(maxValue > 0) || !std::isfinite(maxValue)) return;

  m_peaks.assign(static_cast<size_t>(width), Peak{});
  // The value behind each column's level: a sample no larger cannot win, so most samples
  // skip the division.
  std::vector<double> peakValue(static_cast<size_t>(width), -HUGE_VAL);
  auto offer = [&](size_t column, double wavelength, double value) {
    if (!(value > peakValue[column])) return;
    peakValue[column] = value;
    // A negative value draws as 0: a dim stroke over the whole height and no bar.
    const double level = std::clamp(value / maxValue, 0.0, 1.0);
    Peak& peak = m_peaks[column];
    if (level > peak.level) peak = {level, wavelength};
  };

  const ColumnOf columnOf(x, width);
  // Few samples, or far out where every coordinate is held at the limit: each on its own.
  if (count <= static_cast<size_t>(width) ||
      std::abs(static_cast<double>(x)) + width >= kCoordinateLimit) {
    for (size_t i = 0; i < count; ++i)
      if (std::isfinite(wavelengths[i]) && std::isfinite(values[i]))
        offer(static_cast<size_t>(columnOf(wavelengths[i])), wavelengths[i], values[i]);
    return;
  }
  // Where each column starts, found once, so a sample costs a comparison or two rather
  // than its own rounding; spectra come sorted, and a sample mostly stays in the column
  // of the one before or moves on to the next.
  std::vector<double> first(static_cast<size_t>(width) + 1);
  first[0] = -HUGE_VAL;
  for (int k = 1; k < width; ++k) first[static_cast<size_t>(k)] = FirstOfColumn(columnOf, k, width);
  first[static_cast<size_t>(width)] = HUGE_VAL;
  size_t column = 0;
  for (size_t i = 0; i < count; ++i) {
    const double wavelength = wavelengths[i], value = values[i];
    if (!std::isfinite(wavelength) || !std::isfinite(value)) continue;
    if (wavelength < first[column] || wavelength >= first[column + 1]) {
      if (wavelength >= first[column + 1] && wavelength < first[column + 2])
        ++column;
      else
        column = static_cast<size_t>(std::upper_bound(first.begin() + 1, first.end() - 1,
                                                      wavelength) - first.begin()) - 1;
    }
    offer(column, wavelength, value);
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
