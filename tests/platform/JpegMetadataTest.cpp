#include "imagedecoder/JpegMetadata.h"

#include <gtest/gtest.h>

#include <string>

#include "support/JpegSegments.h"

namespace {

using jpegsegments::Segment;

// What the decoder is given, read back through the spliced stream.
std::string ReadBack(const std::string& bytes, JpegWithoutMetadata& jpeg, bool& isJpeg) {
  std::string copy = bytes;
  FILE* file = fmemopen(&copy[0], copy.size(), "rb");
  isJpeg = LeaveOutJpegMetadata(file, jpeg);
  std::string out;
  if (isJpeg) {
    FILE* spliced = OpenSplicedStream(file, jpeg.runs);
    for (int c; (c = std::fgetc(spliced)) != EOF;) out.push_back(char(c));
    fclose(spliced);
  }
  fclose(file);
  return out;
}

const std::string kStart("\xff\xd8", 2);
const std::string kScan = Segment(0xDA, "scan header") + "entropy \xff\x00 data\xff\xd9";
const std::string kExif = std::string("Exif\0\0II*\0\x08\0\0\0", 14);

// EXIF, XMP, ICC and IPTC segments are left out wherever they stand before the scan;
// what a picture needs stays, byte for byte, and the scan is not looked into.
TEST(LeaveOutJpegMetadata, KeepsOnlyWhatThePictureNeeds) {
  const std::string jfif = Segment(0xE0, std::string("JFIF\0\1\1", 7));
  const std::string tables = Segment(0xDB, "quantisation") + Segment(0xC0, "frame");
  const std::string adobe = Segment(0xEE, "Adobe colour");
  struct Case {
    const char* name;
    std::string bytes, kept, exif;
  } cases[] = {
      {"none", kStart + jfif + tables + kScan, kStart + jfif + tables + kScan, ""},
      {"every kind",
       kStart + Segment(0xE1, kExif) + jfif + Segment(0xE2, "ICC_PROFILE") +
           Segment(0xFE, "comment") + Segment(0xED, "Photoshop 3.0") + adobe +
           Segment(0xE1, "http://ns.adobe.com/xap/1.0/") + tables + kScan,
       kStart + jfif + Segment(0xFE, "comment") + adobe + tables + kScan, kExif},
      {"the first EXIF block is handed out",
       kStart + Segment(0xE1, "http://ns.adobe.com/xap/1.0/") + Segment(0xE1, kExif) +
           Segment(0xE1, kExif + "second") + tables + kScan,
       kStart + tables + kScan, kExif},
      {"fill bytes before a marker", kStart + "\xff\xff" + Segment(0xE1, kExif) + tables + kScan,
       kStart + "\xff\xff" + tables + kScan, kExif},
      // Cut inside a metadata segment: nothing of it reaches the decoder.
      {"cut in the EXIF block", kStart + jfif + Segment(0xE1, kExif + "more").substr(0, 12),
       kStart + jfif, ""},
      {"cut in a table", kStart + tables.substr(0, 9), kStart + tables.substr(0, 9), ""},
      // The decoder skips what is no marker and reads the segment after it.
      {"no marker where one belongs", kStart + "garbage" + Segment(0xE1, kExif) + tables,
       kStart + "garbage" + tables, kExif},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JpegWithoutMetadata jpeg;
    bool isJpeg = false;
    EXPECT_EQ(ReadBack(c.bytes, jpeg, isJpeg), c.kept);
    EXPECT_TRUE(isJpeg);
    EXPECT_EQ(jpeg.exif, c.exif);
  }
  JpegWithoutMetadata jpeg;
  bool isJpeg = true;
  ReadBack("\x89PNG\r\n", jpeg, isJpeg);
  EXPECT_FALSE(isJpeg);
}

// The size is the first frame header's, as the decoder reads it, wherever it stands
// before the scan; none is given when the walk meets no whole one.
TEST(LeaveOutJpegMetadata, ReadsTheSizeOfTheFirstFrameHeader) {
  const auto frame = [](int code, int w, int h) {
    return Segment(code, std::string{char(8), char(h >> 8), char(h & 0xff), char(w >> 8),
                                     char(w & 0xff), char(1), char(1), char(0x11), char(0)});
  };
  const std::string tables = Segment(0xDB, "quantisation") + Segment(0xC4, "huffman");
  struct Case {
    const char* name;
    std::string bytes;
    unsigned width, height;
  } cases[] = {
      {"baseline", kStart + tables + frame(0xC0, 640, 480) + kScan, 640, 480},
      {"progressive after metadata",
       kStart + Segment(0xE1, kExif) + frame(0xC2, 65500, 1) + tables + kScan, 65500, 1},
      {"arithmetic", kStart + frame(0xC9, 3, 65535) + kScan, 3, 65535},
      {"the second frame header is not read",
       kStart + frame(0xC1, 20, 10) + frame(0xC0, 40000, 40000) + kScan, 20, 10},
      {"a frame header of no size before a sound one",
       kStart + frame(0xC0, 0, 10) + frame(0xC0, 20, 10) + kScan, 0, 0},
      // The tables and arithmetic conditioning share the range of codes.
      {"tables only", kStart + Segment(0xC4, "huffman") + Segment(0xCC, "conditioning") +
                          Segment(0xC8, "reserved") + kScan, 0, 0},
      {"after the scan", kStart + tables + kScan + frame(0xC0, 640, 480), 0, 0},
      {"cut in the frame header", kStart + frame(0xC0, 640, 480).substr(0, 8), 0, 0},
      {"too short for a size", kStart + Segment(0xC0, "\x08\x01") + kScan, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JpegWithoutMetadata jpeg;
    bool isJpeg = false;
    ReadBack(c.bytes, jpeg, isJpeg);
    EXPECT_TRUE(isJpeg);
    EXPECT_EQ(jpeg.width, c.width);
    EXPECT_EQ(jpeg.height, c.height);
  }
}

// The decoders seek about and ask where they are, as in a file.
TEST(SplicedStream, SeeksAndTellsAcrossRuns) {
  std::string base = "0123456789abcdef";
  FILE* file = fmemopen(&base[0], base.size(), "rb");
  FILE* s = OpenSplicedStream(file, {{0, 2}, {10, 3}, {4, 2}});
  char got[8] = {0};
  EXPECT_EQ(std::fread(got, 1, 8, s), 7u);
  EXPECT_EQ(std::string(got, 7), "01abc45");
  ASSERT_EQ(std::fseek(s, 0, SEEK_END), 0);
  EXPECT_EQ(std::ftell(s), 7);
  ASSERT_EQ(std::fseek(s, 3, SEEK_SET), 0);
  EXPECT_EQ(std::fgetc(s), 'b');
  ASSERT_EQ(std::fseek(s, -2, SEEK_END), 0);
  EXPECT_EQ(std::fgetc(s), '4');
  ASSERT_EQ(std::fseek(s, 20, SEEK_SET), 0);
  EXPECT_EQ(std::fgetc(s), EOF);
  fclose(s);
  ASSERT_EQ(std::fseek(file, 0, SEEK_SET), 0);  // the base stays open
  EXPECT_EQ(std::fgetc(file), '0');
  fclose(file);
}

}  // namespace
