#pragma once
// Damaged files of the container formats: Photoshop, Windows icon, run-length Targa,
// JNG, WebP and JPEG-XR, each built here from its documented layout around a small real
// picture, then damaged one way: entry counts, offsets past their block, directories
// that point back at themselves, lengths cut short.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/HostileImages.h"

namespace hostile {

inline std::string BigEndian(uint32_t v, int bytes) {
  std::string s(size_t(bytes), '\0');
  PutBE(s, 0, v, bytes);
  return s;
}
inline std::string LittleEndian(uint32_t v, int bytes) {
  std::string s(size_t(bytes), '\0');
  PutLE(s, 0, v, bytes);
  return s;
}

// ---- Photoshop ----

/// One image resource: its signature, id, an empty name (padded to two bytes), its
/// length and its data padded to an even length.
inline std::string PsdResource(uint16_t id, const std::string& data) {
  std::string r = "8BIM" + BigEndian(id, 2) + std::string(2, '\0') + BigEndian(uint32_t(data.size()), 4);
  r += data;
  if (data.size() % 2) r.push_back('\0');
  return r;
}

/// A thumbnail resource's data: its 28-byte header claiming w x h, then the pixels
/// (format 0, stored) or a JPEG stream (format 1).
inline std::string PsdThumbnailData(uint32_t format, uint32_t w, uint32_t h, const std::string& pixels) {
  const uint32_t rowBytes = (w * 24 + 31) / 32 * 4;
  return BigEndian(format, 4) + BigEndian(w, 4) + BigEndian(h, 4) + BigEndian(rowBytes, 4) +
         BigEndian(rowBytes * h, 4) + BigEndian(uint32_t(pixels.size()), 4) + BigEndian(24, 2) +
         BigEndian(1, 2) + pixels;
}

/// The rows of a picture of 8 bits a sample, channel after channel, from the gradient.
inline std::string PsdPlanes(uint32_t w, uint32_t h, uint16_t channels) {
  std::string planes;
  for (uint16_t c = 0; c < channels; ++c)
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) planes.push_back(char(x * 7 + y * 5 + c * 60));
  return planes;
}

/// Each row of planes as literal packets of at most 128 bytes; counts has the length of
/// each coded row, as the file's table holds them.
inline std::string PackRows(const std::string& planes, uint32_t rowBytes, std::string& counts) {
  std::string packed;
  counts.clear();
  for (size_t row = 0; row + rowBytes <= planes.size(); row += rowBytes) {
    const size_t start = packed.size();
    for (size_t x = 0; x < rowBytes; x += 128) {
      const size_t n = std::min<size_t>(128, rowBytes - x);
      packed.push_back(char(n - 1));
      packed.append(planes, row + x, n);
    }
    counts += BigEndian(uint32_t(packed.size() - start), 2);
  }
  return packed;
}

/// A Photoshop file: header, empty colour-mode data, the resources, an empty layer
/// section and the picture, whose data follows its compression word as given.
inline std::string Psd(uint32_t w, uint32_t h, uint16_t channels, const std::string& resources,
                       uint16_t compression, const std::string& data, uint16_t depth = 8,
                       uint16_t mode = 3) {
  std::string psd = "8BPS" + BigEndian(1, 2) + std::string(6, '\0') + BigEndian(channels, 2) +
                    BigEndian(h, 4) + BigEndian(w, 4) + BigEndian(depth, 2) + BigEndian(mode, 2);
  psd += BigEndian(0, 4);
  psd += BigEndian(uint32_t(resources.size()), 4) + resources;
  psd += BigEndian(0, 4);
  return psd + BigEndian(compression, 2) + data;
}

/// A sound 16 x 8 RGB file with stored pixels.
inline std::string PsdStored(const std::string& resources = std::string()) {
  return Psd(16, 8, 3, resources, 0, PsdPlanes(16, 8, 3));
}

/// A sound 200 x 6 RGB file with run-length rows (two packets a row).
inline std::string PsdRunLength() {
  std::string counts;
  const std::string packed = PackRows(PsdPlanes(200, 6, 3), 200, counts);
  return Psd(200, 6, 3, std::string(), 1, counts + packed);
}

/// Where the picture's compression word of a file made by Psd starts.
inline size_t PsdPictureAt(const std::string& psd) {
  const size_t resourcesAt = 26 + 4;
  return resourcesAt + 4 + GetBE(psd, resourcesAt, 4) + 4;
}

// ---- Windows icon ----

/// A 16 x 16 entry stored as a bitmap of bits per pixel (24 or 32): its header, with
/// the height of both masks, the colour rows and the transparency mask.
inline std::string IconBitmap(uint32_t bits) {
  std::string b = LittleEndian(40, 4) + LittleEndian(16, 4) + LittleEndian(32, 4) +
                  LittleEndian(1, 2) + LittleEndian(bits, 2) + std::string(24, '\0');
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      for (uint32_t c = 0; c < bits / 8; ++c) b.push_back(char(x * 16 + c * 40 + y));
  return b + std::string(16 * 4, '\0');
}

/// An icon file of the entries, each described by the directory as it is.
inline std::string Icon(const std::vector<std::string>& entries) {
  std::string ico = LittleEndian(0, 2) + LittleEndian(1, 2) + LittleEndian(uint32_t(entries.size()), 2);
  uint32_t at = uint32_t(6 + 16 * entries.size());
  for (const std::string& e : entries) {
    ico += std::string("\x10\x10\0\0", 4) + LittleEndian(1, 2) + LittleEndian(24, 2) +
           LittleEndian(uint32_t(e.size()), 4) + LittleEndian(at, 4);
    at += uint32_t(e.size());
  }
  for (const std::string& e : entries) ico += e;
  return ico;
}

// ---- Targa ----

/// An 18-byte Targa header of a type (9 colour-mapped, 10 colour, 11 grey, run-length)
/// claiming w x h pixels of bits each.
inline std::string TargaHeader(uint8_t type, uint16_t w, uint16_t h, uint8_t bits) {
  std::string t(18, '\0');
  t[2] = char(type);
  if (type == 9) {  // a colour map of 256 entries of 24 bits
    t[1] = 1;
    PutLE(t, 5, 256, 2);
    t[7] = 24;
  }
  PutLE(t, 12, w, 2);
  PutLE(t, 14, h, 2);
  t[16] = char(bits);
  return t;
}

/// A picture of one colour in run-length packets of 128 pixels, the best the coding
/// does: w x h must be a multiple of 128.
inline std::string TargaUniform(uint16_t w, uint16_t h) {
  std::string t = TargaHeader(10, w, h, 24);
  for (uint32_t n = 0; n < uint32_t(w) * h / 128; ++n) t += std::string("\xff\x20\x40\x60", 4);
  return t;
}

// ---- JNG ----

inline std::string PngChunk(const std::string& type, const std::string& data) {
  std::string c = BigEndian(uint32_t(data.size()), 4) + type + data;
  return c + BigEndian(Crc32(c, 4, c.size() - 4), 4);
}

/// A JNG holding the JPEG, which is w x h.
inline std::string Jng(uint32_t w, uint32_t h, const std::string& jpeg) {
  const std::string header = BigEndian(w, 4) + BigEndian(h, 4) + std::string("\x0a\x08\x08\0\0\0\0\0", 8);
  return std::string("\x8bJNG\r\n\x1a\n", 8) + PngChunk("JHDR", header) + PngChunk("JDAT", jpeg) +
         PngChunk("IEND", std::string());
}

// ---- WebP ----

/// A WebP file of a small picture in the extended form, with an EXIF chunk of the block.
inline std::string WebpWithExif(const std::string& exif) {
  const std::string simple = Saved(FIF_WEBP, Gradient(16, 16).get());
  if (simple.size() < 20 || simple.compare(12, 3, "VP8") != 0) return std::string();
  auto chunk = [](const std::string& type, const std::string& data) {
    std::string c = type + LittleEndian(uint32_t(data.size()), 4) + data;
    if (data.size() % 2) c.push_back('\0');
    return c;
  };
  // Flags (EXIF), three reserved bytes, the canvas's width and height less one.
  const std::string vp8x = std::string("\x08\0\0\0", 4) + LittleEndian(15, 3) + LittleEndian(15, 3);
  std::string webp = "RIFF" + std::string(4, '\0') + "WEBP" + chunk("VP8X", vp8x) +
                     simple.substr(12) + chunk("EXIF", exif);
  PutLE(webp, 4, uint32_t(webp.size() - 8), 4);
  return webp;
}

// ---- JPEG-XR ----

/// A JPEG-XR container of a 16 x 16 picture of 24 bits, its first directory pointing to
/// EXIF directories at its end, each with one pointer entry of the tag: the first to
/// itself, or, with two, each to the other. Its coded picture is left out: the decoder
/// reads the metadata before it.
inline std::string JpegXrWithExifLoop(uint16_t pointerTag, int directories) {
  auto entry = [](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    return LittleEndian(tag, 2) + LittleEndian(type, 2) + LittleEndian(count, 4) + LittleEndian(value, 4);
  };
  const uint32_t guidAt = 8, firstAt = 24, entries = 9;
  const uint32_t exifAt = firstAt + 2 + 12 * entries + 4, exifSize = 2 + 12 + 4;
  const uint32_t end = exifAt + exifSize * uint32_t(directories);
  std::string jxr = std::string("II\xbc\x01", 4) + LittleEndian(firstAt, 4);
  // The pixel format, 24-bit BGR.
  jxr += std::string("\x24\xc3\xdd\x6f\x03\x4e\xfe\x4b\xb1\x85\x3d\x77\x76\x8d\xc9\x0c", 16);
  jxr += LittleEndian(entries, 2) + entry(0x8769, 4, 1, exifAt) + entry(0xBC01, 1, 16, guidAt) +
         entry(0xBC02, 4, 1, 0) + entry(0xBC80, 4, 1, 16) + entry(0xBC81, 4, 1, 16) +
         entry(0xBC82, 11, 1, 0x42900000u) + entry(0xBC83, 11, 1, 0x42900000u) +
         entry(0xBCC0, 4, 1, end) + entry(0xBCC1, 4, 1, 0) + LittleEndian(0, 4);
  for (int d = 0; d < directories; ++d) {
    const uint32_t to = exifAt + exifSize * uint32_t((d + 1) % directories);
    jxr += LittleEndian(1, 2) + entry(pointerTag, 4, 1, to) + LittleEndian(0, 4);
  }
  return jxr;
}

// ---- The tables ----

/// Files the program's own header checks refuse as damaged, whatever the decoder would
/// make of them.
inline std::vector<Image> DamagedContainers() {
  std::vector<Image> table;
  // Photoshop: pixels stored as they are, 8000 x 16000 claimed in 1 KB.
  table.push_back({"claim.psd", Psd(8000, 16000, 3, std::string(), 0, std::string(1000, 'p')), false});
  const std::string stored = PsdStored();
  AddCuts(table, "stored.psd", stored, PsdPictureAt(stored));
  const std::string rle = PsdRunLength();
  const size_t rleAt = PsdPictureAt(rle);
  AddCuts(table, "rle.psd", rle, rleAt + 2);
  table.push_back({"cut_counts.psd", rle.substr(0, rleAt + 2 + 10), false});
  {  // One row's count runs past the file.
    std::string counts = rle;
    PutBE(counts, rleAt + 2 + 4, 60000, 2);
    table.push_back({"count.psd", counts, false});
  }
  {  // The resource section claims more than the file.
    std::string section = stored;
    PutBE(section, 30, 0x7FFFFF00u, 4);
    table.push_back({"resources.psd", section, false});
  }
  // Stored thumbnails claiming 60000 x 60000, in both resource kinds.
  table.push_back({"thumb.psd", PsdStored(PsdResource(0x040C, PsdThumbnailData(0, 60000, 60000, "xyz"))), false});
  table.push_back({"thumb4.psd", PsdStored(PsdResource(0x0409, PsdThumbnailData(0, 60000, 60000, "xyz"))), false});
  // One whose rows' bytes times its height pass 64 bits.
  table.push_back({"thumb_wrap.psd", PsdStored(PsdResource(0x040C, PsdThumbnailData(0, 0xFFFFFFFFu, 0xFFFFFFFFu, "xyz"))), false});
  // A stored thumbnail whose rows outrun the resource, and a resource longer than its section.
  table.push_back({"thumb_rows.psd", PsdStored(PsdResource(0x040C, PsdThumbnailData(0, 16, 16, std::string(100, 'r')))), false});
  {
    const std::string jpeg = Saved(FIF_JPEG, Gradient(16, 16).get(), JPEG_BASELINE);
    std::string resource = PsdResource(0x040C, PsdThumbnailData(1, 16, 16, jpeg));
    PutBE(resource, 8, uint32_t(resource.size() + 400), 4);
    table.push_back({"thumb_length.psd", PsdStored(resource), false});
  }

  // Windows icons: cut, entries claiming more entries or bytes than the file holds.
  const std::string icon = Icon({IconBitmap(24)});
  AddCuts(table, "a.ico", icon, 6 + 16 + 40);
  table.push_back({"cut_directory.ico", icon.substr(0, 6 + 8), false});
  const std::string two = Icon({IconBitmap(32), IconBitmap(24)});
  AddCuts(table, "two.ico", two, 6 + 32 + 40);
  {
    std::string entries = icon;
    PutLE(entries, 4, 4000, 2);
    table.push_back({"entries.ico", entries, false});
    std::string offset = icon;
    PutLE(offset, 6 + 12, 0xFFFFFF00u, 4);
    table.push_back({"offset.ico", offset, false});
    std::string size = two;
    PutLE(size, 6 + 16 + 8, 0x7FFFFFFFu, 4);
    table.push_back({"size.ico", size, false});
  }

  // Run-length Targa: 19 bytes claiming 2815 x 22829, the other kinds, and cuts of a
  // picture already at the best coding.
  table.push_back({"claim.tga", TargaHeader(10, 2815, 22829, 24) + "\x01", false});
  table.push_back({"claim_map.tga", TargaHeader(9, 4000, 4000, 8) + std::string(768, '\x40') + "\x80", false});
  table.push_back({"claim_grey.tga", TargaHeader(11, 4000, 4000, 8) + std::string(60, '\x80'), false});
  const std::string uniform = TargaUniform(256, 64);
  for (size_t cut : {size_t(19), uniform.size() / 2, uniform.size() - 1})
    table.push_back({"cut" + std::to_string(cut) + "_rle.tga", uniform.substr(0, cut), false});
  return table;
}

/// Files whose only harm is done inside the decoder's own metadata readers: EXIF blocks
/// in Photoshop resources (even when sound), in a JNG's JPEG and in a WebP chunk,
/// and JPEG-XR EXIF directories that lead back to themselves. Each crashes or aborts the
/// decoder; only a decoder apart from the program survives them.
inline std::vector<Image> DecoderFaults() {
  std::vector<Image> table;
  const std::string sound = SoundExifBlock();
  // Photoshop's EXIF resources hold the TIFF structure without the "Exif" prefix.
  table.push_back({"exif3.psd", PsdStored(PsdResource(0x0423, sound.substr(6))), false});
  table.push_back({"exif1.psd", PsdStored(PsdResource(0x0422, sound.substr(6))), false});
  // A WebP chunk holds the TIFF structure alone: one with the JPEG's header is read wrong.
  table.push_back({"exif_header.webp", WebpWithExif(sound), false});
  for (const Image& block : DamagedExifBlocks()) {
    if (block.name != "entries" && block.name != "first_count") continue;
    const std::string tiff = block.bytes.substr(6);
    table.push_back({"exif3_" + block.name + ".psd", PsdStored(PsdResource(0x0423, tiff)), false});
    table.push_back({"exif1_" + block.name + ".psd", PsdStored(PsdResource(0x0422, tiff)), false});
    table.push_back({"exif_" + block.name + ".jng", Jng(32, 24, JpegWithApp1(block.bytes)), false});
    table.push_back({"exif_" + block.name + ".webp", WebpWithExif(block.bytes), false});
  }
  table.push_back({"exif_self.jxr", JpegXrWithExifLoop(0x8769, 1), false});
  table.push_back({"exif_pair.jxr", JpegXrWithExifLoop(0x8769, 2), false});
  table.push_back({"interop_self.jxr", JpegXrWithExifLoop(0xA005, 1), false});
  return table;
}

}  // namespace hostile
