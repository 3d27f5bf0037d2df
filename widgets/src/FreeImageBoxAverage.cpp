#include "widgets/FreeImageBoxAverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Four values as one vector, so each tap of a filter is one multiply and one add for a
// pixel's red, green and blue at once (and whatever the fourth lane holds).
typedef float Float4 __attribute__((vector_size(16)));
typedef unsigned char Byte4 __attribute__((vector_size(4)));
typedef int Int4 __attribute__((vector_size(16)));

inline Float4 Load4(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline Float4 Load4(const BYTE* p) {
  Byte4 b;
  std::memcpy(&b, p, sizeof b);
  return __builtin_convertvector(b, Float4);
}
inline void Store4(float* p, const Float4& v) { std::memcpy(p, &v, sizeof v); }

// As many of count values as fill whole vectors converted to floats, 16 bytes at a
// time where the processor widens them in a few steps; returns how many were.
inline size_t ConvertWhole(const float* in, size_t count, float* out) {
  size_t i = 0;
  for (; i + 4 <= count; i += 4) Store4(out + i, Load4(in + i));
  return i;
}
inline size_t ConvertWhole(const BYTE* in, size_t count, float* out) {
  size_t i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= count; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
    _mm_storeu_ps(out + i, _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero)));
    _mm_storeu_ps(out + i + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero)));
    _mm_storeu_ps(out + i + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero)));
    _mm_storeu_ps(out + i + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero)));
  }
#endif
  for (; i + 4 <= count; i += 4) Store4(out + i, Load4(in + i));
  return i;
}

// A row's values as floats, padded with zeros to whole vectors and one vector more, so a
// pixel's four lanes can be read from any pixel's first value.
size_t PaddedLength(size_t values) { return (values + 3) / 4 * 4 + 4; }

// Source rows as floats, each converted once, in the layout of the source's own values:
// the rows of one output row follow on from those of the row before, so a ring of as
// many rows as one output row takes holds every row still wanted. A smaller ring only
// converts some rows again.
template <typename T>
class RowCache {
 public:
  // largest > 0: values not in (0, largest], NaN too, are read as 0.
  RowCache(FIBITMAP* source, size_t values, size_t depth, float largest = 0.0f)
      : m_bits(FreeImage_GetBits(source)), m_pitch(FreeImage_GetPitch(source)), m_values(values),
        m_length(PaddedLength(values)), m_largest(largest), m_floats(m_length * depth, 0.0f),
        m_rows(depth, -1) {}

  const float* Row(int row) {
    const size_t slot = static_cast<size_t>(row) % m_rows.size();
    float* out = m_floats.data() + slot * m_length;
    if (m_rows[slot] != row) {
      m_rows[slot] = row;
      // The bits and pitch once: FreeImage's own scan-line lookup checks the image anew.
      const T* in = reinterpret_cast<const T*>(m_bits + static_cast<size_t>(row) * m_pitch);
      // Whole vectors as far as the row holds them; a float row has no padding to read.
      for (size_t i = ConvertWhole(in, m_values, out); i < m_values; ++i)
        out[i] = static_cast<float>(in[i]);
      // Cleaned here, while the row is in the cache, rather than in a pass of its own
      // over the whole picture; the padding is zeros and stays so.
      if (m_largest > 0) {
        const Float4 zero{0, 0, 0, 0};
        for (size_t i = 0; i < m_length; i += 4) {
          const Float4 v = Load4(out + i);
          Store4(out + i, (v > zero) & (v <= m_largest) ? v : zero);
        }
      }
    }
    return out;
  }

  size_t Length() const { return m_length; }

 private:
  const BYTE* m_bits;
  size_t m_pitch;
  size_t m_values;
  size_t m_length;
  float m_largest;
  std::vector<float> m_floats;
  std::vector<int> m_rows;
};

// The shrink itself, for pixels of step values of type T. put(row, x, sums) takes each
// output pixel, its lanes in the source's order, rows in FreeImage's bottom-up order. The
// rows an output row covers are summed first, then the columns of that sum.
template <typename T, typename Put>
void Shrink(FIBITMAP* source, int width, int height, TapsFunction makeTaps, int step, Put put,
            float largest = 0.0f) {
  const int sourceWidth = static_cast<int>(FreeImage_GetWidth(source));
  const int sourceHeight = static_cast<int>(FreeImage_GetHeight(source));
  std::vector<Tap> columns, rows;
  std::vector<size_t> columnStarts, rowStarts;
  makeTaps(sourceWidth, width, columns, columnStarts);
  // A square shrunk to a square, as most icons are, weighs its rows as its columns.
  if (sourceHeight == sourceWidth && height == width) {
    rows = columns;
    rowStarts = columnStarts;
  } else {
    makeTaps(sourceHeight, height, rows, rowStarts);
  }
  // A column tap as the offset of its pixel's first value in a row.
  for (Tap& tap : columns) tap.source *= step;
  const size_t values = static_cast<size_t>(sourceWidth) * step;
  // A few megabytes at most: a huge picture shrunk to a thumbnail spans hundreds of rows.
  constexpr size_t kCacheBytes = 4 << 20;
  size_t depth = 1;
  for (int y = 0; y < height; ++y) depth = std::max(depth, rowStarts[y + 1] - rowStarts[y]);
  const size_t rowBytes = sizeof(float) * PaddedLength(values);
  depth = std::max<size_t>(1, std::min(depth, kCacheBytes / rowBytes));
  RowCache<T> cache(source, values, depth, largest);
  const size_t length = cache.Length();
  std::vector<float> line(length, 0.0f);
  float* const sums = line.data();
  for (int y = 0; y < height; ++y) {
    for (size_t r = rowStarts[y]; r < rowStarts[y + 1]; ++r) {
      const float* in = cache.Row(rows[r].source);
      const float w = rows[r].weight;
      if (r == rowStarts[y])
        for (size_t i = 0; i < length; i += 4) Store4(sums + i, Load4(in + i) * w);
      else
        for (size_t i = 0; i < length; i += 4)
          Store4(sums + i, Load4(sums + i) + Load4(in + i) * w);
    }
    // Locals, not the vectors: put's byte stores could alias anything the compiler would
    // otherwise reload at every pixel.
    const Tap* tap = columns.data();
    const Tap* const firstTap = tap;
    const size_t* const ends = columnStarts.data() + 1;
    for (int x = 0; x < width; ++x) {
      Float4 sum{0, 0, 0, 0};
      for (const Tap* end = firstTap + ends[x]; tap < end; ++tap)
        sum += Load4(sums + tap->source) * tap->weight;
      put(y, x, sum);
    }
  }
}

// A float RGB or RGBA source shrunk into a new float RGB image.
FreeImagePtr ShrinkFloats(FIBITMAP* source, int width, int height, TapsFunction makeTaps,
                          float largest) {
  if (!source || !CanShrink(source, width, height)) return nullptr;
  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(source);
  if (type != FIT_RGBF && type != FIT_RGBAF) return nullptr;
  FreeImagePtr result(FreeImage_AllocateT(FIT_RGBF, width, height));
  if (!result) return nullptr;
  float* row = nullptr;
  Shrink<float>(
      source, width, height, makeTaps, type == FIT_RGBF ? 3 : 4,
      [&](int y, int x, const Float4& sum) {
        if (x == 0) row = reinterpret_cast<float*>(FreeImage_GetScanLine(result.get(), y));
        for (int c = 0; c < 3; ++c) row[3 * x + c] = sum[c];
      },
      largest);
  return result;
}

}  // namespace

FreeImagePtr BoxAverageRGBF(FIBITMAP* source, int width, int height) {
  if (!source || FreeImage_GetImageType(source) != FIT_RGBF) return nullptr;
  return ShrinkFloats(source, width, height, BoxTaps, 0.0f);
}

FreeImagePtr BoxAverageRGBFInRange(FIBITMAP* source, int width, int height, float largest) {
  if (!source || FreeImage_GetImageType(source) != FIT_RGBF || !(largest > 0)) return nullptr;
  return ShrinkFloats(source, width, height, BoxTaps, largest);
}

FreeImagePtr BilinearShrinkFloatRGB(FIBITMAP* source, int width, int height) {
  return ShrinkFloats(source, width, height, TentTaps, 0.0f);
}

FreeImagePtr BoxAverageBytesToRGBF(FIBITMAP* source, int width, int height) {
  if (!source || FreeImage_GetImageType(source) != FIT_BITMAP) return nullptr;
  const unsigned bits = FreeImage_GetBPP(source);
  if ((bits != 24 && bits != 32) || !CanShrink(source, width, height)) return nullptr;
  FreeImagePtr result(FreeImage_AllocateT(FIT_RGBF, width, height));
  if (!result) return nullptr;
  FIRGBF* row = nullptr;
  Shrink<BYTE>(source, width, height, BoxTaps, static_cast<int>(bits / 8),
               [&](int y, int x, const Float4& sum) {
                 if (x == 0) row = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(result.get(), y));
                 // As FreeImage's conversion to float makes each byte: byte / 255.
                 row[x].red = sum[FI_RGBA_RED] / 255.0f;
                 row[x].green = sum[FI_RGBA_GREEN] / 255.0f;
                 row[x].blue = sum[FI_RGBA_BLUE] / 255.0f;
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
               [&](int y, int x, const Float4& sum) {
                 // FreeImage's rows run bottom-up.
                 if (x == 0) row = out + static_cast<size_t>(height - 1 - y) * stride;
                 unsigned char* const pixel = row + 3 * x;
                 const Int4 rounded = __builtin_convertvector(sum + 0.5f, Int4);
                 pixel[0] = static_cast<unsigned char>(rounded[FI_RGBA_RED]);
                 pixel[1] = static_cast<unsigned char>(rounded[FI_RGBA_GREEN]);
                 pixel[2] = static_cast<unsigned char>(rounded[FI_RGBA_BLUE]);
               });
  return true;
}
