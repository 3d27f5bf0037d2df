#pragma once
// Full-size pictures cut short or damaged, as a failed download or a bad sector leaves
// them, and sound JPEG and OpenEXR files of the less common layouts, which a check of a
// file's structure must not take for cut ones.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/HostileImages.h"

namespace hostile {

/// A w x h picture of colour with grain over it, as a camera's: flat areas would
/// compress to almost nothing.
inline FreeImagePtr Grainy(int w, int h) {
  FreeImagePtr image = Gradient(w, h);
  unsigned seed = 1;
  for (int y = 0; y < h; ++y) {
    BYTE* p = FreeImage_GetScanLine(image.get(), y);
    for (int x = 0; x < w * 3; ++x) {
      seed = seed * 1103515245u + 12345u;
      p[x] = BYTE(p[x] + (seed >> 27));
    }
  }
  return image;
}

inline FreeImagePtr GrainyFloat(int w, int h) {
  FreeImagePtr image = FloatGradient(w, h);
  unsigned seed = 1;
  for (int y = 0; y < h; ++y) {
    auto* p = reinterpret_cast<float*>(FreeImage_GetScanLine(image.get(), y));
    for (int x = 0; x < w * 3; ++x) {
      seed = seed * 1103515245u + 12345u;
      p[x] += float(seed >> 24) / 4096;
    }
  }
  return image;
}

/// Where a single-part scan-line OpenEXR file's header ends (after its closing null
/// byte), and its offset table starts.
inline size_t ExrTableAt(const std::string& exr) {
  size_t at = 8;
  for (;;) {
    const size_t name = exr.find('\0', at);
    if (name == at) return at + 1;
    const size_t type = exr.find('\0', name + 1);
    at = type + 1 + 4 + GetLE(exr, type + 1, 4);
  }
}

/// A 24-megapixel JPEG with an EXIF block and a 4K float OpenEXR file (in chunks of 32
/// lines), each cut at 2 KB and at half, and the EXR with 64 KB of zeros a third of the
/// way in, over a chunk's start and inside a chunk's data.
inline std::vector<Image> FullSizeDamaged() {
  const std::string plain = Saved(FIF_JPEG, Grainy(6000, 4000).get(), 95);
  std::string segment("\xff\xe1\0\0", 4);
  const std::string exif = SoundExifBlock();
  PutBE(segment, 2, uint32_t(exif.size() + 2), 2);
  const std::string jpeg = plain.substr(0, 2) + segment + exif + plain.substr(2);
  const std::string exr = Saved(FIF_EXR, GrainyFloat(3840, 2160).get(), EXR_DEFAULT);
  std::vector<Image> table;
  for (const auto& [ending, bytes] : {std::make_pair(std::string("jpg"), jpeg),
                                      std::make_pair(std::string("exr"), exr)}) {
    table.push_back({"cut2k." + ending, bytes.substr(0, 2048), false});
    table.push_back({"cut_half." + ending, bytes.substr(0, bytes.size() / 2), false});
  }
  // The zeros from the start of the chunk that begins first past a third of the file.
  const size_t tableAt = ExrTableAt(exr);
  size_t chunk = exr.size() / 3;
  for (size_t i = 0; i < (2160 + 31) / 32; ++i) {
    const size_t at = GetLE(exr, tableAt + 8 * i, 4);
    if (at >= exr.size() / 3) {
      chunk = at;
      break;
    }
  }
  std::string hole = exr;
  hole.replace(chunk, 65536, 65536, '\0');
  table.push_back({"hole.exr", hole, false});
  // From a few bytes into that chunk's data, where no chunk header shows it.
  std::string inside = exr;
  inside.replace(chunk + 8 + 16, 65536, 65536, '\0');
  table.push_back({"hole_inside.exr", inside, false});
  return table;
}

/// An OpenEXR file of floats and its hole: zeros inside one chunk's data, from a few
/// bytes past its header, where no chunk header shows them.
struct ExrHole {
  Image image;
  size_t at;     ///< where the zeros start
};

/// A picture of w x h floats saved with each of FreeImage's chunk compressions of whole
/// lines (zip of 16 lines, piz of 32), with 16 KB of zeros (or, garbage, of bytes that are
/// not) in the data of the chunk that starts first past eighths / 8 of the file.
inline std::vector<ExrHole> ExrHolesInChunks(int w, int h, bool garbage = false, int eighths = 1) {
  FreeImagePtr floats = GrainyFloat(w, h);
  const struct {
    const char* name;
    int flags;
    int lines;
  } kinds[] = {{"hole_zip.exr", EXR_FLOAT | EXR_ZIP, 16}, {"hole_piz.exr", EXR_FLOAT | EXR_PIZ, 32}};
  std::string hole(16384, '\0');
  uint32_t seed = 11;
  if (garbage)
    for (char& c : hole) c = char((seed = seed * 1103515245 + 12345) >> 24 | 1);
  std::vector<ExrHole> table;
  for (const auto& kind : kinds) {
    std::string exr = Saved(FIF_EXR, floats.get(), kind.flags);
    const size_t tableAt = ExrTableAt(exr);
    const int chunks = (h + kind.lines - 1) / kind.lines;
    size_t at = 0;
    for (int i = 0; i < chunks && at == 0; ++i) {
      const size_t chunk = GetLE(exr, tableAt + 8 * size_t(i), 4);
      if (chunk >= exr.size() / 8 * size_t(eighths) && GetLE(exr, chunk + 4, 4) > 2 * hole.size())
        at = chunk + 8 + 16;
    }
    if (at > 0) exr.replace(at, hole.size(), hole);
    table.push_back({{kind.name, at > 0 ? exr : std::string(), false}, at});
  }
  return table;
}

// ---- JPEG ----

/// A 16 x 16 grey JPEG written here segment by segment, with a restart marker after every
/// one of its four blocks: each block's DC difference is 0 (00 in the standard table) and
/// its AC coefficients end at once (0 in its own), padded with ones to a byte.
inline std::string JpegWithRestarts() {
  std::string j("\xff\xd8", 2);
  // Quantisation table 0, all ones.
  j += std::string("\xff\xdb\0\x43\0", 5) + std::string(64, '\x01');
  // The frame: 8 bits, 16 x 16, one component of table 0 sampled 1 x 1.
  j += std::string("\xff\xc0\0\x0b\x08\0\x10\0\x10\x01\x01\x11\0", 13);
  // The standard luminance DC table (class 0, id 0): category 0 is code 00.
  j += std::string("\xff\xc4\0\x1f\0", 5);
  j += std::string("\0\x01\x05\x01\x01\x01\x01\x01\x01\0\0\0\0\0\0\0", 16);
  j += std::string("\0\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b", 12);
  // An AC table (class 1, id 0) of two codes: 0 ends the block, 10 is 0x01.
  j += std::string("\xff\xc4\0\x15\x10", 5);
  j += std::string("\x01\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16);
  j += std::string("\0\x01", 2);
  // A restart interval of one block.
  j += std::string("\xff\xdd\0\x04\0\x01", 6);
  j += std::string("\xff\xda\0\x08\x01\x01\0\0\x3f\0", 10);
  // Each block: DC category 0 (00), end of block (0), then ones: 0x1F.
  for (int block = 0; block < 4; ++block) {
    j.push_back('\x1f');
    if (block < 3) j += std::string("\xff", 1) + char(0xd0 + block);
  }
  return j + std::string("\xff\xd9", 2);
}

/// A JPEG whose EXIF block holds a thumbnail, a whole JPEG of its own: its end marker
/// comes before the picture's scan.
inline std::string JpegWithThumbnail(const std::string& jpeg) {
  const std::string thumbnail = Saved(FIF_JPEG, Gradient(8, 8).get(), JPEG_BASELINE);
  const std::string payload = SoundExifBlock() + thumbnail;
  std::string segment("\xff\xe1\0\0", 4);
  PutBE(segment, 2, uint32_t(payload.size() + 2), 2);
  return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

// ---- OpenEXR ----

/// The uncompressed scan-line file exr rewritten in decreasing line order: its line order
/// attribute says so, its chunks lie in the file from the last line to the first, and its
/// offset table (always in line order) points to them there.
inline std::string ExrDecreasing(const std::string& exr, unsigned lines) {
  const std::string attribute("lineOrder\0lineOrder\0\x01\0\0\0", 24);
  std::string out = exr;
  const size_t at = out.find(attribute);
  if (at == std::string::npos) return std::string();
  out[at + attribute.size()] = '\x01';
  const size_t table = ExrTableAt(out);
  std::vector<std::string> chunks;
  for (unsigned i = 0; i < lines; ++i) {
    const size_t from = GetLE(out, table + 8 * i, 4);
    const size_t to = i + 1 < lines ? GetLE(out, table + 8 * (i + 1), 4) : out.size();
    chunks.push_back(out.substr(from, to - from));
  }
  std::string body;
  size_t offset = table + 8 * lines;
  std::string newTable(8 * lines, '\0');
  for (unsigned i = lines; i-- > 0;) {
    PutLE(newTable, 8 * i, uint32_t(offset), 4);
    offset += chunks[i].size();
    body += chunks[i];
  }
  return out.substr(0, table) + newTable + body;
}

/// A sound file, and a length to cut it to inside its (first) picture's last scan or chunk.
struct Layout {
  Image image;
  size_t cut;
};

/// Sound files of the layouts a check of structure must follow, each named with its
/// ending: JPEG with bytes after the end, restart markers, progressive scans, a second
/// picture after the first (as multi-picture files hold), a thumbnail in the EXIF block;
/// OpenEXR of each compression FreeImage writes, in decreasing line order, and with an
/// offset table to rebuild.
inline std::vector<Layout> SoundLayouts() {
  FreeImagePtr colour = Grainy(64, 40);
  const std::string baseline = Saved(FIF_JPEG, colour.get(), JPEG_BASELINE);
  const std::string progressive = Saved(FIF_JPEG, colour.get(), JPEG_PROGRESSIVE);
  const std::string restarts = JpegWithRestarts();
  const std::string thumbnail = JpegWithThumbnail(baseline);
  const std::string exif = JpegWithApp1(SoundExifBlock());
  std::vector<Layout> table = {
      {{"trailing.jpg", baseline + std::string(3000, '\0') + "trailer", false}, baseline.size() - 3},
      {{"trailing_ff.jpg", baseline + std::string("\xff\xff\xff", 3), false}, baseline.size() - 3},
      {{"restarts.jpg", restarts, false}, restarts.size() - 3},
      {{"progressive.jpg", progressive, false}, progressive.size() - 3},
      {{"progressive_half.jpg", progressive, false}, progressive.size() / 2},
      {{"second.jpg", baseline + progressive, false}, baseline.size() - 3},
      {{"thumbnail.jpg", thumbnail, false}, thumbnail.size() - 3},
      {{"exif.jpg", exif, false}, exif.size() - 3},
  };
  FreeImagePtr floats = GrainyFloat(40, 38);
  const struct {
    const char* name;
    int flags;
  } kinds[] = {{"none", EXR_NONE | EXR_FLOAT}, {"zip", EXR_ZIP}, {"piz", EXR_PIZ},
               {"pxr24", EXR_PXR24}, {"b44", EXR_B44}, {"half", EXR_NONE}, {"lc", EXR_LC}};
  for (const auto& kind : kinds) {
    const std::string exr = Saved(FIF_EXR, floats.get(), kind.flags);
    table.push_back({{std::string(kind.name) + ".exr", exr, false}, exr.size() - 3});
  }
  const std::string decreasing = ExrDecreasing(Saved(FIF_EXR, floats.get(), EXR_NONE | EXR_FLOAT), 38);
  // Its first line's chunk, which the decoder reads last, lies at the end of the file.
  table.push_back({{"decreasing.exr", decreasing, false}, decreasing.size() - 3});
  // An offset table with an empty entry, which the decoder rebuilds by reading the chunks'
  // headers one after another; in the cut file it catches the end of the file as it goes.
  std::string rebuilt = Saved(FIF_EXR, floats.get(), EXR_ZIP);
  PutLE(rebuilt, ExrTableAt(rebuilt), 0, 4);
  table.push_back({{"rebuilt.exr", rebuilt, false}, rebuilt.size() - 3});
  return table;
}

}  // namespace hostile
