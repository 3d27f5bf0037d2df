#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "imagedecoder/DecoderExchange.h"
#include "imageloader/DecoderAnswer.h"
#include "imageloader/FreeImageIO.h"

// FreeImage 3.18 has it; the header Debian ships leaves it out.
extern "C" DLL_API FIBITMAP* DLL_CALLCONV FreeImage_AllocateHeaderForBits(
    BYTE* ext_bits, unsigned ext_pitch, FREE_IMAGE_TYPE type, int width, int height, int bpp,
    unsigned red_mask, unsigned green_mask, unsigned blue_mask);

namespace {

using decoder_exchange::Answer;
using decoder_exchange::TagRecord;

constexpr const char kKey[] = "ExposureTime";

// A sound answer: a 5 x 3 palette picture with one exposure tag, and its buffer.
struct Exchange {
  Answer answer{};
  std::vector<char> buffer;

  Exchange() {
    answer.magic = decoder_exchange::kAnswerMagic;
    answer.outcome = decoder_exchange::kLoaded;
    answer.width = 5;
    answer.height = 3;
    answer.type = FIT_BITMAP;
    answer.bpp = 8;
    answer.pitch = 8;
    answer.paletteSize = 256;
    for (int i = 0; i < 256; ++i) answer.palette[i * 4 + 1] = static_cast<uint8_t>(i);
    answer.hasPixels = 1;
    answer.pixelsInBuffer = 1;
    answer.pixelBytes = 24;
    answer.dotsPerMeterX = 3780;
    for (int i = 0; i < 24; ++i) buffer.push_back(static_cast<char>(i * 7));
    const uint32_t rational[2] = {1, 125};
    AddTag(FIMD_EXIF_EXIF, FIDT_RATIONAL, 1, rational, sizeof rational);
  }

  void AddTag(uint32_t model, uint16_t type, uint32_t count, const void* value, uint32_t length) {
    TagRecord record{};
    record.model = model;
    record.keyLength = sizeof kKey - 1;
    record.id = 0x829a;
    record.type = type;
    record.count = count;
    record.length = length;
    const char* r = reinterpret_cast<const char*>(&record);
    buffer.insert(buffer.end(), r, r + sizeof record);
    buffer.insert(buffer.end(), kKey, kKey + record.keyLength);
    buffer.insert(buffer.end(), static_cast<const char*>(value),
                  static_cast<const char*>(value) + length);
    answer.tagBytes = buffer.size() - answer.pixelBytes;
  }

  TagRecord& Tag() { return *reinterpret_cast<TagRecord*>(&buffer[answer.pixelBytes]); }

  FreeImagePtr Build() const {
    return BitmapFromAnswer(answer, buffer.data(), buffer.size(), kMaxImagePixels);
  }
};

std::string ExposureText(FIBITMAP* bitmap) {
  FITAG* tag = nullptr;
  FIMETADATA* search = FreeImage_FindFirstMetadata(FIMD_EXIF_EXIF, bitmap, &tag);
  if (!search) return "";
  std::string text = std::string(FreeImage_GetTagKey(tag)) + "=" +
                     FreeImage_TagToString(FIMD_EXIF_EXIF, tag, nullptr);
  FreeImage_FindCloseMetadata(search);
  return text;
}

TEST(BitmapFromAnswer, BuildsTheDescribedPictureWithItsTags) {
  const Exchange sound;
  FreeImagePtr bitmap = sound.Build();
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(FreeImage_GetWidth(bitmap.get()), 5u);
  EXPECT_EQ(FreeImage_GetBPP(bitmap.get()), 8u);
  EXPECT_EQ(FreeImage_GetPalette(bitmap.get())[200].rgbGreen, 200);
  EXPECT_EQ(0, std::memcmp(FreeImage_GetBits(bitmap.get()), sound.buffer.data(), 24));
  EXPECT_EQ(ExposureText(bitmap.get()), "ExposureTime=1/125 sec");
}

// Whatever a decoder answers that FreeImage could not have made, or that reaches past the
// buffer, builds nothing.
TEST(BitmapFromAnswer, RefusesEveryUnsoundField) {
  struct Case {
    const char* name;
    std::function<void(Exchange&)> spoil;
  };
  const uint16_t shorts[2] = {1, 2};
  const Case cases[] = {
      {"magic", [](Exchange& e) { e.answer.magic = 0; }},
      {"not loaded", [](Exchange& e) { e.answer.outcome = decoder_exchange::kSized; }},
      {"no width", [](Exchange& e) { e.answer.width = 0; }},
      {"over the budget",
       [](Exchange& e) {
         e.answer.width = 1u << 30;
         e.answer.height = 1;
         e.answer.pitch = 1u << 30;
       }},
      {"bits of no bitmap", [](Exchange& e) { e.answer.bpp = 12; }},
      {"bits not of the type", [](Exchange& e) { e.answer.type = FIT_RGBF; }},
      {"unknown type", [](Exchange& e) { e.answer.type = 99; }},
      {"pitch", [](Exchange& e) { e.answer.pitch = 5; }},
      {"palette size", [](Exchange& e) { e.answer.paletteSize = 16; }},
      {"transparency past the palette", [](Exchange& e) { e.answer.transparencyCount = 257; }},
      {"masks on a palette", [](Exchange& e) { e.answer.redMask = 0xff; }},
      {"header only", [](Exchange& e) { e.answer.hasPixels = 0; }},
      {"pixels said sent and none sent", [](Exchange& e) { e.answer.pixelsInBuffer = 0; }},
      {"pixels neither here nor taken", [](Exchange& e) { e.answer.pixelsInBuffer = 2; }},
      {"pixel bytes", [](Exchange& e) { e.answer.pixelBytes = 23; }},
      {"pixels past the buffer", [](Exchange& e) { e.buffer.resize(20); }},
      {"tags past the buffer", [](Exchange& e) { e.answer.tagBytes += 1; }},
      {"tag value past its record", [](Exchange& e) { e.Tag().length = 9000; }},
      {"tag length not its count", [](Exchange& e) { e.Tag().count = 4; }},
      {"tag key past its record", [](Exchange& e) { e.Tag().keyLength = 60000; }},
      {"tag of no type", [](Exchange& e) { e.Tag().type = 99; }},
      {"tag of another model", [](Exchange& e) { e.Tag().model = FIMD_IPTC; }},
      {"tag record cut",
       [](Exchange& e) {
         e.buffer.resize(e.buffer.size() - 3);
         e.answer.tagBytes -= 3;
       }},
      {"second tag cut",
       [&shorts](Exchange& e) {
         e.AddTag(FIMD_EXIF_MAKERNOTE, FIDT_SHORT, 2, shorts, sizeof shorts);
         e.buffer.pop_back();
         e.answer.tagBytes -= 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exchange e;
    c.spoil(e);
    EXPECT_FALSE(e.Build());
  }
}

// A memfd of the decoder's own: a page of something else, then the pixels of the sound
// answer's picture, 16-byte aligned as FreeImage lays them.
struct PixelMemory {
  static constexpr uint64_t kOffset = 4096 + 48;
  int fd = memfd_create("answer-test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  void* writable = nullptr;  // a mapping the decoder kept

  explicit PixelMemory(uint64_t bytes = kOffset + 24) {
    if (fd < 0 || ftruncate(fd, off_t(bytes)) != 0) return;
    char pixels[24];
    for (int i = 0; i < 24; ++i) pixels[i] = char(100 + i);
    if (bytes >= kOffset + 24) {
      EXPECT_EQ(pwrite(fd, pixels, 24, kOffset), 24);
    }
  }
  ~PixelMemory() {
    if (writable) munmap(writable, 8192);
    if (fd >= 0) close(fd);
  }
  PixelMemory(const PixelMemory&) = delete;
  PixelMemory& operator=(const PixelMemory&) = delete;
};

// The answer for pixels in a memfd: the tags alone start the buffer.
Exchange SentAnswer(uint64_t offset = PixelMemory::kOffset) {
  Exchange e;
  e.answer.pixelsInBuffer = 0;
  e.answer.pixelOffset = offset;
  e.buffer.erase(e.buffer.begin(), e.buffer.begin() + 24);
  return e;
}

FreeImagePtr BuildSent(const Exchange& e, int fd) {
  return BitmapFromAnswer(e.answer, e.buffer.data(), e.buffer.size(), kMaxImagePixels, fd);
}

// Whether p lies in a mapping of this process.
bool Mapped(const void* p) {
  unsigned char resident;
  void* page = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(4095));
  return mincore(page, 4096, &resident) == 0;
}

// A large picture's pixels come in the decoder's memfd: the bitmap lies over them where
// they are, sealed for good, and its unloading unmaps them.
TEST(BitmapFromAnswer, LiesOverThePixelsSentInASealedMemfd) {
  PixelMemory memory;
  ASSERT_GE(memory.fd, 0);
  FreeImagePtr bitmap = BuildSent(SentAnswer(), memory.fd);
  ASSERT_TRUE(bitmap);
  const BYTE* bits = FreeImage_GetBits(bitmap.get());
  for (int i = 0; i < 24; ++i) EXPECT_EQ(bits[i], 100 + i) << i;
  EXPECT_EQ(FreeImage_GetPalette(bitmap.get())[7].rgbGreen, 7);
  EXPECT_EQ(ExposureText(bitmap.get()), "ExposureTime=1/125 sec");
  const int seals = F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL;
  EXPECT_EQ(fcntl(memory.fd, F_GET_SEALS) & seals, seals);
  const char change = 1;
  EXPECT_NE(pwrite(memory.fd, &change, 1, PixelMemory::kOffset), 1);
  EXPECT_NE(ftruncate(memory.fd, 0), 0);
  // The program may still write its own copy of a page; the memfd stays as sent.
  FreeImage_GetBits(bitmap.get())[0] = 7;
  char first = 0;
  EXPECT_EQ(pread(memory.fd, &first, 1, PixelMemory::kOffset), 1);
  EXPECT_EQ(first, 100);
  EXPECT_TRUE(Mapped(bits));
  bitmap.reset();
  EXPECT_FALSE(Mapped(bits));
}

// Only the bitmap over the mapping unmaps it: a bitmap made from it (which takes its
// metadata) and later given pixels where the mapping was leaves that memory alone.
TEST(BitmapFromAnswer, ABitmapMadeFromOneOverAMappingNeverUnmapsWhatFollowsIt) {
  PixelMemory memory;
  ASSERT_GE(memory.fd, 0);
  FreeImagePtr bitmap = BuildSent(SentAnswer(), memory.fd);
  ASSERT_TRUE(bitmap);
  BYTE* bits = FreeImage_GetBits(bitmap.get());
  FreeImagePtr copy(FreeImage_Clone(bitmap.get()));
  ASSERT_TRUE(copy);
  bitmap.reset();
  ASSERT_FALSE(Mapped(bits));
  // Memory of another owner comes to lie where the mapping was.
  const uintptr_t page = reinterpret_cast<uintptr_t>(bits) & ~uintptr_t(4095);
  void* other = mmap(reinterpret_cast<void*>(page), 4096, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  ASSERT_EQ(other, reinterpret_cast<void*>(page));
  {
    FreeImagePtr later(FreeImage_AllocateHeaderForBits(bits, FreeImage_GetPitch(copy.get()),
                                                       FIT_BITMAP, 5, 3, 8, 0, 0, 0));
    ASSERT_TRUE(later);
    // As a conversion does, it takes the metadata of the bitmap it was made from.
    FITAG* tag = nullptr;
    FIMETADATA* walk = FreeImage_FindFirstMetadata(FIMD_CUSTOM, copy.get(), &tag);
    for (bool more = walk != nullptr; more; more = FreeImage_FindNextMetadata(walk, &tag))
      FreeImage_SetMetadata(FIMD_CUSTOM, later.get(), FreeImage_GetTagKey(tag), tag);
    if (walk) FreeImage_FindCloseMetadata(walk);
  }
  EXPECT_TRUE(Mapped(bits));
  munmap(other, 4096);
}

// Pixels the decoder could still change, pixels past the memfd's end, a descriptor that is
// no memfd that can be sealed, or one sent while the answer says the pixels are in the
// buffer: nothing is built.
TEST(BitmapFromAnswer, RefusesPixelsThatCannotBeSealedOrLieBeyondTheMemfd) {
  char regular[] = "/tmp/answer-test-XXXXXX";
  const int file = mkstemp(regular);
  ASSERT_GE(file, 0);
  unlink(regular);
  ASSERT_EQ(ftruncate(file, 8192), 0);
  struct Case {
    const char* name;
    std::function<int(PixelMemory&)> descriptor;  // the descriptor sent
    uint64_t offset;
    bool pixelsInBuffer;
  };
  const Case cases[] = {
      {"a writable mapping kept",
       [](PixelMemory& m) {
         m.writable = mmap(nullptr, 8192, PROT_READ | PROT_WRITE, MAP_SHARED, m.fd, 0);
         return m.writable == MAP_FAILED ? -1 : m.fd;
       },
       PixelMemory::kOffset, false},
      {"a regular file", [file](PixelMemory&) { return file; }, PixelMemory::kOffset, false},
      {"a memfd that cannot be sealed",
       [](PixelMemory& m) {
         close(m.fd);
         m.fd = memfd_create("unsealable", MFD_CLOEXEC);
         ftruncate(m.fd, 8192);
         return m.fd;
       },
       PixelMemory::kOffset, false},
      {"pixels past the end", [](PixelMemory& m) { return m.fd; }, 8192 - 16, false},
      {"offset far past the end", [](PixelMemory& m) { return m.fd; }, ~uint64_t(15), false},
      {"pixels off FreeImage's alignment", [](PixelMemory& m) { return m.fd; },
       PixelMemory::kOffset + 4, false},
      {"sent, and said in the buffer", [](PixelMemory& m) { return m.fd; }, PixelMemory::kOffset,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelMemory memory(8192);
    ASSERT_GE(memory.fd, 0);
    const int fd = c.descriptor(memory);
    ASSERT_GE(fd, 0);
    if (c.pixelsInBuffer) {
      const Exchange inBuffer;
      EXPECT_FALSE(BitmapFromAnswer(inBuffer.answer, inBuffer.buffer.data(), inBuffer.buffer.size(),
                                    kMaxImagePixels, fd));
    } else {
      EXPECT_FALSE(BuildSent(SentAnswer(c.offset), fd));
    }
  }
  close(file);
}

}  // namespace
