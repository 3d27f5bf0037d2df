#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "imagedecoder/ExrChunkStarts.h"
#include "imagedecoder/ExrLoneChunk.h"
#include "support/CutPictures.h"

namespace {

ReadAt ReaderOf(const std::string& bytes) {
  return [&bytes](uint64_t offset, void* out, size_t n) -> size_t {
    if (offset >= bytes.size()) return 0;
    const size_t got = std::min<size_t>(n, bytes.size() - size_t(offset));
    std::memcpy(out, bytes.data() + offset, got);
    return got;
  };
}

// The first page-aligned page of zeros in a range, wherever the reading's blocks end.
TEST(FirstZeroPage, FindsTheFirstAlignedPageOfZerosInTheRange) {
  constexpr uint64_t P = kZeroPage;
  struct Case {
    const char* what;
    uint64_t runAt, runLength;  // zeros among bytes that are not
    uint64_t from, to;
    uint64_t expected;
  } const cases[] = {
      {"no zeros", 0, 0, 0, 600 * P, UINT64_MAX},
      {"one aligned page", 7 * P, P, 0, 600 * P, 7 * P},
      {"a page's length, not aligned", 7 * P + 1, P, 0, 600 * P, UINT64_MAX},
      {"two pages' length, not aligned", 7 * P + 1, 2 * P, 0, 600 * P, 8 * P},
      {"past the first block", 300 * P, 3 * P, 0, 600 * P, 300 * P},
      {"before the range", 7 * P, P, 8 * P, 600 * P, UINT64_MAX},
      {"the range from inside a page", 9 * P, P, 8 * P + 5, 600 * P, 9 * P},
      {"cut by the range's end", 599 * P, P, 0, 600 * P - 1, UINT64_MAX},
      {"cut by the file's end", 599 * P, P, 0, 700 * P, UINT64_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes(600 * P - P / 2, '\x5a');
    if (c.runLength) bytes.replace(size_t(c.runAt), size_t(c.runLength), size_t(c.runLength), '\0');
    bytes.resize(std::min<size_t>(bytes.size(), 600 * P - P / 2));
    EXPECT_EQ(FirstZeroPage(c.from, c.to, ReaderOf(bytes)), c.expected);
  }
}

// Each chunk of a sound file unpacks alone; of one with zeros in a chunk's data, that chunk
// alone does not, and the chunk that holds the zeros is the one found for them.
TEST(ExrLinesUnpack, TellsTheChunkThatDoesNotUnpack) {
  for (const hostile::ExrHole& hole : hostile::ExrHolesInChunks(512, 256, false, 4)) {
    SCOPED_TRACE(hole.image.name);
    const std::string& damaged = hole.image.bytes;
    ASSERT_FALSE(damaged.empty());
    const ReadAt read = ReaderOf(damaged);
    unsigned width = 0, height = 0;
    ExrLayout layout;
    {
      FILE* file = fmemopen(const_cast<char*>(damaged.data()), damaged.size(), "rb");
      ASSERT_TRUE(file);
      ASSERT_TRUE(ReadExrHeader(file, width, height, layout));
      fclose(file);
    }
    ASSERT_TRUE(CompressionLeavesNoZeroRuns(layout.compression));
    const ExrChunkStarts chunks(layout, damaged.size(), read);
    ASSERT_EQ(chunks.Lines(), 256u);
    const uint64_t zeros = FirstZeroPage(uint64_t(layout.tableAt), damaged.size(), read);
    ASSERT_NE(zeros, UINT64_MAX);
    uint64_t first = 0, last = 0, holeFirst = 0, holeLast = 0;
    ASSERT_TRUE(chunks.LinesAt(hole.at, holeFirst, holeLast));
    ASSERT_TRUE(chunks.LinesAt(zeros, first, last));
    EXPECT_EQ(first, holeFirst);
    EXPECT_EQ(last, holeLast);
    EXPECT_EQ(last - first + 1, uint64_t(ExrLinesPerChunk(layout.compression)));
    EXPECT_FALSE(ExrLinesUnpack(damaged.size(), read, int(first), int(last)));
    EXPECT_TRUE(ExrLinesUnpack(damaged.size(), read, 0, int(first) - 1)) << "the chunks before";
    EXPECT_TRUE(ExrLinesUnpack(damaged.size(), read, int(last) + 1, 255)) << "the chunks after";
    EXPECT_FALSE(chunks.LinesAt(uint64_t(layout.tableAt), first, last)) << "the table is no chunk";
  }
}

// A file of luminance and chroma, its chroma channels a pixel in two each way: each of its
// chunks unpacks alone, whichever channel comes first.
TEST(ExrLinesUnpack, UnpacksTheChunksOfSampledChannels) {
  FreeImagePtr floats = hostile::GrainyFloat(64, 48);
  for (const int compression : {EXR_ZIP, EXR_PIZ}) {
    SCOPED_TRACE(compression);
    const std::string exr = hostile::Saved(FIF_EXR, floats.get(), EXR_LC | compression);
    ASSERT_FALSE(exr.empty());
    const ReadAt read = ReaderOf(exr);
    for (const auto& lines : {std::pair{0, 47}, std::pair{0, 15}, std::pair{32, 47}})
      EXPECT_TRUE(ExrLinesUnpack(exr.size(), read, lines.first, lines.second)) << lines.first;
  }
}

}  // namespace
