#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "imagedecoder/DecodePicture.h"

namespace {

using decoder_exchange::Answer;

// A decoded picture of width x height, 24 bits, each byte its offset's low byte, with
// tagBytes of tag records.
DecodedPicture Picture(int width, int height, size_t tagBytes) {
  DecodedPicture picture;
  picture.bitmap = FreeImage_Allocate(width, height, 24);
  BYTE* bits = FreeImage_GetBits(picture.bitmap);
  Answer& a = picture.answer;
  a.magic = decoder_exchange::kAnswerMagic;
  a.outcome = decoder_exchange::kLoaded;
  a.width = unsigned(width);
  a.height = unsigned(height);
  a.pitch = FreeImage_GetPitch(picture.bitmap);
  a.pixelBytes = uint64_t(a.pitch) * a.height;
  a.pixelsInBuffer = 1;
  for (uint64_t i = 0; i < a.pixelBytes; ++i) bits[i] = BYTE(i);
  picture.tags.assign(tagBytes, 't');
  a.tagBytes = tagBytes;
  return picture;
}

// Where the finder below says the pixels lie.
const void* g_found = nullptr;
bool FindAt(const void* pixels, uint64_t, int* fd, uint64_t* offset) {
  g_found = pixels;
  *fd = 42;
  *offset = 4096 + 160;
  return true;
}

// Pixels in memory the program can map stay there: only the tags are copied, and the
// descriptor goes with the answer. Else they are copied before the tags, or, when the
// buffer cannot hold them, the picture is not loaded; tags that do not fit are left off.
TEST(HandOver, LeavesMappablePixelsWhereTheyLieAndCopiesTheRest) {
  std::vector<char> buffer(4096, 0);
  {
    DecodedPicture picture = Picture(20, 10, 100);
    const void* bits = FreeImage_GetBits(picture.bitmap);
    EXPECT_EQ(HandOver(picture, buffer.data(), buffer.size(), FindAt), 42);
    EXPECT_EQ(g_found, bits);
    EXPECT_EQ(picture.answer.outcome, decoder_exchange::kLoaded);
    EXPECT_EQ(picture.answer.pixelsInBuffer, 0u);
    EXPECT_EQ(picture.answer.pixelOffset, 4096u + 160);
    EXPECT_EQ(picture.answer.tagBytes, 100u);
    EXPECT_EQ(std::string(buffer.data(), 100), std::string(100, 't'));
    EXPECT_FALSE(picture.bitmap);
  }
  {
    DecodedPicture picture = Picture(20, 10, 100);
    EXPECT_EQ(HandOver(picture, buffer.data(), buffer.size()), -1);
    EXPECT_EQ(picture.answer.pixelsInBuffer, 1u);
    const uint64_t pixels = picture.answer.pixelBytes;
    EXPECT_EQ(pixels, 600u);
    for (uint64_t i = 0; i < pixels; ++i) ASSERT_EQ(BYTE(buffer[i]), BYTE(i)) << i;
    EXPECT_EQ(std::string(buffer.data() + pixels, 100), std::string(100, 't'));
  }
  {
    DecodedPicture picture = Picture(20, 10, 4000);
    EXPECT_EQ(HandOver(picture, buffer.data(), buffer.size()), -1);
    EXPECT_EQ(picture.answer.outcome, decoder_exchange::kLoaded);
    EXPECT_EQ(picture.answer.tagBytes, 0u);
  }
  {
    DecodedPicture picture = Picture(100, 100, 10);
    EXPECT_EQ(HandOver(picture, buffer.data(), buffer.size()), -1);
    EXPECT_EQ(picture.answer.outcome, decoder_exchange::kNotLoaded);
    EXPECT_EQ(picture.answer.tagBytes, 0u);
    EXPECT_FALSE(picture.bitmap);
  }
}

}  // namespace
