#include "model/ChannellArray.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/SpectrumColour.h"

double ChannellArray::GetSpectrumMax() const {
  const size_t n = std::min(spectrumWavelengths.size(), spectrumValues.size());
  double maxValue = 0;
  for (size_t i = 0; i < n; ++i)
    if (spectrumValues[i] > maxValue) maxValue = spectrumValues[i];
  return maxValue;
}

namespace {

// A wavelength orders before another when smaller; one that is no number (NaN) goes after
// all others.
bool Before(double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); }

// The positions of the first n wavelengths in stable sorted order.
template <typename Index>
std::vector<Index> SortedOrder(const std::vector<double>& nm, size_t n) {
  std::vector<Index> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = static_cast<Index>(i);
  std::stable_sort(order.begin(), order.end(), [&nm](Index a, Index b) { return Before(nm[a], nm[b]); });
  return order;
}

// Moves both lists' first order.size() entries into that order in place, following each
// cycle of the order; it marks the places it has filled.
template <typename Index>
void Permute(std::vector<double>& nm, std::vector<double>& values, std::vector<Index>& order) {
  const size_t n = order.size();
  for (size_t start = 0; start < n; ++start) {
    if (order[start] == start) continue;
    const double nmStart = nm[start], valueStart = values[start];
    size_t to = start;
    for (;;) {
      const size_t from = order[to];
      order[to] = static_cast<Index>(to);
      if (from == start) {
        nm[to] = nmStart;
        values[to] = valueStart;
        break;
      }
      nm[to] = nm[from];
      values[to] = values[from];
      to = from;
    }
  }
}

template <typename Index>
void SortPairs(std::vector<double>& nm, std::vector<double>& values, size_t n) {
  std::vector<Index> order = SortedOrder<Index>(nm, n);
  Permute(nm, values, order);
}

}  // namespace

void ChannellArray::SortSpectrum() {
  // Stable, so samples of equal wavelength keep their order. Samples beyond the shorter
  // list stay put.
  const size_t n = std::min(spectrumWavelengths.size(), spectrumValues.size());
  const auto first = spectrumWavelengths.begin(), last = first + static_cast<std::ptrdiff_t>(n);
  // Files list their samples in order as a rule: nothing to move then.
  if (std::is_sorted(first, last, Before)) return;
  // Some list them from red to blue: with no two alike, turning them round is the sort.
  if (std::adjacent_find(first, last, [](double a, double b) { return !Before(b, a); }) == last) {
    std::reverse(first, last);
    std::reverse(spectrumValues.begin(), spectrumValues.begin() + static_cast<std::ptrdiff_t>(n));
    return;
  }
  // 32-bit positions take half the room; only over four billion samples need more.
  if (n <= UINT32_MAX) SortPairs<uint32_t>(spectrumWavelengths, spectrumValues, n);
  else SortPairs<size_t>(spectrumWavelengths, spectrumValues, n);
}

void ChannellArray::SpectrumToColor(double& red, double& green, double& blue) const {
  SpectrumColour(g_cieColorSystem, spectrumWavelengths, spectrumValues, red, green, blue);
}
