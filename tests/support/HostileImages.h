#pragma once
// Image files that have broken readers: headers that claim far more pixels than they hold,
// headers the decoders mishandle, and files cut short. Each is made from a small real
// image, so the fault is the one named and nothing else.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "imageloader/FreeImagePtr.h"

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

inline uint32_t GetBE(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | uint8_t(s[at + i]);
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

/// A baseline JPEG with a sound frame header and, after it, a Huffman table of an index
/// there is none of: its header cannot be read.
inline std::string JpegWithBadTable() {
  std::string jpeg = Saved(FIF_JPEG, Gradient(16, 16).get(), JPEG_BASELINE);
  const size_t sof = jpeg.find("\xff\xc0");
  const size_t table = jpeg.find("\xff\xc4");
  if (sof == std::string::npos || table == std::string::npos || table < sof) return std::string();
  jpeg[table + 4] = '\x17';  // an AC table numbered 7 (0 to 3 exist)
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

/// The OpenEXR file without its compression attribute (renamed to one the decoder does
/// not know).
inline std::string ExrWithoutCompression(std::string exr) {
  const size_t at = exr.find(std::string("compression\0compression\0", 24));
  if (at == std::string::npos) return std::string();
  exr[at] = 'C';
  return exr;
}

/// The single-part scan-line OpenEXR file with its offset table's first entry pointing
/// past its end.
inline std::string ExrFirstChunkPastTheEnd(std::string exr) {
  size_t at = 8;  // past the magic number and version, to the end of the header
  for (;;) {
    const size_t name = exr.find('\0', at);
    if (name == std::string::npos) return std::string();
    if (name == at) break;
    const size_t type = exr.find('\0', name + 1);
    at = type + 1 + 4 + GetLE(exr, type + 1, 4);
  }
  PutLE(exr, at + 1, uint32_t(exr.size() + 1000), 4);
  return exr;
}

/// An OpenEXR file whose channel list claims more bytes than its entries take: the decoder
/// reads the list by its entries and then, out of step, an attribute of 1.7 GB from the
/// bytes that follow.
inline std::string ExrChannelListOutOfStep() {
  std::string exr = Saved(FIF_EXR, FloatGradient(4, 4).get(), EXR_NONE);
  const std::string attribute("channels\0chlist\0", 16);
  const size_t at = exr.find(attribute);
  if (at == std::string::npos) return std::string();
  const size_t sizeAt = at + attribute.size();
  const uint32_t size = GetLE(exr, sizeAt, 4);
  const std::string extra = std::string("x\0y\0\0\0ch", 8);
  PutLE(exr, sizeAt, size + uint32_t(extra.size()), 4);
  exr.insert(sizeAt + 4 + size, extra);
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

/// Cuts of a file saved in a format: its header and a byte, half, all but the last byte of
/// its pixels (by default the file's last).
inline void AddCuts(std::vector<Image>& table, const std::string& name, const std::string& bytes,
                    size_t header, size_t pixelsEnd = 0) {
  if (pixelsEnd == 0) pixelsEnd = bytes.size();
  for (size_t cut : {header + 1, bytes.size() / 2, pixelsEnd - 1})
    table.push_back({"cut" + std::to_string(cut) + "_" + name, bytes.substr(0, cut), false});
}

/// Formats whose decoders read stored pixels and fill what the file lacks: headers that
/// claim the largest picture allowed over a few bytes, and real pictures cut short.
inline std::vector<Image> CutRawPictures() {
  std::vector<Image> table = {
      {"claim.pfm", "PF\n16384 8192\n-1.0\n0123456789AB", false},
      {"claim.ppm", "P6\n16384 8192\n255\nabc", false},
      {"claim16.pgm", "P5 16384 8192 65535 abcdef", false},
      {"claim.pbm", "P4\n# a comment\n16384 8192\nabc", false},
      {"claim_text.ppm", "P3\n16384 8192\n255\n1 2 3\n", false},
      // The decoder skips whatever is no digit before a number.
      {"words.ppm", "P6\n16384 8192lineOrder\n255\nabc", false},
      {"control.pfm", std::string("PF\n\t\0" "163849 812\n-1.0\n0123", 25), false},
      // A scale line longer than the decoder's buffer, which it then reads past.
      {"scale.pfm", "Pf\n1\n1\n" + std::string(255, ' ') + "\n\1\2\3\4", false},
      // Found by the fuzzer: an identifier longer than the file, no image type and a
      // footer that ends past the file's start; the decoder asked for 2^64 - 54 MB.
      {"footer.tga", std::string("\xf1\x06\0\0\0\0\0TRUEVISION-XFILE.", 25), false},
  };
  FreeImagePtr colour = Gradient(48, 20);
  FreeImagePtr grey(FreeImage_ConvertToGreyscale(colour.get()));
  FreeImagePtr bits(FreeImage_Allocate(48, 20, 1));
  for (int y = 0; y < 20; ++y) std::memset(FreeImage_GetScanLine(bits.get(), y), 0x5A ^ y, 6);
  AddCuts(table, "a.pfm", Saved(FIF_PFM, FloatGradient(48, 20).get()), 16);
  AddCuts(table, "a.ppm", Saved(FIF_PPMRAW, colour.get()), 12);
  AddCuts(table, "a.pgm", Saved(FIF_PGMRAW, grey.get()), 12);
  AddCuts(table, "a.pbm", Saved(FIF_PBMRAW, bits.get()), 8);
  AddCuts(table, "a.bmp", Saved(FIF_BMP, colour.get()), 54);
  AddCuts(table, "grey.bmp", Saved(FIF_BMP, grey.get()), 54 + 1024);
  AddCuts(table, "a.tga", Saved(FIF_TARGA, colour.get()), 18, 18 + 48 * 20 * 3);  // a footer follows
  // In text a sample takes a digit and a blank at least: a tenth is too short for any.
  const std::string text = Saved(FIF_PGM, grey.get(), PNM_SAVE_ASCII);
  table.push_back({"cut_text.pgm", text.substr(0, text.size() / 10), false});
  return table;
}

/// A small JPEG with an APP1 segment of the payload right after its start marker.
inline std::string JpegWithApp1(const std::string& payload) {
  const std::string jpeg = Saved(FIF_JPEG, Gradient(32, 24).get(), JPEG_QUALITYGOOD);
  std::string segment("\xff\xe1\0\0", 4);
  PutBE(segment, 2, uint32_t(payload.size() + 2), 2);
  return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

/// A sound little-endian EXIF block, from "Exif\0\0" on: the first directory points to
/// the EXIF one, which holds ExposureTime 1/125, FNumber 5.6, ISOSpeedRatings 400 and a
/// 16-byte maker note. Offsets below count from the TIFF header at 6.
struct ExifLayout {
  static constexpr size_t kFirstCount = 6 + 8, kExifPointer = 6 + 18, kNextDirectory = 6 + 22;
  static constexpr size_t kExifCount = 6 + 26, kTimeCount = 6 + 32, kTimeOffset = 6 + 36;
  static constexpr size_t kNoteCount = 6 + 68, kNoteOffset = 6 + 72;
  // The rationals: numerator, then denominator.
  static constexpr size_t kTimeValue = 6 + 80, kFNumberValue = 6 + 88;
};
inline std::string SoundExifBlock() {
  std::string t("Exif\0\0II*\0", 10);
  auto put = [&t](uint32_t v, int bytes) {
    t.append(size_t(bytes), '\0');
    PutLE(t, t.size() - size_t(bytes), v, bytes);
  };
  auto entry = [&](uint32_t tag, uint32_t type, uint32_t count, uint32_t value) {
    put(tag, 2), put(type, 2), put(count, 4), put(value, 4);
  };
  put(8, 4);
  put(1, 2), entry(0x8769, 4, 1, 26), put(0, 4);  // the EXIF directory at 26
  put(4, 2);
  entry(0x829A, 5, 1, 80);  // ExposureTime
  entry(0x829D, 5, 1, 88);  // FNumber
  entry(0x8827, 3, 1, 400);  // ISOSpeedRatings, in the entry itself
  entry(0x927C, 7, 16, 96);  // MakerNote
  put(0, 4);
  put(1, 4), put(125, 4), put(56, 4), put(10, 4);
  t.append("Maker\0notes 0123", 16);
  return t;
}

/// EXIF blocks that point outside themselves: counts, value offsets, directory pointers
/// and maker-note pointers, and one cut short; and sound ones whose exposure values no
/// camera writes.
inline std::vector<Image> DamagedExifBlocks() {
  using L = ExifLayout;
  std::vector<Image> table;
  auto add = [&table](const std::string& name, size_t at, uint32_t value, int bytes) {
    std::string block = SoundExifBlock();
    PutLE(block, at, value, bytes);
    table.push_back({name, block, false});
  };
  // A directory claiming 65535 entries in a 30-byte block.
  table.push_back(
      {"entries", std::string("Exif\0\0II*\0\x08\0\0\0\xff\xff", 16) + std::string(20, '\0'),
       false});
  add("first_count", L::kFirstCount, 65535, 2);
  add("exif_count", L::kExifCount, 4000, 2);
  add("value_offset", L::kTimeOffset, 0xFFFFFFF0u, 4);
  add("value_count", L::kTimeCount, 0x40000000u, 4);
  add("exif_pointer", L::kExifPointer, 0x7FFFFFF0u, 4);
  add("exif_loop", L::kExifPointer, 8, 4);
  add("next_directory", L::kNextDirectory, 0x00FFFF00u, 4);
  add("note_offset", L::kNoteOffset, 0xFFFFFF00u, 4);
  add("note_count", L::kNoteCount, 0xFFFFFFF0u, 4);
  table.push_back({"cut_block", SoundExifBlock().substr(0, 40), false});
  add("zero_time", L::kTimeValue, 0, 4);
  add("two_days", L::kTimeValue, 20000000, 4);  // 20000000/125 s
  add("zero_f", L::kFNumberValue, 0, 4);
  add("f0.2", L::kFNumberValue, 2, 4);
  add("f5000", L::kFNumberValue, 50000, 4);
  return table;
}

/// The blocks above, each in a small JPEG. Each picture loads; its tags cannot be read.
inline std::vector<Image> DamagedExifPhotos() {
  std::vector<Image> table = DamagedExifBlocks();
  for (Image& image : table) {
    image.name += ".jpg";
    image.bytes = JpegWithApp1(image.bytes);
  }
  return table;
}

/// The words of the refusal the image must meet.
inline std::string RefusalPhrase(const Image& image) {
  if (!image.oversized) return "is damaged or cut short";
  return image.name == "bits.png" ? "claims 16385 x 8193 pixels" : "claims 40000 x 40000 pixels";
}

inline std::vector<Image> DamagedContainers();  // DamagedImages.h
inline std::vector<Image> DecoderFaults();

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
      // A picture as wide as the budget allows, its first chunk past the end, as the fuzzer
      // found it: the decoder would take 1.5 GB for the picture first. Without its
      // compression attribute the decoder takes it for zip, in chunks of 16 lines.
      {"wide.exr", ExrFirstChunkPastTheEnd(ExrClaiming(8388608, 16)), false},
      {"wide_zip.exr", ExrFirstChunkPastTheEnd(ExrWithoutCompression(ExrClaiming(8388608, 16))), false},
      {"chlist.exr", ExrChannelListOutOfStep(), false},
  };
  const std::string jpeg = Saved(FIF_JPEG, Gradient(256, 256).get(), JPEG_QUALITYGOOD);
  table.push_back({"cut.jpg", jpeg.substr(0, jpeg.size() / 2), false});
  table.push_back({"table.jpg", JpegWithBadTable(), false});
  const std::string exr = Saved(FIF_EXR, FloatGradient(16, 16).get(), EXR_NONE);
  for (size_t cut : {12, 40, 56, 64, 80, 150, 400})
    table.push_back({"cut" + std::to_string(cut) + ".exr", exr.substr(0, cut), false});
  for (Image& image : CutRawPictures()) table.push_back(std::move(image));
  for (Image& image : DamagedContainers()) table.push_back(std::move(image));
  for (Image& image : DecoderFaults()) table.push_back(std::move(image));
  return table;
}

}  // namespace hostile

#include "support/DamagedImages.h"
