#include "model/ChannellArray.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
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

constexpr size_t kRadixFrom = 1024;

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

// A wavelength as an unsigned number in the same order: the sign bit flipped for
// positives, every bit for negatives. Zeros of both signs must be made one first.
uint64_t OrderedKey(double nm) {
  uint64_t bits;
  std::memcpy(&bits, &nm, sizeof bits);
  return bits >> 63 ? ~bits : bits | (uint64_t{1} << 63);
}

double FromOrderedKey(uint64_t key) {
  const uint64_t bits = key >> 63 ? key & ~(uint64_t{1} << 63) : ~key;
  double nm;
  std::memcpy(&nm, &bits, sizeof nm);
  return nm;
}


uint64_t Bits(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

double FromBits(uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// Sorts the first n pairs by their keys, least significant digit first: each pass is
// stable, so samples of equal wavelength keep their order. A long list in no order sorts
// in a few passes over it rather than in comparisons that jump about it. The keys take the
// wavelengths' place while it runs, so one spare list of each is all it allocates. A
// negative zero is sorted as a positive one, which it equals, and gets its sign back after:
// the zeros keep their order among themselves, so their signs, noted in that order, fall
// back in place. False, nothing moved, when a wavelength is no number; those lists take the
// comparison sort.
bool RadixSortPairs(std::vector<double>& nm, std::vector<double>& values, size_t n) {
  constexpr int kBits = 8, kDigits = (64 + kBits - 1) / kBits;
  constexpr size_t kBuckets = size_t{1} << kBits;
  std::vector<std::array<size_t, kBuckets>> counts(kDigits);
  for (auto& count : counts) count.fill(0);
  bool negativeZero = false;
  for (size_t i = 0; i < n; ++i) {
    const double w = nm[i];
    if (std::isnan(w)) return false;
    negativeZero |= w == 0 && std::signbit(w);
    const uint64_t key = OrderedKey(w == 0 ? 0.0 : w);
    for (int d = 0; d < kDigits; ++d) ++counts[d][(key >> (d * kBits)) & (kBuckets - 1)];
  }
  std::vector<bool> zeroSigns;
  if (negativeZero)
    for (size_t i = 0; i < n; ++i)
      if (nm[i] == 0) zeroSigns.push_back(std::signbit(nm[i]));
  for (size_t i = 0; i < n; ++i) nm[i] = FromBits(OrderedKey(nm[i] == 0 ? 0.0 : nm[i]));
  // Left unfilled: every entry is written before it is read.
  std::unique_ptr<double[]> spareKeys(new double[n]), spareValues(new double[n]);
  double *keys = nm.data(), *vals = values.data();
  double *toKeys = spareKeys.get(), *toVals = spareValues.get();
  for (int d = 0; d < kDigits; ++d) {
    std::array<size_t, kBuckets>& count = counts[d];
    const int shift = d * kBits;
    // A digit all samples share moves nothing.
    if (count[(Bits(keys[0]) >> shift) & (kBuckets - 1)] == n) continue;
    size_t at = 0;
    for (size_t& c : count) {
      const size_t here = c;
      c = at;
      at += here;
    }
    for (size_t i = 0; i < n; ++i) {
      const size_t to = count[(Bits(keys[i]) >> shift) & (kBuckets - 1)]++;
      toKeys[to] = keys[i];
      toVals[to] = vals[i];
    }
    std::swap(keys, toKeys);
    std::swap(vals, toVals);
  }
  if (keys != nm.data()) {
    std::memcpy(nm.data(), keys, n * sizeof(double));
    std::memcpy(values.data(), vals, n * sizeof(double));
  }
  for (size_t i = 0; i < n; ++i) nm[i] = FromOrderedKey(Bits(nm[i]));
  if (negativeZero) {
    const auto zeros = std::lower_bound(nm.begin(), nm.begin() + static_cast<std::ptrdiff_t>(n), 0.0);
    for (size_t k = 0; k < zeroSigns.size(); ++k) zeros[static_cast<std::ptrdiff_t>(k)] = zeroSigns[k] ? -0.0 : 0.0;
  }
  return true;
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
  // A short list sorts as fast by comparing; a long one by its digits.
  if (n >= kRadixFrom && RadixSortPairs(spectrumWavelengths, spectrumValues, n)) return;
  // 32-bit positions take half the room; only over four billion samples need more.
  if (n <= UINT32_MAX) SortPairs<uint32_t>(spectrumWavelengths, spectrumValues, n);
  else SortPairs<size_t>(spectrumWavelengths, spectrumValues, n);
}

void ChannellArray::SpectrumToColor(double& red, double& green, double& blue) const {
  SpectrumColour(g_cieColorSystem, spectrumWavelengths, spectrumValues, red, green, blue);
}
