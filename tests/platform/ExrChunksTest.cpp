#include "imagedecoder/ExrChunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "support/CutPictures.h"

namespace {

// The header read as the decoder's checks read it, then the chunks from the bytes.
ExrChunksVerdict Follow(const std::string& bytes) {
  std::string copy = bytes;
  FILE* file = fmemopen(&copy[0], copy.size(), "rb");
  unsigned width = 0, height = 0;
  ExrLayout layout;
  const bool sound = ReadExrHeader(file, width, height, layout);
  fclose(file);
  if (!sound) return ExrChunksVerdict::kUnsure;
  return FollowExrChunks(layout, bytes.size(), [&bytes](uint64_t at, void* out, size_t n) {
    if (at >= bytes.size()) return size_t{0};
    n = std::min<size_t>(n, bytes.size() - size_t(at));
    std::memcpy(out, bytes.data() + at, n);
    return n;
  });
}

const char* Name(ExrChunksVerdict v) {
  switch (v) {
    case ExrChunksVerdict::kWhole: return "whole";
    case ExrChunksVerdict::kCut: return "cut";
    case ExrChunksVerdict::kMisplaced: return "misplaced";
    case ExrChunksVerdict::kUnsure: return "unsure";
  }
  return "?";
}

// Sound files of every compression and both line orders are whole; cut in their last
// chunk (in decreasing order the first line's, read last), cut.
TEST(FollowExrChunks, SoundFilesAreWholeAndTheirCutsAreNot) {
  for (const hostile::Layout& layout : hostile::SoundLayouts()) {
    if (layout.image.name.find(".exr") == std::string::npos) continue;
    SCOPED_TRACE(layout.image.name);
    // Luminance and chroma files have channels sampled at every other pixel, and a table
    // with an empty entry is rebuilt by the decoder: both left to it.
    const bool leftToDecoder = layout.image.name == "lc.exr" || layout.image.name == "rebuilt.exr";
    EXPECT_STREQ(Name(Follow(layout.image.bytes)), leftToDecoder ? "unsure" : "whole");
    EXPECT_STREQ(Name(Follow(layout.image.bytes.substr(0, layout.cut))),
                 leftToDecoder ? "unsure" : "cut");
  }
}

// A 4 x 6 float file of one line a chunk, damaged one way: its table, its chunks'
// headers, and what is left to the decoder.
TEST(FollowExrChunks, TellsWhatTheDecoderWouldMeet) {
  const std::string exr = hostile::Saved(FIF_EXR, hostile::FloatGradient(4, 6).get(), EXR_NONE | EXR_FLOAT);
  const size_t table = hostile::ExrTableAt(exr);
  const size_t first = hostile::GetLE(exr, table, 4), third = hostile::GetLE(exr, table + 16, 4);
  ASSERT_EQ(first, table + 6 * 8);
  auto with = [&exr](size_t at, uint32_t value) {
    std::string damaged = exr;
    hostile::PutLE(damaged, at, value, 4);
    return damaged;
  };
  std::string zeros = exr;
  zeros.replace(third - 4, 20, 20, '\0');
  const struct {
    const char* name;
    std::string bytes;
    const char* expected;
  } cases[] = {
      {"sound", exr, "whole"},
      {"cut in the table", exr.substr(0, table + 20), "cut"},
      {"cut after the table", exr.substr(0, first), "cut"},
      {"cut in a chunk's header", exr.substr(0, third + 5), "cut"},
      {"the first chunk past the end", with(table, uint32_t(exr.size())), "cut"},
      {"a chunk longer than the file", with(third + 4, uint32_t(exr.size())), "unsure"},
      // Read on from the chunk before, as the decoder does: a later entry is not used.
      {"a later entry out of place", with(table + 16, 7), "whole"},
      {"a chunk of another line", with(third, 5), "misplaced"},
      {"zeros over a chunk's start", zeros, "misplaced"},
      {"an empty table entry, which the decoder rebuilds", with(table + 8, 0), "unsure"},
      // Taken for zip: a table of one chunk of 16 lines.
      {"no compression attribute, the chunk past the end",
       hostile::ExrFirstChunkPastTheEnd(hostile::ExrWithoutCompression(exr)), "cut"},
      {"no compression attribute", hostile::ExrWithoutCompression(exr), "whole"},
      {"a negative length", with(third + 4, 0xFFFFFFF0u), "unsure"},
      {"a length past what its line holds", with(third + 4, 4 * 3 * 4 + 1), "unsure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(Name(Follow(c.bytes)), c.expected);
  }
}

}  // namespace
