/*
 * Reads a photographed colour checker and makes the dialog's preview image, for 8-bit RGB and
 * float RGB FreeImage photos alike. OutlinePoint maps a point in the unit square onto the four
 * corners the user placed, CheckerPatchBox gives each patch's inner area in that square, and
 * SampleCheckerPatches averages a grid of pixels per patch, optionally gamma-encoded, then scales
 * every patch by the largest component. FloatRows and ByteRows hand out row readers with the same
 * Red/Green/Blue interface, so the sampling loop and the ShrinkByBoxes template read both formats
 * alike. FreeImage stores rows bottom-up, so each reader is asked for line h - 1 - y to reach
 * image row y.
 */
#include "calibration/CheckerSampling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "calibration/ReferencePhoto.h"
#include "imageloader/FreeImagePtr.h"

// Maps each byte to byte / 255 (51 gives 0.2, 255 gives 1.0); the static table is built once on
// first use.
const float* ByteUnits() {
  static const auto table = [] {
    std::vector<float> units(256);
    for (int k = 0; k < 256; ++k) units[k] = float(k) / 255.0f;
    return units;
  }();
  return table.data();
}

namespace {
// Samples of one patch: columns along u, rows along v.
constexpr int kSampleColumns = 10;
// A patch is sampled at 10 × 5 = 50 points.
constexpr int kSampleRows = 5;

// A photo with zero width or height is rejected like a photo of another type.
bool IsFloatRgb(FIBITMAP* photo) {
  return photo && FreeImage_GetImageType(photo) == FIT_RGBF && FreeImage_GetWidth(photo) > 0 &&
         FreeImage_GetHeight(photo) > 0;
}

bool IsByteRgb(FIBITMAP* photo) {
  return photo && IsBytePhoto(photo) && FreeImage_GetWidth(photo) > 0 &&
         FreeImage_GetHeight(photo) > 0;
}

// A stored row of a float photo.
struct FloatRow {
  const FIRGBF* pixels;
  float Red(long x) const { return pixels[x].red; }
  float Green(long x) const { return pixels[x].green; }
  float Blue(long x) const { return pixels[x].blue; }
};

// A stored row of an 8-bit photo, read as its float copy would hold it.
struct ByteRow {
  // step is bytes per pixel, so 24-bit and 32-bit rows read alike, and the FI_RGBA_* offsets
  // follow FreeImage's byte order on the platform.
  const BYTE* pixels;
  unsigned step;
  const float* units;
  float Red(long x) const { return units[pixels[x * step + FI_RGBA_RED]]; }
  float Green(long x) const { return units[pixels[x * step + FI_RGBA_GREEN]]; }
  float Blue(long x) const { return units[pixels[x * step + FI_RGBA_BLUE]]; }
};

struct FloatRows {
  FIBITMAP* photo;
  FloatRow operator()(int line) const {
    return {reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(photo, line))};
  }
};

struct ByteRows {
  FIBITMAP* photo;
  // This initialiser reads photo, so photo must stay declared above step.
  unsigned step = FreeImage_GetBPP(photo) / 8;
  const float* units = ByteUnits();
  ByteRow operator()(int line) const { return {FreeImage_GetScanLine(photo, line), step, units}; }
};

// c^(1/gamma) in single precision; a negative component counts as 0.
float Encode(float component, float inverseGamma) {
  // The negated test also returns 0 for zero and for NaN.
  if (!(component > 0)) return 0.0f;
  return std::pow(component, inverseGamma);
}
}  // namespace

// Bilinear mapping of the unit square onto the outline: (0,0) gives corner 0, (1,0) corner 1,
// (1,1) corner 2 and (0,1) corner 3; (0.5, 0.5) gives the mean of the four corners.
wxRealPoint OutlinePoint(const wxPoint corners[4], double u, double v) {
  const double x0 = corners[0].x, y0 = corners[0].y;
  const double x = x0 + (corners[1].x - x0) * u * (1 - v) + (corners[3].x - x0) * v * (1 - u) +
                   (corners[2].x - x0) * u * v;
  const double y = y0 + (corners[1].y - y0) * u * (1 - v) + (corners[3].y - y0) * v * (1 - u) +
                   (corners[2].y - y0) * u * v;
  return wxRealPoint(x, y);
}

// Leaves a margin inside each cell; column 0 spans u 0.04 to 0.14 and row 0 spans v 0.04 to 0.17.
PatchBox CheckerPatchBox(int row, int column) {
  return PatchBox{0.16 * column + 0.04, 0.16 * column + 0.14, 0.25 * row + 0.04,
                  0.25 * row + 0.17};
}

// Returns the largest component before normalising, or 0 when the photo is of an unusable type, in
// which case colours is left untouched.
double SampleCheckerPatches(FIBITMAP* photo, const wxPoint corners[4], double gamma,
                            double colours[kCheckerPatches][3]) {
  const bool bytes = IsByteRgb(photo);
  if (!bytes && !IsFloatRgb(photo)) return 0.0;
  const FloatRows floatRows{photo};
  const ByteRows byteRows{photo};
  const long w = FreeImage_GetWidth(photo);
  const long h = FreeImage_GetHeight(photo);
  // A gamma of 0 counts as 1, and gamma 1 skips the pow calls.
  if (gamma == 0) gamma = 1.0;
  const bool encode = gamma != 1.0;
  const float inverseGamma = static_cast<float>(1.0 / gamma);

  double largest = 0.0;
  for (int i = 0; i < kCheckerRows; ++i) {
    for (int j = 0; j < kCheckerColumns; ++j) {
      const PatchBox box = CheckerPatchBox(i, j);
      double sum[3] = {0, 0, 0};
      int count = 0;
      for (int l = 0; l < kSampleRows; ++l) {
        // Dividing by kSampleRows - 1 puts the first and last samples on the box edges: v at 0,
        // 1/4, 1/2, 3/4 and 1 of the box height.
        const double v = box.top + (box.bottom - box.top) * l / (kSampleRows - 1);
        for (int m = 0; m < kSampleColumns; ++m) {
          const double u = box.left + (box.right - box.left) * m / (kSampleColumns - 1);
          const wxRealPoint p = OutlinePoint(corners, u, v);
          const double tx = std::trunc(p.x), ty = std::trunc(p.y);
          // The strict tests also drop points on column 0 and row 0, and the negated form drops
          // NaN coordinates.
          if (!(tx > 0 && tx < w && ty > 0 && ty < h)) continue;
          const long x = static_cast<long>(tx), y = static_cast<long>(ty);
          const int line = int(h - 1 - y);
          float rgb[3];
          if (bytes) {
            const ByteRow row = byteRows(line);
            rgb[0] = row.Red(x), rgb[1] = row.Green(x), rgb[2] = row.Blue(x);
          } else {
            const FloatRow row = floatRows(line);
            rgb[0] = row.Red(x), rgb[1] = row.Green(x), rgb[2] = row.Blue(x);
          }
          // A float photo may hold infinities and NaNs; they would spread to every
          // patch through the division by the largest value.
          if (!std::isfinite(rgb[0]) || !std::isfinite(rgb[1]) || !std::isfinite(rgb[2]))
            continue;
          for (int c = 0; c < 3; ++c) sum[c] += encode ? Encode(rgb[c], inverseGamma) : rgb[c];
          ++count;
        }
      }
      // Patches are stored row by row, kCheckerColumns to a row.
      double* colour = colours[kCheckerColumns * i + j];
      for (int c = 0; c < 3; ++c) {
        // A patch with no sample inside the photo becomes black.
        colour[c] = count > 0 ? sum[c] / count : 0.0;
        largest = std::max(largest, colour[c]);
      }
    }
  }
  // Normalising makes the largest component 1; with largest 0.5, a patch (0.5, 0.25, 0.1) becomes
  // (1, 0.5, 0.2).
  if (largest > 0)
    for (int k = 0; k < kCheckerPatches; ++k)
      for (int c = 0; c < 3; ++c) colours[k][c] /= largest;
  return largest;
}

namespace {
// The photo shrunk to W x H by averaging each output pixel's box of photo pixels, rows
// top-down, three floats a pixel. One pass over the photo.
template <class Rows>
std::vector<float> ShrinkByBoxes(FIBITMAP* photo, const Rows& rows, int W, int H) {
  // Box edges are j·w/W; w 10 and W 3 give edges 0, 3, 6, 10, so boxes of 3, 3 and 4 columns. The
  // caller passes W ≤ w and H ≤ h, so every box has at least one pixel and count is never 0.
  const int w = int(FreeImage_GetWidth(photo)), h = int(FreeImage_GetHeight(photo));
  std::vector<int> firstColumn(W + 1);
  for (int j = 0; j <= W; ++j) firstColumn[j] = int(int64_t(j) * w / W);
  std::vector<float> out(size_t(W) * H * 3);
  std::vector<double> sums(size_t(W) * 3);
  for (int i = 0; i < H; ++i) {
    const int top = int(int64_t(i) * h / H), bottom = int(int64_t(i + 1) * h / H);
    std::fill(sums.begin(), sums.end(), 0.0);
    for (int y = top; y < bottom; ++y) {
      const auto line = rows(h - 1 - y);
      for (int j = 0; j < W; ++j) {
        // Each row of a box is summed in float, then added to the double totals.
        float r = 0, g = 0, b = 0;
        for (int x = firstColumn[j]; x < firstColumn[j + 1]; ++x) {
          r += line.Red(x);
          g += line.Green(x);
          b += line.Blue(x);
        }
        sums[3 * j] += r;
        sums[3 * j + 1] += g;
        sums[3 * j + 2] += b;
      }
    }
    for (int j = 0; j < W; ++j) {
      const double count = double(bottom - top) * (firstColumn[j + 1] - firstColumn[j]);
      for (int c = 0; c < 3; ++c) out[(size_t(i) * W + j) * 3 + c] = float(sums[3 * j + c] / count);
    }
  }
  return out;
}
}  // namespace

// Returns an empty image when the photo is of an unusable type, when a scaled side is under 1
// pixel or over 100000, or when a FreeImage step fails.
wxImage MakeCalibviewImage(FIBITMAP* photo, double zoom, double gamma) {
  const bool bytes = IsByteRgb(photo);
  if (!bytes && !IsFloatRgb(photo)) return wxImage();
  const int w = int(FreeImage_GetWidth(photo)), h = int(FreeImage_GetHeight(photo));
  // The scaled size is truncated: width 1000 at zoom 0.25 gives 250.
  const double scaledW = std::trunc(w * zoom);
  const double scaledH = std::trunc(h * zoom);
  // FreeImage cannot make a bitmap without pixels; the caller keeps what it shows.
  if (!(scaledW >= 1 && scaledH >= 1) || scaledW > 1e5 || scaledH > 1e5) return wxImage();
  const int W = int(scaledW), H = int(scaledH);

  // Shrinking averages boxes of photo pixels in one pass of our own; FreeImage's
  // filtered rescale costs several times as much on a large photo. It still enlarges.
  std::vector<float> pixels;
  // The box shrink is used only when neither side grows.
  if (W <= w && H <= h) {
    pixels = bytes ? ShrinkByBoxes(photo, ByteRows{photo}, W, H)
                   : ShrinkByBoxes(photo, FloatRows{photo}, W, H);
  } else {
    // Enlarging happens to small photos only; an 8-bit one goes through its float copy.
    FreeImagePtr floats(bytes ? ConvertToFloatRgb(photo) : nullptr);
    if (bytes && !floats) return wxImage();
    FreeImagePtr scaled(FreeImage_Rescale(bytes ? floats.get() : photo, W, H, FILTER_BOX));
    if (!scaled) return wxImage();
    pixels.resize(size_t(W) * H * 3);
    for (int i = 0; i < H; ++i) {
      const auto* line =
          reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(scaled.get(), H - 1 - i));
      for (int j = 0; j < W; ++j) {
        float* p = &pixels[(size_t(i) * W + j) * 3];
        p[0] = line[j].red;
        p[1] = line[j].green;
        p[2] = line[j].blue;
      }
    }
  }

  if (gamma == 0) gamma = 1.0;
  const float inverseGamma = static_cast<float>(1.0 / gamma);
  // The image is made without initialising its data; the loop writes all W × H × 3 bytes.
  wxImage image(W, H, false);
  unsigned char* out = image.GetData();
  for (const float c : pixels) {
    // A value of 1 gives 255; 0.5 at gamma 2.2 gives about 0.73, so 186. NaN, including pow of a
    // negative value, fails both tests and gives 0.
    const float byte = std::pow(c, inverseGamma) * 255.0f;
    *out++ = byte >= 255.0f ? 255 : byte > 0.0f ? static_cast<unsigned char>(byte) : 0;
  }
  return image;
}
