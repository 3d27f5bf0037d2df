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

// The level a column shows for a sample's value.
double LevelOf(double value, double largest) { return std::clamp(value / largest, 0.0, 1.0); }

// A column's running maxima, in the order its samples come: the first and the last few.
// Its peak is the first sample whose level is the column's highest; levels need the
// largest value of all, known only once every sample has been seen, and the first of a
// level is the first running maximum of that level.
struct Climb {
  static constexpr size_t kKept = 4;
  double top = -HUGE_VAL;  // the largest so far
  double firstValue = 0, firstWavelength = 0;
  double value[kKept] = {}, wavelength[kKept] = {};
  size_t steps = 0;  // running maxima met

  void Offer(double v, double nm) {
    if (!(v > top)) return;
    if (steps == 0) {
      firstValue = v;
      firstWavelength = nm;
    }
    value[steps % kKept] = v;
    wavelength[steps % kKept] = nm;
    top = v;
    ++steps;
  }
  // The peak, or false when the kept maxima cannot tell which it is.
  bool Winner(double largest, SpectrumColumns::Peak& peak) const {
    const double level = LevelOf(top, largest);
    peak.level = level;
    if (LevelOf(firstValue, largest) == level) {
      peak.wavelength = firstWavelength;
      return true;
    }
    // Back from the top to the last of a lower level; the first is one of them.
    const size_t oldest = steps > kKept ? steps - kKept : 0;
    for (size_t k = steps - 1; k > oldest; --k) {
      if (LevelOf(value[(k - 1) % kKept], largest) < level) {
        peak.wavelength = wavelength[k % kKept];
        return true;
      }
    }
    if (oldest > 1) return false;
    peak.wavelength = wavelength[oldest % kKept];
    return true;
  }
};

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

  const bool fewOrFar = count <= static_cast<size_t>(width) ||
                        std::abs(static_cast<double>(x)) + width >= kCoordinateLimit;
  // Where each column starts, found once for a plot's place and width.
  if (fewOrFar) {
    m_columnStarts.clear();
  } else if (m_columnStarts.empty() || m_startsX != x || m_startsWidth != width) {
    m_startsX = x;
    m_startsWidth = width;
    const ColumnOf columnOf(x, width);
    m_columnStarts.assign(static_cast<size_t>(width) + 1, 0);
    m_columnStarts[0] = -HUGE_VAL;
    for (int k = 1; k < width; ++k)
      m_columnStarts[static_cast<size_t>(k)] = FirstOfColumn(columnOf, k, width);
    m_columnStarts[static_cast<size_t>(width)] = HUGE_VAL;
  }

  // One pass: each column's running maxima, and the largest value of all, at least 0, NaN
  // passed over (pairs that are not finite count for it, though they draw nothing).
  std::vector<Climb> climbs(static_cast<size_t>(width));
  double largest = 0;
  const ColumnOf columnOf(x, width);
  if (m_columnStarts.empty()) {
    for (size_t i = 0; i < count; ++i) {
      const double wavelength = wavelengths[i], value = values[i];
      if (std::isfinite(wavelength) && std::isfinite(value))
        climbs[static_cast<size_t>(columnOf(wavelength))].Offer(value, wavelength);
      else
        largest = std::max(largest, value);
    }
  } else {
    // A sample costs a comparison or two rather than its own rounding: spectra come
    // sorted, and a sample mostly stays in the column of the one before or moves on to the
    // next. The column's bounds and largest value so far stay at hand.
    const std::vector<double>& first = m_columnStarts;
    size_t column = 0;
    double low = first[0], high = first[1], top = climbs[0].top;
    for (size_t i = 0; i < count; ++i) {
      const double wavelength = wavelengths[i], value = values[i];
      if (!std::isfinite(wavelength) || !std::isfinite(value)) {
        largest = std::max(largest, value);
        continue;
      }
      if (wavelength < low || wavelength >= high) {
        if (wavelength >= high && wavelength < first[column + 2])
          ++column;
        else
          column = static_cast<size_t>(std::upper_bound(first.begin() + 1, first.end() - 1,
                                                        wavelength) - first.begin()) - 1;
        low = first[column];
        high = first[column + 1];
        top = climbs[column].top;
      }
      if (value > top) {
        climbs[column].Offer(value, wavelength);
        top = value;
      }
    }
  }
  for (const Climb& climb : climbs) largest = std::max(largest, climb.top);
  if (!(largest > 0) || !std::isfinite(largest)) return;

  m_peaks.assign(static_cast<size_t>(width), Peak{});
  std::vector<bool> unclear(static_cast<size_t>(width), false);
  bool anyUnclear = false;
  for (size_t column = 0; column < climbs.size(); ++column) {
    if (climbs[column].steps == 0) continue;
    if (climbs[column].Winner(largest, m_peaks[column])) continue;
    unclear[column] = anyUnclear = true;
    m_peaks[column] = Peak{};
  }
  if (!anyUnclear) return;
  // Many running maxima of one level, which only values far below the largest make:
  // those columns' samples again, each weighed.
  for (size_t i = 0; i < count; ++i) {
    const double wavelength = wavelengths[i], value = values[i];
    if (!std::isfinite(wavelength) || !std::isfinite(value)) continue;
    const size_t column = static_cast<size_t>(columnOf(wavelength));
    if (!unclear[column]) continue;
    const double level = LevelOf(value, largest);
    if (level > m_peaks[column].level) m_peaks[column] = {level, wavelength};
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
