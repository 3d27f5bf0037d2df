#include "widgets/FreeImageBoxAverage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Tap {
  int source;
  float weight;
};

// For each of n outputs over a span of sourceLength: the source cells it covers and their
// shares (summing to 1). Taps of one output are consecutive from starts[i] to starts[i+1].
void BoxTaps(int sourceLength, int n, std::vector<Tap>& taps, std::vector<size_t>& starts) {
  const double scale = static_cast<double>(sourceLength) / n;
  taps.clear();
  starts.assign(static_cast<size_t>(n) + 1, 0);
  for (int i = 0; i < n; ++i) {
    starts[i] = taps.size();
    const double from = i * scale, to = (i + 1) * scale;
    const int last = std::min(sourceLength - 1, static_cast<int>(to - 1e-9));
    for (int s = static_cast<int>(from); s <= last; ++s) {
      const double covered = std::min<double>(s + 1, to) - std::max<double>(s, from);
      if (covered > 0) taps.push_back({s, static_cast<float>(covered / scale)});
    }
  }
  starts[n] = taps.size();
}

// FreeImage's bilinear weights when it shrinks: a tent centred on each output cell that
// reaches one output cell's width either side, normalised. The same layout as BoxTaps.
void TentTaps(int sourceLength, int n, std::vector<Tap>& taps, std::vector<size_t>& starts) {
  const double scale = static_cast<double>(n) / sourceLength;
  const double reach = 1.0 / scale;
  taps.clear();
  starts.assign(static_cast<size_t>(n) + 1, 0);
  std::vector<double> weights;
  for (int i = 0; i < n; ++i) {
    starts[i] = taps.size();
    const double centre = i / scale + 0.5 / scale;
    const int left = std::max(0, static_cast<int>(centre - reach + 0.5));
    const int right = std::min(static_cast<int>(centre + reach + 0.5), sourceLength);
    weights.clear();
    double total = 0;
    for (int s = left; s < right; ++s) {
      const double w = scale * std::max(0.0, 1.0 - std::fabs(scale * (s + 0.5 - centre)));
      weights.push_back(w);
      total += w;
    }
    for (int s = left; s < right; ++s) {
      const double w = weights[s - left];
      if (w > 0) taps.push_back({s, static_cast<float>(total > 0 ? w / total : w)});
    }
  }
  starts[n] = taps.size();
}

using TapsFunction = void (*)(int, int, std::vector<Tap>&, std::vector<size_t>&);

bool CanShrink(FIBITMAP* source, int width, int height) {
  return width >= 1 && height >= 1 && width <= static_cast<int>(FreeImage_GetWidth(source)) &&
         height <= static_cast<int>(FreeImage_GetHeight(source));
}

// One pixel's red, green, blue (and an unused lane) as one vector, so each tap of a
// filter is one multiply and one add for all three.
typedef float Float4 __attribute__((vector_size(16)));

// Source rows as Float4 pixels, each converted once: the rows of one output row follow
// on from those of the row before, so a ring of as many rows as one output row takes
// holds every row still wanted. A smaller ring only converts some rows again.
template <typename T>
class RowCache {
 public:
  RowCache(FIBITMAP* source, int step, const int (&offsets)[3], size_t depth)
      : m_source(source), m_step(step), m_offsets{offsets[0], offsets[1], offsets[2]},
        m_width(FreeImage_GetWidth(source)), m_pixels(m_width * depth), m_rows(depth, -1) {}

  const Float4* Row(int row) {
    const size_t slot = static_cast<size_t>(row) % m_rows.size();
    Float4* out = m_pixels.data() + slot * m_width;
    if (m_rows[slot] != row) {
      m_rows[slot] = row;
      const T* in = reinterpret_cast<const T*>(FreeImage_GetScanLine(m_source, row));
      for (size_t x = 0; x < m_width; ++x, in += m_step)
        out[x] = Float4{static_cast<float>(in[m_offsets[0]]), static_cast<float>(in[m_offsets[1]]),
                        static_cast<float>(in[m_offsets[2]]), 0.0f};
    }
    return out;
  }

 private:
  FIBITMAP* m_source;
  int m_step;
  int m_offsets[3];
  size_t m_width;
  std::vector<Float4> m_pixels;
  std::vector<int> m_rows;
};

// The shrink itself, for pixels of step values of type T whose red, green and blue sit at
// the offsets given. put(row, x, sums) takes each output pixel, rows in FreeImage's
// bottom-up order. The rows an output row covers are summed first, then the columns of
// that sum.
template <typename T, typename Put>
void Shrink(FIBITMAP* source, int width, int height, TapsFunction makeTaps, int step,
            const int (&offsets)[3], Put put) {
  const int sourceWidth = static_cast<int>(FreeImage_GetWidth(source));
  std::vector<Tap> columns, rows;
  std::vector<size_t> columnStarts, rowStarts;
  makeTaps(sourceWidth, width, columns, columnStarts);
  makeTaps(static_cast<int>(FreeImage_GetHeight(source)), height, rows, rowStarts);
  // A few megabytes at most: a huge picture shrunk to a thumbnail spans hundreds of rows.
  constexpr size_t kCacheBytes = 4 << 20;
  size_t depth = 1;
  for (int y = 0; y < height; ++y) depth = std::max(depth, rowStarts[y + 1] - rowStarts[y]);
  depth = std::max<size_t>(1, std::min(depth, kCacheBytes / (sizeof(Float4) * sourceWidth)));
  RowCache<T> cache(source, step, offsets, depth);
  std::vector<Float4> line(static_cast<size_t>(sourceWidth));
  for (int y = 0; y < height; ++y) {
    for (size_t r = rowStarts[y]; r < rowStarts[y + 1]; ++r) {
      const Float4* in = cache.Row(rows[r].source);
      const float w = rows[r].weight;
      if (r == rowStarts[y])
        for (int x = 0; x < sourceWidth; ++x) line[x] = in[x] * w;
      else
        for (int x = 0; x < sourceWidth; ++x) line[x] += in[x] * w;
    }
    // Locals, not the vectors: put's byte stores could alias anything the compiler would
    // otherwise reload at every pixel.
    const Tap* tap = columns.data();
    const Tap* const firstTap = tap;
    const size_t* const ends = columnStarts.data() + 1;
    const Float4* const sums = line.data();
    for (int x = 0; x < width; ++x) {
      Float4 sum{0, 0, 0, 0};
      for (const Tap* end = firstTap + ends[x]; tap < end; ++tap) sum += sums[tap->source] * tap->weight;
      put(y, x, sum);
    }
  }
}

}  // namespace

FreeImagePtr BoxAverageRGBF(FIBITMAP* source, int width, int height) {
  if (!source || FreeImage_GetImageType(source) != FIT_RGBF) return nullptr;
  if (!CanShrink(source, width, height)) return nullptr;
  FreeImagePtr result(FreeImage_AllocateT(FIT_RGBF, width, height));
  if (!result) return nullptr;
  float* row = nullptr;
  Shrink<float>(source, width, height, BoxTaps, 3, {0, 1, 2},
                [&](int y, int x, const Float4& sum) {
                  if (x == 0) row = reinterpret_cast<float*>(FreeImage_GetScanLine(result.get(), y));
                  for (int c = 0; c < 3; ++c) row[3 * x + c] = sum[c];
                });
  return result;
}

bool BilinearShrinkToRgbBytes(FIBITMAP* source, int width, int height, unsigned char* out,
                              size_t stride) {
  if (!source || FreeImage_GetImageType(source) != FIT_BITMAP) return false;
  const unsigned bits = FreeImage_GetBPP(source);
  if ((bits != 24 && bits != 32) || !CanShrink(source, width, height)) return false;
  unsigned char* row = nullptr;
  // The weights of each output sum to 1, so no sum passes 255 by more than rounding and
  // + 0.5 never reaches 256.
  Shrink<BYTE>(source, width, height, TentTaps, static_cast<int>(bits / 8),
               {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE},
               [&](int y, int x, const Float4& sum) {
                 // FreeImage's rows run bottom-up.
                 if (x == 0) row = out + static_cast<size_t>(height - 1 - y) * stride;
                 unsigned char* const pixel = row + 3 * x;
                 const Float4 rounded = sum + 0.5f;
                 pixel[0] = static_cast<unsigned char>(static_cast<int>(rounded[0]));
                 pixel[1] = static_cast<unsigned char>(static_cast<int>(rounded[1]));
                 pixel[2] = static_cast<unsigned char>(static_cast<int>(rounded[2]));
               });
  return true;
}
