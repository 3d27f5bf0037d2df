#include "widgets/FreeImageBoxAverage.h"

#include <algorithm>
#include <vector>

namespace {

struct Tap {
  int source;
  float weight;
};

// For each of n outputs over a span of sourceLength: the source cells it covers and their
// shares (summing to 1). Taps of one output are consecutive from starts[i] to starts[i+1].
void Taps(int sourceLength, int n, std::vector<Tap>& taps, std::vector<size_t>& starts) {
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

}  // namespace

FreeImagePtr BoxAverageRGBF(FIBITMAP* source, int width, int height) {
  if (!source || FreeImage_GetImageType(source) != FIT_RGBF) return nullptr;
  const int sourceWidth = static_cast<int>(FreeImage_GetWidth(source));
  const int sourceHeight = static_cast<int>(FreeImage_GetHeight(source));
  if (width < 1 || height < 1 || width > sourceWidth || height > sourceHeight) return nullptr;
  FreeImagePtr result(FreeImage_AllocateT(FIT_RGBF, width, height));
  if (!result) return nullptr;

  std::vector<Tap> columns, rows;
  std::vector<size_t> columnStarts, rowStarts;
  Taps(sourceWidth, width, columns, columnStarts);
  Taps(sourceHeight, height, rows, rowStarts);
  std::vector<float> sum(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (size_t r = rowStarts[y]; r < rowStarts[y + 1]; ++r) {
      const float* in = reinterpret_cast<const float*>(FreeImage_GetScanLine(source, rows[r].source));
      for (int x = 0; x < width; ++x) {
        float red = 0, green = 0, blue = 0;
        for (size_t c = columnStarts[x]; c < columnStarts[x + 1]; ++c) {
          const float* p = in + 3 * static_cast<size_t>(columns[c].source);
          red += p[0] * columns[c].weight;
          green += p[1] * columns[c].weight;
          blue += p[2] * columns[c].weight;
        }
        const float w = rows[r].weight;
        sum[3 * x] += red * w;
        sum[3 * x + 1] += green * w;
        sum[3 * x + 2] += blue * w;
      }
    }
    std::copy(sum.begin(), sum.end(), reinterpret_cast<float*>(FreeImage_GetScanLine(result.get(), y)));
  }
  return result;
}
