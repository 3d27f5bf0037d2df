#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fstream>
#include <string>

#include "imageloader/DecoderProcess.h"
#include "imageloader/FreeImageIO.h"
#include "support/CutPictures.h"
#include "support/HostileImages.h"
#include "support/ProcessFields.h"
#include "support/SameBitmap.h"
#include "support/TempDir.h"

namespace {

wxString W(const std::string& path) { return wxString::FromUTF8(path); }

using proc::StatusBytes;

constexpr uint64_t kBudget = uint64_t{50} << 20;

// The decoders started while it lives keep a small sanitizer quarantine (in a sanitizer
// build; nothing otherwise): the freed blocks a sanitizer holds back are its own memory,
// not the decoder's, and can be several megabytes of an EXR's chunk buffers.
class SmallQuarantine {
 public:
  SmallQuarantine() {
#if defined(__SANITIZE_ADDRESS__)
    const char* options = std::getenv("ASAN_OPTIONS");
    m_had = options != nullptr;
    if (options) m_options = options;
    setenv("ASAN_OPTIONS", (m_options + (m_options.empty() ? "" : ":") + "quarantine_size_mb=1").c_str(), 1);
#endif
  }
  ~SmallQuarantine() {
#if defined(__SANITIZE_ADDRESS__)
    if (m_had)
      setenv("ASAN_OPTIONS", m_options.c_str(), 1);
    else
      unsetenv("ASAN_OPTIONS");
    DecoderProcess::Instance().Stop();
#endif
  }

 private:
  bool m_had = false;
  std::string m_options;
};

// A full-size picture cut short or damaged is refused as before, with its message, and
// without the decoder taking the picture's memory: its peak grows by less than 50 MB
// over a decoder that has served a small picture, the program's by as little.
TEST(CutPictures, FullSizeOnesAreRefusedWithinFiftyMegabytes) {
  struct Expected {
    const char* name;
    bool toldDamaged;  ///< the user is told it is damaged or cut short (else only that
                       ///< the picture did not load)
  };
  const Expected expected[] = {{"cut2k.jpg", true},  {"cut_half.jpg", true}, {"cut2k.exr", true},
                               {"cut_half.exr", true}, {"hole.exr", false},
                               {"hole_inside.exr", false}};
  TempDir dir;
  const std::string small = dir.Write("small.png", hostile::Saved(FIF_PNG, hostile::Gradient(40, 30).get()));
  const std::vector<hostile::Image> table = hostile::FullSizeDamaged();
  ASSERT_EQ(table.size(), std::size(expected));
  const SmallQuarantine quarantine;
  for (size_t i = 0; i < table.size(); ++i) {
    const hostile::Image& image = table[i];
    SCOPED_TRACE(image.name);
    ASSERT_EQ(image.name, expected[i].name);
    const std::string path = dir.Write(image.name, image.bytes);
    DecoderProcess::Instance().Stop();
    ASSERT_TRUE(LoadImageThroughIO(W(small)));
    const pid_t decoder = DecoderProcess::Instance().Pid();
    const uint64_t decoderBefore = StatusBytes(decoder, "VmHWM:");
    ASSERT_GT(decoderBefore, 0u);
    const uint64_t programBefore = StatusBytes(getpid(), "VmRSS:");
    { std::ofstream("/proc/self/clear_refs") << "5"; }  // the peak starts again from here
    wxString refusal;
    bool typeKnown = false;
    EXPECT_FALSE(LoadImageThroughIO(W(path), 0, &typeKnown, &refusal));
    EXPECT_TRUE(typeKnown);
    ASSERT_EQ(DecoderProcess::Instance().Pid(), decoder) << "the decoder ended";
    const uint64_t decoderGrowth = StatusBytes(decoder, "VmHWM:") - decoderBefore;
    const uint64_t programGrowth = StatusBytes(getpid(), "VmHWM:") - programBefore;
    std::printf("%-13s decoder +%llu kB, program +%llu kB: %s\n", image.name.c_str(),
                (unsigned long long)decoderGrowth / 1024, (unsigned long long)programGrowth / 1024,
                static_cast<const char*>(refusal.utf8_str()));
    if (expected[i].toldDamaged)
      EXPECT_NE(refusal.find("\"" + W(path) + "\" is damaged or cut short."), wxString::npos) << refusal;
    else
      EXPECT_TRUE(refusal.empty()) << refusal;
    EXPECT_LT(decoderGrowth, kBudget);
    EXPECT_LT(programGrowth, kBudget);
  }
}

constexpr int kHoleWidth = 2048, kHoleHeight = 1024;
constexpr uint64_t kHolePicture = uint64_t{kHoleWidth} * kHoleHeight * 12;

// How much a fresh decoder's peak grows refusing the EXR with the hole, written in dir; it
// is refused as before (as not loading, its type known), and the decoder lives on.
uint64_t DecoderGrowthRefusing(const TempDir& dir, const hostile::ExrHole& hole) {
  const hostile::Image& image = hole.image;
  EXPECT_FALSE(image.bytes.empty()) << "no chunk large enough for the hole";
  const std::string path = dir.Write(image.name, image.bytes);
  DecoderProcess::Instance().Stop();
  EXPECT_TRUE(LoadImageThroughIO(W(dir.Write("small.png", hostile::Saved(FIF_PNG, hostile::Gradient(4, 3).get())))));
  const pid_t decoder = DecoderProcess::Instance().Pid();
  const uint64_t before = StatusBytes(decoder, "VmHWM:");
  EXPECT_GT(before, 0u);
  wxString refusal;
  bool typeKnown = false;
  EXPECT_FALSE(LoadImageThroughIO(W(path), 0, &typeKnown, &refusal));
  EXPECT_TRUE(typeKnown);
  EXPECT_TRUE(refusal.empty()) << refusal;
  EXPECT_EQ(DecoderProcess::Instance().Pid(), decoder) << "the decoder ended";
  const uint64_t growth = StatusBytes(decoder, "VmHWM:") - before;
  std::printf("%s: hole at %zu of %zu bytes, decoder +%llu kB\n", image.name.c_str(), hole.at,
              image.bytes.size(), (unsigned long long)growth / 1024);
  return growth;
}

// An EXR with a chunk whose data does not unpack (zeros, or other bytes) is refused as
// before, and its decode is given up at that chunk: the decoder makes little more of the
// picture's memory than the lines before it (it made all of it, and unpacked every other
// chunk, before it said so).
TEST(CutPictures, AnExrIsGivenUpAtAChunkThatDoesNotUnpack) {
  TempDir dir;
  const SmallQuarantine quarantine;
  for (const bool garbage : {false, true})
    for (const hostile::ExrHole& hole : hostile::ExrHolesInChunks(kHoleWidth, kHoleHeight, garbage)) {
      SCOPED_TRACE(hole.image.name + (garbage ? " (garbage)" : " (zeros)"));
      EXPECT_LT(DecoderGrowthRefusing(dir, hole), kHolePicture * 2 / 3);
    }
}

// Zeros in a chunk's data, far into the file: the file is refused before the decoder makes
// its picture's memory (it made it up to the hole, and unpacked the chunks before it).
TEST(CutPictures, AnExrWithZerosInAChunkIsRefusedBeforeItsPictureIsMade) {
  TempDir dir;
  const SmallQuarantine quarantine;
  for (const hostile::ExrHole& hole : hostile::ExrHolesInChunks(kHoleWidth, kHoleHeight, false, 5)) {
    SCOPED_TRACE(hole.image.name);
    EXPECT_LT(DecoderGrowthRefusing(dir, hole), kHolePicture / 4);
  }
}

// The bitmap FreeImage itself makes of the file at path, in this process.
FreeImagePtr InProcess(const std::string& path) {
  return FreeImagePtr(FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0));
}

// Sound files of the layouts the checks of structure follow load pixel for pixel as
// FreeImage loads them; cut inside their last scan or chunk, each is refused.
TEST(CutPictures, SoundLayoutsLoadAndTheirCutsAreRefused) {
  TempDir dir;
  for (const hostile::Layout& layout : hostile::SoundLayouts()) {
    const hostile::Image& image = layout.image;
    SCOPED_TRACE(image.name);
    ASSERT_FALSE(image.bytes.empty());
    const std::string path = dir.Write(image.name, image.bytes);
    FreeImagePtr expected = InProcess(path);
    ASSERT_TRUE(expected);
    wxString refusal;
    FreeImagePtr loaded = LoadImageThroughIO(W(path), 0, nullptr, &refusal);
    ASSERT_TRUE(loaded) << refusal;
    ExpectSameBitmap(expected.get(), loaded.get());

    const std::string cut = dir.Write("cut_" + image.name, image.bytes.substr(0, layout.cut));
    EXPECT_FALSE(LoadImageThroughIO(W(cut), 0, nullptr, &refusal));
    EXPECT_NE(refusal.find("\"" + W(cut) + "\" is damaged or cut short."), wxString::npos) << refusal;
  }
}

}  // namespace
