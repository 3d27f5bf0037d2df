#pragma once
// Image files that have broken readers: headers that claim far more pixels than they hold,
// headers the decoders mishandle, and files cut short. Each is made from a small real
// image, so the fault is the one named and nothing else.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "widgets/FreeImagePtr.h"

namespace hostile {

struct Image {
  std::string name;   ///< the file name, extension included
  std::string bytes;  ///< the file's content
  bool oversized;     ///< refused for its size rather than as damaged
};

/// The Radiance file whose row count overflows the decoder's int.
inline std::string RadianceHugeRows() {
  return "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 99999999999999999999 +X 16\n" +
         std::string(400, '\xff');
}

/// An OpenEXR magic number and version and nothing more.
inline std::string ExrMagicOnly() { return std::string("v/1\001\002\000\000\000", 8); }

/// A small real image saved by FreeImage in a format, as bytes.
inline std::string Saved(FREE_IMAGE_FORMAT format, FIBITMAP* image, int flags = 0) {
  TempDir dir;
  const std::string path = dir.File("saved");
  if (!FreeImage_Save(format, image, path.c_str(), flags)) return std::string();
  return TempDir::Read(path);
}

inline FreeImagePtr Gradient(int w, int h) {
  FreeImagePtr image(FreeImage_Allocate(w, h, 24));
  for (int y = 0; y < h; ++y) {
    BYTE* p = FreeImage_GetScanLine(image.get(), y);
    for (int x = 0; x < w; ++x, p += 3) p[0] = BYTE(x * 7), p[1] = BYTE(y * 5), p[2] = BYTE(x + y);
  }
  return image;
}

inline FreeImagePtr FloatGradient(int w, int h) {
  FreeImagePtr image(FreeImage_AllocateT(FIT_RGBF, w, h));
  for (int y = 0; y < h; ++y) {
    auto* p = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(image.get(), y));
    for (int x = 0; x < w; ++x) p[x] = FIRGBF{x / float(w), y / float(h), 0.5f};
  }
  return image;
}

inline void PutBE(std::string& s, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + i] = char(v >> (8 * (bytes - 1 - i)));
}
inline void PutLE(std::string& s, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + i] = char(v >> (8 * i));
}
inline uint32_t GetLE(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | uint8_t(s[at + i]);
  return v;
}

inline uint32_t Crc32(const std::string& s, size_t from, size_t n) {
  uint32_t crc = 0xffffffffu;
  for (size_t i = from; i < from + n; ++i) {
    crc ^= uint8_t(s[i]);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

/// A PNG whose header claims w x h, its check sum made good.
inline std::string PngClaiming(uint32_t w, uint32_t h) {
  std::string png = Saved(FIF_PNG, Gradient(4, 4).get());
  // Signature (8), IHDR length (4), "IHDR" at 12, width at 16, height at 20, CRC at 29.
  PutBE(png, 16, w, 4);
  PutBE(png, 20, h, 4);
  PutBE(png, 29, Crc32(png, 12, 17), 4);
  return png;
}

/// A baseline JPEG whose frame header claims w x h.
inline std::string JpegClaiming(uint16_t w, uint16_t h) {
  std::string jpeg = Saved(FIF_JPEG, Gradient(16, 16).get(), JPEG_BASELINE);
  const size_t sof = jpeg.find("\xff\xc0");
  if (sof == std::string::npos) return std::string();
  PutBE(jpeg, sof + 5, h, 2);
  PutBE(jpeg, sof + 7, w, 2);
  return jpeg;
}

/// An OpenEXR file whose data window claims w x h.
inline std::string ExrClaiming(int32_t w, int32_t h) {
  std::string exr = Saved(FIF_EXR, FloatGradient(4, 4).get(), EXR_NONE);
  const std::string attribute("dataWindow\0box2i\0", 17);
  const size_t at = exr.find(attribute);
  if (at == std::string::npos) return std::string();
  const size_t box = at + attribute.size() + 4;  // past the value's length
  PutLE(exr, box + 8, uint32_t(w - 1), 4);
  PutLE(exr, box + 12, uint32_t(h - 1), 4);
  return exr;
}

/// A little-endian TIFF whose image width and length tags claim w x h.
inline std::string TiffClaiming(uint32_t w, uint32_t h) {
  std::string tiff = Saved(FIF_TIFF, Gradient(4, 4).get(), TIFF_NONE);
  if (tiff.compare(0, 2, "II") != 0) return std::string();
  const size_t ifd = GetLE(tiff, 4, 4);
  const unsigned entries = GetLE(tiff, ifd, 2);
  for (unsigned i = 0; i < entries; ++i) {
    const size_t e = ifd + 2 + 12 * i;
    const unsigned tag = GetLE(tiff, e, 2);
    if (tag != 256 && tag != 257) continue;
    PutLE(tiff, e + 2, 4, 2);  // as LONG, which holds any size
    PutLE(tiff, e + 8, tag == 256 ? w : h, 4);
  }
  return tiff;
}

/// A real 1-bit PNG one row and one column larger than the 16384 x 8192 budget.
inline std::string OversizedBitmapPng() {
  FreeImagePtr image(FreeImage_Allocate(16385, 8193, 1));
  return Saved(FIF_PNG, image.get());
}

/// The words of the refusal the image must meet.
inline std::string RefusalPhrase(const Image& image) {
  if (!image.oversized) return "is damaged or cut short";
  return image.name == "bits.png" ? "claims 16385 x 8193 pixels" : "claims 40000 x 40000 pixels";
}

/// The images that must be refused, each under the name a set might give it.
inline std::vector<Image> Table() {
  std::vector<Image> table = {
      {"bomb.png", PngClaiming(40000, 40000), true},
      {"bomb.jpg", JpegClaiming(40000, 40000), true},
      {"bomb.exr", ExrClaiming(40000, 40000), true},
      {"bomb.tif", TiffClaiming(40000, 40000), true},
      {"bits.png", OversizedBitmapPng(), true},
      {"rows.hdr", RadianceHugeRows(), false},
      // The Radiance file where a JPEG is expected: the type comes from the content.
      {"evil_thumb.jpg", RadianceHugeRows(), false},
      {"magic.exr", ExrMagicOnly(), false},
      // Within the budget, but far too short for the offset table of 100 million lines.
      {"lines.exr", ExrClaiming(1, 100000000), false},
  };
  const std::string jpeg = Saved(FIF_JPEG, Gradient(256, 256).get(), JPEG_QUALITYGOOD);
  table.push_back({"cut.jpg", jpeg.substr(0, jpeg.size() / 2), false});
  const std::string exr = Saved(FIF_EXR, FloatGradient(16, 16).get(), EXR_NONE);
  for (size_t cut : {12, 40, 56, 64, 80, 150, 400})
    table.push_back({"cut" + std::to_string(cut) + ".exr", exr.substr(0, cut), false});
  return table;
}

}  // namespace hostile
