#include "imagedecoder/JpegScanEnd.h"

#include <gtest/gtest.h>

#include <string>

#include "imagedecoder/JpegMetadata.h"
#include "support/CutPictures.h"
#include "support/JpegSegments.h"

namespace {

// The walk of the segments finds the first scan; the scans are followed from there.
JpegScanEnd Follow(const std::string& bytes) {
  std::string copy = bytes;
  FILE* file = fmemopen(&copy[0], copy.size(), "rb");
  JpegWithoutMetadata jpeg;
  const bool isJpeg = LeaveOutJpegMetadata(file, jpeg);
  const JpegScanEnd end = isJpeg ? FollowJpegScans(file, jpeg.scanAt) : JpegScanEnd::kUnsure;
  fclose(file);
  return end;
}

using jpegsegments::Segment;

const char* Name(JpegScanEnd end) {
  return end == JpegScanEnd::kReached ? "reached" : end == JpegScanEnd::kCut ? "cut" : "unsure";
}

// Sound files of every layout reach their end marker; cut inside their last scan (a
// thumbnail's end marker before the scan counting for nothing), they are cut.
TEST(FollowJpegScans, SoundLayoutsReachTheEndAndTheirCutsDoNot) {
  for (const hostile::Layout& layout : hostile::SoundLayouts()) {
    if (layout.image.name.find(".jpg") == std::string::npos) continue;
    SCOPED_TRACE(layout.image.name);
    EXPECT_STREQ(Name(Follow(layout.image.bytes)), "reached");
    EXPECT_STREQ(Name(Follow(layout.image.bytes.substr(0, layout.cut))), "cut");
  }
}

// Made-up streams around one scan: where each ends, and what the walk leaves to the
// decoder because it does not follow it.
TEST(FollowJpegScans, TellsWhereEachStreamEnds) {
  const std::string start = std::string("\xff\xd8", 2) + Segment(0xDB, "tables") + Segment(0xC0, "frame");
  const std::string scan = Segment(0xDA, "scan header");
  const std::string data("coded \xff\x00 data \xff\xd3 on \xff\xff\xff\x00", 24);
  const std::string end("\xff\xd9", 2);
  const struct {
    const char* name;
    std::string bytes;
    const char* expected;
  } cases[] = {
      {"one scan", start + scan + data + end, "reached"},
      {"fill bytes before the end", start + scan + data + "\xff\xff\xff\xd9", "reached"},
      {"tables between scans", start + scan + data + Segment(0xC4, "huffman") + Segment(0xFE, "note") + scan + data + end, "reached"},
      {"a line count after the scan", start + scan + data + Segment(0xDC, "nn") + end, "reached"},
      {"cut in the scan header", start + scan.substr(0, 5), "cut"},
      {"cut after the scan header", start + scan, "cut"},
      {"cut in the data", start + scan + data.substr(0, 9), "cut"},
      {"cut after a stuffing byte's 0xFF", start + scan + "coded \xff", "cut"},
      {"cut in the restart marker's fill", start + scan + "coded \xff\xff", "cut"},
      {"cut in a segment between scans", start + scan + data + Segment(0xC4, "huffman").substr(0, 6), "cut"},
      {"cut after a segment between scans", start + scan + data + Segment(0xC4, "huffman"), "cut"},
      {"cut in the next scan", start + scan + data + scan + data.substr(0, 3), "cut"},
      {"a second frame header after the scan", start + scan + data + Segment(0xC0, "frame") + scan, "unsure"},
      {"a start marker after the scan", start + scan + data + "\xff\xd8" + scan, "unsure"},
      {"an unknown marker after the scan", start + scan + data + "\xff\x02" + scan, "unsure"},
      {"bytes between segments", start + scan + data + Segment(0xC4, "huffman") + "xx" + scan, "unsure"},
      {"a segment length under 2", start + scan + data + std::string("\xff\xc4\0\x01", 4) + scan, "unsure"},
      {"no scan", start + end, "unsure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(Name(Follow(c.bytes)), c.expected);
  }
}

}  // namespace
