#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "imagedecoder/DecoderExchange.h"
#include "executable_folder/ExecutableFolder.h"
#include "support/CutPictures.h"
#include "support/HostileImages.h"
#include "support/ProcessFields.h"
#include "support/SameBitmap.h"
#include "support/TempDir.h"
#include "imageloader/DecoderProcess.h"
#include "imageloader/FreeImageIO.h"

namespace {

using Clock = std::chrono::steady_clock;

wxString W(const std::string& path) { return wxString::FromUTF8(path); }

std::string Damaged(const std::string& path) {
  return "The image \"" + path + "\" is damaged or cut short.";
}

// The descriptors a process holds.
std::set<int> OpenDescriptors(pid_t pid) {
  std::set<int> fds;
  DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  if (!dir) return fds;
  while (dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.') fds.insert(std::atoi(entry->d_name));
  closedir(dir);
  return fds;
}

// The children of this process's main thread (the decoder), by id.
std::set<pid_t> Children() {
  std::set<pid_t> children;
  std::ifstream list("/proc/self/task/" + std::to_string(getpid()) + "/children");
  for (pid_t pid; list >> pid;) children.insert(pid);
  return children;
}

// Whether a child of this thread runs under its system call filter.
bool AnyChildLimited() {
  for (pid_t child : Children())
    if (proc::Field(child, "status", "Seccomp:") == 2) return true;
  return false;
}

// A fault the next decoder started is to meet in its decode (test builds only).
class DecoderFault {
 public:
  explicit DecoderFault(const char* fault) {
    setenv("LUMAVAR_DECODER_TEST_FAULT", fault, 1);
    DecoderProcess::Instance().Stop();
  }
  // The decoders started from now on decode as ever.
  static void Clear() { unsetenv("LUMAVAR_DECODER_TEST_FAULT"); }
  ~DecoderFault() { Clear(); }
};

class DecoderProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_good = m_dir.Write("good.png", hostile::Saved(FIF_PNG, hostile::Gradient(40, 30).get()));
    m_victim = m_dir.Write("victim.png", hostile::Saved(FIF_PNG, hostile::Gradient(50, 20).get()));
    FreeImagePtr flat(FreeImage_Allocate(4000, 4000, 8));
    m_large = m_dir.Write("large.png", hostile::Saved(FIF_PNG, flat.get()));
  }
  void TearDown() override { DecoderProcess::SetBaseTimeLimit(std::chrono::seconds(10)); }

  // The picture after a refused one loads, from a decoder started again.
  void ExpectNextLoads() {
    wxString refusal = "stale";
    FreeImagePtr next = LoadImageThroughIO(W(m_good), 0, nullptr, &refusal);
    ASSERT_TRUE(next);
    EXPECT_EQ(FreeImage_GetWidth(next.get()), 40u);
    EXPECT_TRUE(refusal.empty());
  }

  TempDir m_dir;
  std::string m_good, m_victim, m_large;
};

// A decoder that crashes, is killed in the middle of a decode, or sleeps past its time
// gives that picture one refusal naming it; it is reaped, and the next picture loads.
TEST_F(DecoderProcessTest, ADecoderThatFailsRefusesThatPictureAndTheNextLoads) {
  struct Case {
    const char* name;
    const char* fault;
    bool killMidDecode;
    std::chrono::milliseconds limit;
    bool large;  // 16 million pixels in a file of a few kilobytes
  };
  const Case cases[] = {
      {"crash", "crash", false, std::chrono::seconds(10), false},
      {"killed mid-decode", "pause:5000", true, std::chrono::seconds(10), false},
      {"past its time", "hang", false, std::chrono::milliseconds(700), false},
      // Its claim alone would allow it 16 s more.
      {"a small file claiming much, past its time", "hang", false, std::chrono::milliseconds(700),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecoderProcess::SetBaseTimeLimit(c.limit);
    const std::string& victim = c.large ? m_large : m_victim;
    ASSERT_TRUE(LoadImageThroughIO(W(m_good)));  // a decoder that has served already
    DecoderFault fault(c.fault);
    std::thread killer;
    if (c.killMidDecode)
      killer = std::thread([] {
        // While the main thread waits for the paused decode: once the decoder started for
        // it is limited (a loaded machine may take a while to start it), and a moment.
        const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end && !AnyChildLimited())
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (pid_t child : Children()) kill(child, SIGKILL);
      });
    const Clock::time_point start = Clock::now();
    wxString refusal;
    bool typeKnown = false;
    FreeImagePtr image = LoadImageThroughIO(W(victim), 0, &typeKnown, &refusal);
    const auto took = Clock::now() - start;
    if (killer.joinable()) killer.join();
    const pid_t failed = DecoderProcess::Instance().Pid();
    EXPECT_FALSE(image);
    EXPECT_TRUE(typeKnown);
    EXPECT_EQ(refusal.ToStdString(), Damaged(victim));
    EXPECT_EQ(failed, 0) << "the failed decoder is still taken for running";
    EXPECT_LT(took, c.limit + std::chrono::seconds(3));
    // No zombie: every child this thread started is gone.
    EXPECT_TRUE(Children().empty());
    DecoderFault::Clear();
    DecoderProcess::SetBaseTimeLimit(std::chrono::seconds(10));
    ExpectNextLoads();
  }
}

// One decoder serves picture after picture; it holds only its socket, its buffer and the
// standard streams, whatever the program has open.
TEST_F(DecoderProcessTest, OneDecoderServesEveryPictureAndHoldsNoOtherDescriptor) {
  const int stray = open(m_good.c_str(), O_RDONLY);  // open without O_CLOEXEC
  ASSERT_GE(stray, 0);
  DecoderProcess::Instance().Stop();
  ASSERT_TRUE(LoadImageThroughIO(W(m_good)));
  const pid_t decoder = DecoderProcess::Instance().Pid();
  ASSERT_GT(decoder, 0);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(LoadImageThroughIO(W(i % 2 ? m_good : m_victim)));
  EXPECT_EQ(DecoderProcess::Instance().Pid(), decoder);
  EXPECT_EQ(OpenDescriptors(decoder), (std::set<int>{0, 1, 2, decoder_exchange::kSocketFd,
                                                     decoder_exchange::kBufferFd}));
  close(stray);
}

// A decoder that was ended between pictures (by anyone) is started again for the next.
// Whether pid, a child of this process, has ended (a zombie not yet reaped) within 10 s.
bool BecomesZombie(pid_t pid) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;  // already reaped
    const size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z')
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST_F(DecoderProcessTest, ADecoderEndedBetweenPicturesIsStartedAgain) {
  ASSERT_TRUE(LoadImageThroughIO(W(m_good)));
  const pid_t first = DecoderProcess::Instance().Pid();
  ASSERT_GT(first, 0);
  kill(first, SIGKILL);
  // Between pictures means really gone: a sanitizer build's decoder takes a while to give
  // back its address space, and keeps its socket open until then.
  EXPECT_TRUE(BecomesZombie(first));
  ExpectNextLoads();
  EXPECT_NE(DecoderProcess::Instance().Pid(), first);
  EXPECT_EQ(Children().size(), 1u);
}

// Tests point the executable folder elsewhere; the decoder beside the test still serves.
TEST_F(DecoderProcessTest, TheDecoderIsFoundWhereverTheExecutableFolderPoints) {
  DecoderProcess::Instance().Stop();
  TempDir elsewhere;
  ScopedExecutableFolder folder(W(elsewhere.str()));
  ExpectNextLoads();
}

// A picture of 256 colours whose palette fades from opaque to clear (200 entries told).
FreeImagePtr PaletteWithAlpha(int w, int h) {
  FreeImagePtr palette(FreeImage_ColorQuantize(hostile::Gradient(w, h).get(), FIQ_WUQUANT));
  BYTE alpha[256];
  for (int i = 0; i < 256; ++i) alpha[i] = BYTE(255 - i);
  FreeImage_SetTransparencyTable(palette.get(), alpha, 200);
  return palette;
}

// A 16-bit 5-6-5 picture with a pattern in every byte.
FreeImagePtr Rgb565(int w, int h) {
  FreeImagePtr image(FreeImage_Allocate(w, h, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK,
                                        FI16_565_BLUE_MASK));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 2 * w; ++x) FreeImage_GetScanLine(image.get(), y)[x] = BYTE(x * 7 + y);
  return image;
}

// The program's bitmap is the one FreeImage makes in-process, loaded at once or asked
// first and answered after the caller's own work.
TEST_F(DecoderProcessTest, TheBitmapIsTheOneFreeImageMakesInProcess) {
  FreeImagePtr grey(FreeImage_ConvertToGreyscale(hostile::Gradient(33, 7).get()));
  FreeImagePtr palette = PaletteWithAlpha(31, 9);
  FreeImage_SetDotsPerMeterX(palette.get(), 2835);
  FreeImage_SetDotsPerMeterY(palette.get(), 1417);
  FreeImagePtr rgba(FreeImage_ConvertTo32Bits(hostile::Gradient(17, 5).get()));
  FreeImagePtr r565 = Rgb565(19, 3);
  FreeImagePtr exr = hostile::FloatGradient(23, 11), tiff = hostile::FloatGradient(21, 4);
  // Larger than the shared buffer: read from the decoder straight into pages of its own.
  FreeImagePtr large = hostile::Gradient(1700, 1000), largeFloat = hostile::FloatGradient(700, 800);
  FreeImagePtr photo = hostile::Gradient(45, 29);
  struct Case {
    const char* name;
    FREE_IMAGE_FORMAT format;
    FIBITMAP* picture;
  };
  const Case cases[] = {
      {"grey.png", FIF_PNG, grey.get()},        {"palette.png", FIF_PNG, palette.get()},
      {"rgba.png", FIF_PNG, rgba.get()},        {"565.bmp", FIF_BMP, r565.get()},
      {"float.exr", FIF_EXR, exr.get()},        {"float.tif", FIF_TIFF, tiff.get()},
      {"large.png", FIF_PNG, large.get()},      {"large.exr", FIF_EXR, largeFloat.get()},
      {"photo.jpg", FIF_JPEG, photo.get()},    {"large.jpg", FIF_JPEG, large.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = m_dir.File(c.name);
    ASSERT_TRUE(FreeImage_Save(c.format, c.picture, path.c_str(), 0));
    // Asked first, with the caller's own work (the bare decode) before the answer.
    PendingImageLoad asked(W(path));
    FreeImagePtr bare(FreeImage_Load(c.format, path.c_str(), 0));
    FreeImagePtr answered = asked.Finish();
    FreeImagePtr ours = LoadImageThroughIO(W(path));
    ASSERT_TRUE(bare);
    ASSERT_TRUE(ours);
    ASSERT_TRUE(answered);
    ExpectSameBitmap(bare.get(), ours.get());
    ExpectSameBitmap(bare.get(), answered.get());
  }
}

// A large picture's own pages go with its bitmap, and a clone keeps pixels of its own.
TEST_F(DecoderProcessTest, ALargePicturesPagesGoWithItsBitmap) {
  const std::string path = m_dir.File("large.png");
  ASSERT_TRUE(FreeImage_Save(FIF_PNG, hostile::Gradient(3000, 2000).get(), path.c_str(), 0));
  const auto mapped = [](const void* at) {
    unsigned char resident;
    void* page = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(at) & ~uintptr_t(4095));
    return mincore(page, 4096, &resident) == 0;
  };
  FreeImagePtr picture = LoadImageThroughIO(W(path));
  ASSERT_TRUE(picture);
  const BYTE* pixels = FreeImage_GetBits(picture.get());
  EXPECT_TRUE(mapped(pixels));
  FreeImagePtr clone(FreeImage_Clone(picture.get()));
  ASSERT_TRUE(clone);
  picture.reset();
  EXPECT_FALSE(mapped(pixels));
  FreeImagePtr bare(FreeImage_Load(FIF_PNG, path.c_str(), 0));
  ASSERT_TRUE(bare);
  EXPECT_EQ(0, std::memcmp(FreeImage_GetScanLine(clone.get(), 1999),
                           FreeImage_GetScanLine(bare.get(), 1999), 9000));
}


// The mappings of the decoder's memory this process holds (a large picture's pixels each).
int DecoderMemoryMappings() {
  std::ifstream maps("/proc/self/maps");
  int count = 0;
  for (std::string line; std::getline(maps, line);)
    count += line.find("/memfd:lumavar-picture") != std::string::npos;
  return count;
}

// A large picture's bitmap lies over its decoder's memory, and outlives that decoder and
// the next picture with the right pixels; unloading it leaves nothing mapped.
TEST_F(DecoderProcessTest, ALargeBitmapOutlivesItsDecoderAndTheNextPicture) {
  const std::string first = m_dir.File("first.png"), second = m_dir.File("second.png");
  ASSERT_TRUE(FreeImage_Save(FIF_PNG, hostile::Gradient(1000, 700).get(), first.c_str(), 0));
  FreeImagePtr other(FreeImage_ConvertTo32Bits(hostile::Gradient(900, 600).get()));
  ASSERT_TRUE(FreeImage_Save(FIF_PNG, other.get(), second.c_str(), 0));
  const int before = DecoderMemoryMappings();
  FreeImagePtr picture = LoadImageThroughIO(W(first));
  ASSERT_TRUE(picture);
  EXPECT_TRUE(LiesInDecoderMemory(FreeImage_GetBits(picture.get())));
  DecoderProcess::Instance().Stop();
  EXPECT_TRUE(Children().empty());
  FreeImagePtr next = LoadImageThroughIO(W(second));
  ASSERT_TRUE(next);
  EXPECT_EQ(DecoderMemoryMappings(), before + 2);
  FreeImagePtr bare(FreeImage_Load(FIF_PNG, first.c_str(), 0));
  ASSERT_TRUE(bare);
  ExpectSameBitmap(bare.get(), picture.get());
  picture.reset();
  FreeImagePtr nextBare(FreeImage_Load(FIF_PNG, second.c_str(), 0));
  ASSERT_TRUE(nextBare);
  ExpectSameBitmap(nextBare.get(), next.get());
  next.reset();
  EXPECT_EQ(DecoderMemoryMappings(), before);
}

// Every kind of picture large enough to be handed over in its decoder's memory lies there
// and is, pixel for pixel, what FreeImage decodes in-process, though the decoder clears only
// the pages it has written to (its bitmap's clearing leaves fresh pages unwritten); a
// size-hinted JPEG, smaller than its header says, and a progressive one, whose codec
// clears a buffer larger than the picture a row at a time, too.
TEST_F(DecoderProcessTest, EveryKindOverTheDecodersMemoryIsTheInProcessDecode) {
  FreeImagePtr grey(FreeImage_ConvertToGreyscale(hostile::Gradient(1001, 700).get()));
  FreeImagePtr palette = PaletteWithAlpha(999, 601);
  FreeImagePtr rgba(FreeImage_ConvertTo32Bits(hostile::Gradient(601, 403).get()));
  FreeImagePtr r565 = Rgb565(803, 401);
  FreeImagePtr colour = hostile::Gradient(1701, 1003), photo = hostile::Gradient(4001, 3001);
  FreeImagePtr exr = hostile::FloatGradient(701, 801), tiff = hostile::FloatGradient(401, 303);
  struct Case {
    const char* name;
    FREE_IMAGE_FORMAT format;
    FIBITMAP* picture;
    int flags;  // the load's
    int saveFlags = 0;
  };
  const Case cases[] = {
      {"grey.png", FIF_PNG, grey.get(), 0},        {"palette.png", FIF_PNG, palette.get(), 0},
      {"rgba.png", FIF_PNG, rgba.get(), 0},        {"565.bmp", FIF_BMP, r565.get(), 0},
      {"colour.png", FIF_PNG, colour.get(), 0},    {"float.exr", FIF_EXR, exr.get(), 0},
      {"float.tif", FIF_TIFF, tiff.get(), 0},      {"photo.jpg", FIF_JPEG, photo.get(), 0},
      {"hinted.jpg", FIF_JPEG, photo.get(), 1000 << 16},
      {"progressive.jpg", FIF_JPEG, photo.get(), 0, JPEG_PROGRESSIVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = m_dir.File(c.name);
    ASSERT_TRUE(FreeImage_Save(c.format, c.picture, path.c_str(), c.saveFlags));
    FreeImagePtr ours = LoadImageThroughIO(W(path), c.flags);
    FreeImagePtr bare(FreeImage_Load(c.format, path.c_str(), c.flags));
    ASSERT_TRUE(ours);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(LiesInDecoderMemory(FreeImage_GetBits(ours.get())));
    ExpectSameBitmap(bare.get(), ours.get());
  }
}

// Pixels their decoder could still change are refused as a damaged picture, that decoder
// is ended, and the next picture loads.
TEST_F(DecoderProcessTest, ADecoderThatKeepsAWritableMappingOfThePixelsIsRefused) {
  const std::string path = m_dir.File("large.png");
  ASSERT_TRUE(FreeImage_Save(FIF_PNG, hostile::Gradient(1000, 700).get(), path.c_str(), 0));
  {
    DecoderFault fault("keep-mapping");
    wxString refusal;
    EXPECT_FALSE(LoadImageThroughIO(W(path), 0, nullptr, &refusal));
    EXPECT_EQ(refusal.ToStdString(), Damaged(path));
    EXPECT_EQ(DecoderProcess::Instance().Pid(), 0);
    EXPECT_TRUE(Children().empty());
  }
  ExpectNextLoads();
}

// The memfd a process holds as descriptor fd, by inode; 0 when none.
ino_t BufferOf(pid_t pid, int fd) {
  struct stat st;
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  return stat(link.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Nothing a decoder before left in or mapped of its shared buffer reaches the next one.
TEST_F(DecoderProcessTest, EachDecoderStartedGetsAFreshBuffer) {
  ASSERT_TRUE(LoadImageThroughIO(W(m_good)));
  const pid_t first = DecoderProcess::Instance().Pid();
  const ino_t firstBuffer = BufferOf(first, decoder_exchange::kBufferFd);
  ASSERT_NE(firstBuffer, 0u);
  DecoderProcess::Instance().Stop();
  ExpectNextLoads();
  const pid_t second = DecoderProcess::Instance().Pid();
  ASSERT_GT(second, 0);
  const ino_t secondBuffer = BufferOf(second, decoder_exchange::kBufferFd);
  EXPECT_NE(secondBuffer, 0u);
  EXPECT_NE(secondBuffer, firstBuffer);
}

using proc::StatusBytes;

using hostile::Grainy;
using hostile::GrainyFloat;

// A byte of every page of bytes from p, summed, as a reader of the picture touches them;
// unchecked, so that a sanitizer build's checks do not add their own memory.
__attribute__((no_sanitize("address"))) uint64_t ReadEveryPage(const BYTE* p, uint64_t bytes) {
  uint64_t sum = 0;
  for (uint64_t i = 0; i < bytes; i += 509) sum += p[i];
  return sum;
}

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer build's decoder also holds its checks' shadow of the pixels it copies (an
// eighth of them) and what its allocator keeps back from reuse (a codec's freed buffers):
// the goals are the plain build's; here the figure still shows no second copy.
constexpr double kSanitizerShare = 0.25;
#else
constexpr double kSanitizerShare = 0;
#endif

// Memory at the hand-over of a large picture: the decoder's peak over what it held, and the
// program's own peak beside the picture's pages it maps (the same pages the decoder's peak
// counts), against the picture's bytes; and what the program holds once it has read every
// pixel.
TEST_F(DecoderProcessTest, TheHandOverTakesLittleMoreMemoryThanThePicture) {
  struct Case {
    const char* name;
    FREE_IMAGE_FORMAT format;
    std::function<FreeImagePtr()> make;
  };
  const Case cases[] = {
      {"photo.jpg", FIF_JPEG, [] { return Grainy(6000, 4000); }},  // 24 MP
      {"float.exr", FIF_EXR, [] { return GrainyFloat(3840, 2160); }},  // 4K
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = m_dir.File(c.name);
    ASSERT_TRUE(FreeImage_Save(c.format, c.make().get(), path.c_str(), c.format == FIF_JPEG ? 95 : 0));
    // A decoder of its own, which has decoded a small picture.
    DecoderProcess::Instance().Stop();
    ASSERT_TRUE(LoadImageThroughIO(W(m_good)));
    const pid_t decoder = DecoderProcess::Instance().Pid();
    const uint64_t decoderBefore = StatusBytes(decoder, "VmHWM:");
    ASSERT_GT(decoderBefore, 0u);
    const uint64_t programBefore = StatusBytes(getpid(), "VmRSS:");
    const uint64_t sharedBefore = StatusBytes(getpid(), "RssShmem:");
    {
      std::ofstream reset("/proc/self/clear_refs");
      reset << "5";  // the peak starts again from here
    }
    FreeImagePtr picture = LoadImageThroughIO(W(path));
    ASSERT_TRUE(picture);
    ASSERT_EQ(DecoderProcess::Instance().Pid(), decoder);
    const uint64_t decoderPeak = StatusBytes(decoder, "VmHWM:") - decoderBefore;
    const uint64_t bytes = uint64_t(FreeImage_GetPitch(picture.get())) * FreeImage_GetHeight(picture.get());
    EXPECT_GT(ReadEveryPage(FreeImage_GetBits(picture.get()), bytes), 0u);
    const uint64_t programHeld = StatusBytes(getpid(), "VmRSS:") - programBefore;
    const uint64_t shared = StatusBytes(getpid(), "RssShmem:") - sharedBefore;
    const uint64_t programPeak = StatusBytes(getpid(), "VmHWM:") - programBefore;
    const double together = double(decoderPeak + programPeak - std::min(shared, programPeak)) / bytes;
    const double held = double(programHeld) / bytes;
    RecordProperty(std::string(c.name) + " together", std::to_string(together));
    RecordProperty(std::string(c.name) + " program after", std::to_string(held));
    EXPECT_LE(together, 1.2 + kSanitizerShare) << "decoder " << decoderPeak << ", program " << programPeak
                             << " of which the picture's pages " << shared << ", picture " << bytes;
    EXPECT_LE(held, 1.05) << programHeld << " held for " << bytes;
  }
}

// Loads asked first are answered each with its own picture, however they cross: another
// load between the asking and the answer, two asked before either is answered, or the
// next one checked (and one checked and dropped) while the first is in flight, as the
// Browse scan does, which keeps the decoder.
TEST_F(DecoderProcessTest, LoadsAskedFirstAreAnsweredEachWithTheirOwnPicture) {
  enum Order {
    kOtherLoadedBetween,
    kLastAskedFinishedFirst,
    kFirstAskedFinishedFirst,
    kNextCheckedWhileInFlight,
  };
  const struct {
    const char* name;
    Order order;
  } cases[] = {
      {"another picture loaded in between", kOtherLoadedBetween},
      {"two asked, the last finished first", kLastAskedFinishedFirst},
      {"two asked, the first finished first", kFirstAskedFinishedFirst},
      {"the next checked while the first is in flight", kNextCheckedWhileInFlight},
  };
  const auto expectPicture = [](PendingImageLoad& load, unsigned width, unsigned height) {
    bool typeKnown = false;
    wxString refusal = "stale";
    FreeImagePtr picture = load.Finish(&typeKnown, &refusal);
    ASSERT_TRUE(picture);
    EXPECT_EQ(FreeImage_GetWidth(picture.get()), width);
    EXPECT_EQ(FreeImage_GetHeight(picture.get()), height);
    EXPECT_TRUE(typeKnown);
    EXPECT_TRUE(refusal.empty());
    EXPECT_FALSE(load.Finish()) << "answered twice";
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PendingImageLoad good(W(m_good));
    const pid_t decoder = DecoderProcess::Instance().Pid();
    switch (c.order) {
      case kOtherLoadedBetween: {
        FreeImagePtr other = LoadImageThroughIO(W(m_victim));
        ASSERT_TRUE(other);
        EXPECT_EQ(FreeImage_GetWidth(other.get()), 50u);
        expectPicture(good, 40, 30);
        break;
      }
      case kLastAskedFinishedFirst: {
        PendingImageLoad victim(W(m_victim));
        expectPicture(victim, 50, 20);
        expectPicture(good, 40, 30);
        break;
      }
      case kFirstAskedFinishedFirst: {
        PendingImageLoad victim(W(m_victim));
        expectPicture(good, 40, 30);
        expectPicture(victim, 50, 20);
        break;
      }
      case kNextCheckedWhileInFlight: {
        PendingImageLoad victim(W(m_victim), 0, nullptr, false);
        { PendingImageLoad dropped(W(m_large), 0, nullptr, false); }
        expectPicture(good, 40, 30);
        victim.Ask();
        expectPicture(victim, 50, 20);
        EXPECT_EQ(DecoderProcess::Instance().Pid(), decoder) << "the decoder was ended";
        break;
      }
    }
  }
  EXPECT_LE(Children().size(), 1u);
}

// What one load gave: the picture, whether its type is known, the refusal.
struct Outcome {
  FreeImagePtr picture;
  bool typeKnown = false;
  std::string refusal;
};

Outcome Finished(PendingImageLoad& load) {
  Outcome outcome;
  wxString refusal = "stale";
  outcome.picture = load.Finish(&outcome.typeKnown, &refusal);
  outcome.refusal = refusal.utf8_string();
  return outcome;
}

void ExpectSameOutcome(Outcome& got, Outcome& alone) {
  EXPECT_EQ(got.typeKnown, alone.typeKnown);
  EXPECT_EQ(got.refusal, alone.refusal);
  ASSERT_EQ(bool(got.picture), bool(alone.picture));
  if (got.picture) ExpectSameBitmap(got.picture.get(), alone.picture.get());
}

// Loads asked together, more than a group holds, of every outcome (small pictures in the
// shared buffer, a large one in its own memory, a size-hinted JPEG, a cut picture, no
// picture, a file that does not open), finished in their order or the last first: each
// gives what it gives alone, from the one decoder.
TEST_F(DecoderProcessTest, LoadsAskedTogetherGiveEachWhatItGivesAlone) {
  std::vector<std::pair<std::string, int>> files = {
      {m_large, 0},
      {m_dir.Write("photo.jpg", hostile::Saved(FIF_JPEG, hostile::Gradient(400, 300).get())),
       50 << 16},
      {m_dir.Write("cut.png", hostile::Saved(FIF_PNG, hostile::Gradient(300, 200).get()).substr(0, 900)), 0},
      {m_dir.Write("text.png", "no picture at all"), 0},
      {m_dir.File("missing.png"), 0},
  };
  for (int i = 0; files.size() < PendingImageLoad::kMostTogether + 8; ++i) {
    const std::string name = "small" + std::to_string(i) + ".png";
    files.push_back({m_dir.Write(name, hostile::Saved(FIF_PNG, hostile::Gradient(10 + i, 7 + i % 5).get())), 0});
  }
  std::vector<Outcome> alone;
  for (const auto& [path, flags] : files) {
    PendingImageLoad load(W(path), flags);
    alone.push_back(Finished(load));
  }
  const pid_t decoder = DecoderProcess::Instance().Pid();
  ASSERT_GT(decoder, 0);
  for (const bool lastFirst : {false, true}) {
    SCOPED_TRACE(lastFirst ? "the last finished first" : "finished in order");
    std::vector<std::unique_ptr<PendingImageLoad>> loads;
    std::vector<PendingImageLoad*> asked;
    for (const auto& [path, flags] : files) {
      loads.push_back(std::make_unique<PendingImageLoad>(W(path), flags, nullptr, false));
      asked.push_back(loads.back().get());
    }
    PendingImageLoad::AskTogether(asked);
    std::vector<size_t> order(files.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The group's last is the file after the first kMostTogether (one of them does not open).
    if (lastFirst) std::reverse(order.begin(), order.begin() + PendingImageLoad::kMostTogether + 1);
    for (size_t i : order) {
      SCOPED_TRACE(files[i].first);
      Outcome got = Finished(*loads[i]);
      ExpectSameOutcome(got, alone[i]);
    }
    EXPECT_EQ(DecoderProcess::Instance().Pid(), decoder) << "the decoder was ended";
  }
  EXPECT_LE(Children().size(), 1u);
}

// A small file is read in one call, a JPEG whose decode leaves out its metadata too: a
// call costs more here than a small file's bytes.
TEST_F(DecoderProcessTest, ASmallFileIsReadInOneCall) {
  const std::string jpeg = m_dir.Write("small.jpg", hostile::Saved(FIF_JPEG, hostile::Gradient(60, 40).get()));
  ASSERT_TRUE(LoadImageThroughIO(W(m_good)));  // a decoder already running
  const pid_t decoder = DecoderProcess::Instance().Pid();
  for (const std::string& path : {m_good, jpeg}) {
    const long long before = proc::Field(decoder, "io", "syscr:");
    ASSERT_GE(before, 0);
    FreeImagePtr picture(LoadImageThroughIO(W(path)));
    ASSERT_TRUE(picture) << path;
    EXPECT_EQ(proc::Field(decoder, "io", "syscr:") - before, 1) << path;
  }
  EXPECT_EQ(DecoderProcess::Instance().Pid(), decoder);
}

// A group of small pictures is answered together: the program sleeps a few times for the
// whole group, not once a picture. The decoder sends what it holds at least every
// kHoldMicroseconds, and the program may wake twice for each sending (once more when the
// decoder is kept from the processor between two answers).
TEST_F(DecoderProcessTest, AGroupOfSmallPicturesIsWaitedForOnce) {
  ASSERT_TRUE(LoadImageThroughIO(W(m_good)));  // a decoder already running
  std::vector<std::unique_ptr<PendingImageLoad>> loads;
  std::vector<PendingImageLoad*> asked;
  for (size_t i = 0; i < PendingImageLoad::kMostTogether; ++i) {
    loads.push_back(std::make_unique<PendingImageLoad>(W(i % 2 ? m_good : m_victim), 0, nullptr, false));
    asked.push_back(loads.back().get());
  }
  rusage before{}, after{};
  getrusage(RUSAGE_THREAD, &before);
  const Clock::time_point start = Clock::now();
  PendingImageLoad::AskTogether(asked);
  for (size_t i = 0; i < loads.size(); ++i) {
    FreeImagePtr picture = loads[i]->Finish();
    ASSERT_TRUE(picture) << i;
    EXPECT_EQ(FreeImage_GetWidth(picture.get()), i % 2 ? 40u : 50u);
  }
  getrusage(RUSAGE_THREAD, &after);
  const long sendings =
      1 + std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count() /
              decoder_exchange::kHoldMicroseconds;
  EXPECT_LE(after.ru_nvcsw - before.ru_nvcsw, 2 * sendings + 2)
      << "sleeps for " << loads.size() << " pictures";
}

// A decoder that crashes, or runs past its time, on one picture of a group: that picture
// is refused as damaged, and every other one of the group still gets its own picture.
TEST_F(DecoderProcessTest, ADecoderFailingInAGroupRefusesOnlyThePictureToBlame) {
  const std::string third = m_dir.Write("third.png", hostile::Saved(FIF_PNG, hostile::Gradient(30, 30).get()));
  const struct {
    const char* name;
    const char* fault;
  } cases[] = {{"crashed", "crash-width:50"}, {"past its time", "hang-width:50"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecoderProcess::SetBaseTimeLimit(std::chrono::milliseconds(700));
    DecoderFault fault(c.fault);
    const std::vector<std::pair<std::string, unsigned>> files = {
        {m_good, 40}, {third, 30}, {m_victim, 0}, {m_good, 40}, {third, 30}};
    std::vector<std::unique_ptr<PendingImageLoad>> loads;
    std::vector<PendingImageLoad*> asked;
    for (const auto& file : files) {
      loads.push_back(std::make_unique<PendingImageLoad>(W(file.first), 0, nullptr, false));
      asked.push_back(loads.back().get());
    }
    PendingImageLoad::AskTogether(asked);
    for (size_t i = 0; i < files.size(); ++i) {
      SCOPED_TRACE(i);
      Outcome got = Finished(*loads[i]);
      if (files[i].second == 0) {
        EXPECT_FALSE(got.picture);
        EXPECT_EQ(got.refusal, Damaged(m_victim));
      } else {
        ASSERT_TRUE(got.picture) << got.refusal;
        EXPECT_EQ(FreeImage_GetWidth(got.picture.get()), files[i].second);
      }
    }
    EXPECT_LE(Children().size(), 1u);
  }
}

// A decoder that is killed, or runs past its time, while the caller works between asking
// and collecting: that picture is refused with its message, within the time counted from
// the asking, and the next one loads.
TEST_F(DecoderProcessTest, ADecoderFailingWhileALoadIsAskedRefusesThatPictureAndTheNextLoads) {
  const struct {
    const char* name;
    const char* fault;
    bool kill;
    std::chrono::milliseconds limit;
  } cases[] = {
      {"killed", "pause:5000", true, std::chrono::seconds(10)},
      {"past its time while the caller works", "hang", false, std::chrono::milliseconds(700)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecoderProcess::SetBaseTimeLimit(c.limit);
    ASSERT_TRUE(LoadImageThroughIO(W(m_good)));
    DecoderFault fault(c.fault);
    PendingImageLoad load(W(m_victim));
    const pid_t decoder = DecoderProcess::Instance().Pid();
    ASSERT_GT(decoder, 0);
    if (c.kill) {
      kill(decoder, SIGKILL);
      EXPECT_TRUE(BecomesZombie(decoder));
    } else {
      std::this_thread::sleep_for(c.limit + std::chrono::milliseconds(300));
    }
    const Clock::time_point start = Clock::now();
    bool typeKnown = false;
    wxString refusal;
    FreeImagePtr image = load.Finish(&typeKnown, &refusal);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(300)) << "waited anew";
    EXPECT_FALSE(image);
    EXPECT_TRUE(typeKnown);
    EXPECT_EQ(refusal.ToStdString(), Damaged(m_victim));
    EXPECT_EQ(DecoderProcess::Instance().Pid(), 0);
    EXPECT_TRUE(Children().empty());
    DecoderFault::Clear();
    DecoderProcess::SetBaseTimeLimit(std::chrono::seconds(10));
    ExpectNextLoads();
  }
}

// An answer that came within its time is taken, however late the caller comes for it.
TEST_F(DecoderProcessTest, AnAnswerThatCameInTimeIsTakenHoweverLateItIsCollected) {
  ASSERT_TRUE(LoadImageThroughIO(W(m_good)));  // a decoder already running
  DecoderProcess::SetBaseTimeLimit(std::chrono::milliseconds(400));
  PendingImageLoad load(W(m_victim));
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  wxString refusal;
  FreeImagePtr picture = load.Finish(nullptr, &refusal);
  ASSERT_TRUE(picture) << refusal.ToStdString();
  EXPECT_EQ(FreeImage_GetWidth(picture.get()), 50u);
}

// A load asked and never collected (its decoder already answered, or still decoding) is
// forgotten: the next load gets its own picture, at once.
TEST_F(DecoderProcessTest, ALoadAskedAndAbandonedLeavesTheNextOneRight) {
  const struct {
    const char* name;
    const char* fault;  // null: the decoder answers at once
  } cases[] = {{"answered", nullptr}, {"still decoding", "pause:5000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadImageThroughIO(W(m_good)));
    std::unique_ptr<DecoderFault> fault;
    if (c.fault) fault = std::make_unique<DecoderFault>(c.fault);
    {
      PendingImageLoad abandoned(W(m_victim));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    DecoderFault::Clear();
    const Clock::time_point start = Clock::now();
    ExpectNextLoads();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    EXPECT_LE(Children().size(), 1u);
  }
}

// The processes of process group group still running (a zombie has ended).
std::set<pid_t> RunningInGroup(pid_t group) {
  std::set<pid_t> members;
  DIR* dir = opendir("/proc");
  if (!dir) return members;
  while (dirent* entry = readdir(dir)) {
    const pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t parent = 0, pgrp = 0;
    rest >> state >> parent >> pgrp;
    if (pgrp == group && state != 'Z' && state != 'X') members.insert(pid);
  }
  closedir(dir);
  return members;
}

std::string Link(pid_t pid, int fd) {
  std::error_code ec;
  return std::filesystem::read_symlink(
             "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), ec)
      .string();
}

// The running decoder was started with nothing of the program's but its socket and its
// buffer: its standard streams are /dev/null, its environment holds only what it needs
// (the program's own malloc settings as they are, none of its own), and it leads a
// process group of its own.
TEST_F(DecoderProcessTest, TheDecoderInheritsNothingButItsSocketAndBuffer) {
  const char* const had = std::getenv("GLIBC_TUNABLES");
  const std::string kept = had ? had : "";
  const char* const programTunables[] = {nullptr, "glibc.malloc.trim_threshold=131072"};
  for (const char* tunables : programTunables) {
    SCOPED_TRACE(tunables ? tunables : "(none)");
    if (tunables)
      setenv("GLIBC_TUNABLES", tunables, 1);
    else
      unsetenv("GLIBC_TUNABLES");
    setenv("LUMAVAR_TEST_PRIVATE", "the program's own", 1);
    DecoderProcess::Instance().Stop();
    ASSERT_TRUE(LoadImageThroughIO(W(m_good)));
    unsetenv("LUMAVAR_TEST_PRIVATE");
    const pid_t decoder = DecoderProcess::Instance().Pid();
    ASSERT_GT(decoder, 0);
    for (int fd = 0; fd < 3; ++fd) EXPECT_EQ(Link(decoder, fd), "/dev/null") << "descriptor " << fd;
    std::ifstream environ("/proc/" + std::to_string(decoder) + "/environ", std::ios::binary);
    const std::set<std::string> needed = {"GLIBC_TUNABLES", "ASAN_OPTIONS", "UBSAN_OPTIONS",
                                          "LSAN_OPTIONS", "LUMAVAR_DECODER_TEST_FAULT"};
    std::vector<std::string> decoderTunables;
    for (std::string entry; std::getline(environ, entry, '\0');) {
      const std::string name = entry.substr(0, entry.find('='));
      EXPECT_TRUE(needed.count(name)) << entry;
      if (name == "GLIBC_TUNABLES") decoderTunables.push_back(entry.substr(15));
    }
    const std::vector<std::string> expected =
        tunables ? std::vector<std::string>{tunables} : std::vector<std::string>{};
    EXPECT_EQ(decoderTunables, expected);
    EXPECT_EQ(getpgid(decoder), decoder);
  }
  if (had)
    setenv("GLIBC_TUNABLES", kept.c_str(), 1);
  else
    unsetenv("GLIBC_TUNABLES");
  DecoderProcess::Instance().Stop();
}

// A stand-in decoder (tests/support/StandInDecoder.cpp) at a path of its own, in a
// temporary folder as "lumavardecoder", started in the decoder's place while in scope.
class StandIn {
 public:
  explicit StandIn(const char* fault = nullptr) : m_path(m_dir.File(decoder_exchange::kDecoderName)) {
    DecoderProcess::Instance().Stop();
    if (fault) setenv("LUMAVAR_DECODER_TEST_FAULT", fault, 1);
    DecoderProcess::SetDecoderPath(m_path);
  }
  ~StandIn() {
    DecoderProcess::Instance().Stop();
    DecoderProcess::SetDecoderPath("");
    unsetenv("LUMAVAR_DECODER_TEST_FAULT");
  }
  const std::string& Path() const { return m_path; }
  // The stand-in itself, runnable.
  void Install() {
    std::filesystem::copy_file(LUMAVAR_STANDIN_DECODER, m_path,
                               std::filesystem::copy_options::overwrite_existing);
    chmod(m_path.c_str(), 0755);
  }
  void Write(const std::string& bytes, mode_t mode) {
    m_dir.Write(decoder_exchange::kDecoderName, bytes);
    chmod(m_path.c_str(), mode);
  }

 private:
  TempDir m_dir;
  std::string m_path;
};

std::string Claims(const std::string& path, unsigned side) {
  return "The image \"" + path + "\" claims " + std::to_string(side) + " x " +
         std::to_string(side) + " pixels, more than the 134217728 (16384 x 8192) an image may have.";
}

std::string Unreadable(const std::string& path, const std::string& decoder, const std::string& why) {
  return "The image \"" + path + "\" could not be read: the picture decoder \"" + decoder + "\" " +
         why + ".";
}

// The refusal of one load of path, and how long it took.
std::string Refusal(const std::string& path, Clock::duration* took = nullptr) {
  const Clock::time_point start = Clock::now();
  wxString refusal;
  FreeImagePtr image = LoadImageThroughIO(W(path), 0, nullptr, &refusal);
  if (took) *took = Clock::now() - start;
  return image ? "a picture" : refusal.ToStdString();
}

// What a process started by the decoder outlives nothing: ending the decoder ends it.
TEST_F(DecoderProcessTest, WhatTheDecoderStartedEndsWithIt) {
  StandIn standIn("child");
  standIn.Install();
  EXPECT_EQ(Refusal(m_good), Claims(m_good, 100000));
  const pid_t decoder = DecoderProcess::Instance().Pid();
  ASSERT_GT(decoder, 0);
  ASSERT_EQ(RunningInGroup(decoder).size(), 2u) << "the stand-in started no process";
  DecoderProcess::Instance().Stop();
  const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
  while (!RunningInGroup(decoder).empty() && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(RunningInGroup(decoder).empty()) << "a process the decoder started outlived it";
  kill(-decoder, SIGKILL);
}

// An answer to another request, or a second answer, is never taken for a picture's: the
// decoder that gave it is ended, and the picture is refused as the decoder's failure, at
// once, or (a second answer found before the next request) the next picture goes to a
// decoder started afresh.
TEST_F(DecoderProcessTest, AnswersOutOfStepAreNeverTaken) {
  {
    SCOPED_TRACE("an answer to another request");
    StandIn standIn("other");
    standIn.Install();
    Clock::duration took{};
    EXPECT_EQ(Refusal(m_good, &took), Unreadable(m_good, standIn.Path(), "answered out of step"));
    EXPECT_LT(took, std::chrono::seconds(2));
    EXPECT_EQ(DecoderProcess::Instance().Pid(), 0) << "the decoder was not ended";
    EXPECT_TRUE(Children().empty());
  }
  {
    SCOPED_TRACE("two answers to every request");
    StandIn standIn("twice");
    standIn.Install();
    EXPECT_EQ(Refusal(m_good), Claims(m_good, 100000));
    const pid_t first = DecoderProcess::Instance().Pid();
    for (int i = 0; i < 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the second answer is in
      EXPECT_EQ(Refusal(m_victim), Claims(m_victim, 100000)) << "picture " << i;
    }
    EXPECT_NE(DecoderProcess::Instance().Pid(), first);
    EXPECT_LE(Children().size(), 1u);
  }
}

// What the standard error gets while in scope.
class StandardError {
 public:
  StandardError() : m_file(m_dir.File("stderr")) {
    std::fflush(stderr);
    m_saved = dup(STDERR_FILENO);
    const int file = open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, STDERR_FILENO);
    close(file);
  }
  ~StandardError() { Restore(); }
  std::string Text() {
    Restore();
    return TempDir::Read(m_file);
  }

 private:
  void Restore() {
    if (m_saved < 0) return;
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
    m_saved = -1;
  }
  TempDir m_dir;
  std::string m_file;
  int m_saved = -1;
};

// A decoder that is missing, cannot be run, is not ours or does not greet: a sound
// picture is refused naming the decoder and why, never as damaged; the standard error is
// told once; the next pictures are refused at once for the same reason, until the
// decoder's file changes, when the next picture starts it at once.
TEST_F(DecoderProcessTest, ADecoderThatCannotRunIsNamedOnceAndPicturesAreRefusedAtOnce) {
  enum Setup { kMissing, kNotExecutable, kNotOurs, kOtherVersion, kSilent };
  const struct {
    const char* name;
    Setup setup;
    const char* why;
  } cases[] = {
      {"missing", kMissing, "could not be started (No such file or directory)"},
      {"not executable", kNotExecutable, "could not be started (Permission denied)"},
      {"not ours", kNotOurs, "ended before it greeted (exit status 0)"},
      {"another version", kOtherVersion, nullptr},
      {"silent", kSilent, nullptr},
  };
  const std::string otherVersion =
      "speaks version " + std::to_string(decoder_exchange::kProtocolVersion + 1) +
      " of the exchange, not " + std::to_string(decoder_exchange::kProtocolVersion);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StandIn standIn(c.setup == kOtherVersion ? "version" : c.setup == kSilent ? "silent" : nullptr);
    if (c.setup == kNotExecutable) {
      standIn.Install();
      chmod(standIn.Path().c_str(), 0644);
    } else if (c.setup == kNotOurs) {
      standIn.Write("#!/bin/sh\nexit 0\n", 0755);
    } else if (c.setup != kMissing) {
      standIn.Install();
    }
    const std::string why =
        c.why ? c.why
        : c.setup == kOtherVersion
            ? otherVersion
            : "did not greet within " +
                    std::to_string(decoder_exchange::kGreetingLimit.count() / 1000) + " s";
    const std::string expected = Unreadable(m_good, standIn.Path(), why);
    StandardError said;
    Clock::duration took{};
    EXPECT_EQ(Refusal(m_good, &took), expected);
    EXPECT_LT(took, decoder_exchange::kGreetingLimit + std::chrono::seconds(2));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Refusal(m_good, &took), expected) << "picture " << i;
      EXPECT_LT(took, std::chrono::milliseconds(300)) << "picture " << i << " waited";
    }
    const std::string text = said.Text();
    EXPECT_EQ(text, "The picture decoder \"" + standIn.Path() + "\" " + why +
                        ": no picture can be read until it starts.\n");
    EXPECT_TRUE(Children().empty());
    // Mended: the next picture starts it at once.
    unsetenv("LUMAVAR_DECODER_TEST_FAULT");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a time stamp of its own
    standIn.Install();
    EXPECT_EQ(Refusal(m_good, &took), Claims(m_good, 100000));
    EXPECT_LT(took, std::chrono::seconds(2));
  }
}

}  // namespace
