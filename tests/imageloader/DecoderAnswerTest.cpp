#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "imagedecoder/DecoderExchange.h"
#include "imageloader/DecoderAnswer.h"
#include "imageloader/FreeImageIO.h"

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
      {"not loaded", [](Exchange& e) { e.answer.outcome = decoder_exchange::kNeedsBuffer; }},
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
      {"pixels said taken", [](Exchange& e) { e.answer.pixelsInBuffer = 0; }},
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

// A large picture's pixels the program read itself: the answer must say so, and the
// bitmap they were read into must be the one it describes; the tags start the buffer.
TEST(BitmapFromAnswer, TakesPixelsReadIntoABitmapOfTheAnswersShape) {
  const auto takenAnswer = [] {
    Exchange e;
    e.answer.pixelsInBuffer = 0;
    e.buffer.erase(e.buffer.begin(), e.buffer.begin() + 24);
    return e;
  };
  const auto shaped = [](int w, int h, int bpp) {
    FreeImagePtr b(FreeImage_Allocate(w, h, bpp));
    if (b) std::memset(FreeImage_GetBits(b.get()), 0x5a, FreeImage_GetPitch(b.get()) * h);
    return b;
  };
  const Exchange e = takenAnswer();
  FreeImagePtr bitmap = BitmapFromAnswer(e.answer, e.buffer.data(), e.buffer.size(),
                                         kMaxImagePixels, shaped(5, 3, 8));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(FreeImage_GetBits(bitmap.get())[23], 0x5a);
  EXPECT_EQ(FreeImage_GetPalette(bitmap.get())[7].rgbGreen, 7);
  EXPECT_EQ(ExposureText(bitmap.get()), "ExposureTime=1/125 sec");

  EXPECT_FALSE(BitmapFromAnswer(e.answer, e.buffer.data(), e.buffer.size(), kMaxImagePixels,
                                shaped(6, 3, 8)));
  EXPECT_FALSE(BitmapFromAnswer(e.answer, e.buffer.data(), e.buffer.size(), kMaxImagePixels,
                                shaped(5, 3, 24)));
  EXPECT_FALSE(BitmapFromAnswer(e.answer, e.buffer.data(), e.buffer.size(), kMaxImagePixels));
  const Exchange inBuffer;
  EXPECT_FALSE(BitmapFromAnswer(inBuffer.answer, inBuffer.buffer.data(), inBuffer.buffer.size(),
                                kMaxImagePixels, shaped(5, 3, 8)));
}

}  // namespace
