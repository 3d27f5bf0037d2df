#include "imagedecoder/DecodePicture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/CutPictures.h"
#include "support/DamagedImages.h"
#include "support/HostileImages.h"

namespace {

using namespace decoder_exchange;

// The decode of bytes named with the ending, in this process, as the decoder runs it.
DecodedPicture Decode(const std::string& bytes, const char* ending, bool exposure = false) {
  static const bool ready = (PrepareDecoding(), true);
  (void)ready;
  const int fd = memfd_create("picture", MFD_CLOEXEC);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  Request request{};
  request.magic = kRequestMagic;
  request.fileSize = bytes.size();
  request.maxPixels = 16384ull * 8192ull;
  request.readExposure = exposure ? 1 : 0;
  std::strncpy(request.nameEnding, ending, kMaxNameEnding);
  DecodedPicture picture;
  DecodePicture(request, fd, nullptr, picture);
  close(fd);
  return picture;
}

// The type, the checks and the budget answer first, each with its own outcome; the
// name's type counts only where the content bears it out.
TEST(DecodePicture, FindsTheTypeAndAnswersEachCheck) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* ending;
    uint32_t outcome;
    unsigned width, height;
  };
  const std::string png = hostile::Saved(FIF_PNG, hostile::Gradient(5, 3).get());
  const std::string psd = hostile::PsdStored();
  const std::string jpeg = hostile::Saved(FIF_JPEG, hostile::Gradient(32, 24).get(), JPEG_BASELINE);
  const std::string badTable = hostile::JpegWithBadTable();
  const std::string exr = hostile::Saved(FIF_EXR, hostile::FloatGradient(4, 6).get(), EXR_NONE | EXR_FLOAT);
  std::string misplaced = exr;  // the third line's chunk says it is the fifth's
  hostile::PutLE(misplaced, hostile::GetLE(exr, hostile::ExrTableAt(exr) + 16, 4), 4, 4);
  const Case cases[] = {
      {"a PNG", png, "png", kLoaded, 5, 3},
      {"a PNG named as a JPEG", png, "jpg", kLoaded, 5, 3},
      {"a PNG with no ending", png, "", kLoaded, 5, 3},
      {"text", "not a picture at all", "png", kUnknownType, 0, 0},
      {"nothing", "", "png", kUnknownType, 0, 0},
      {"a Photoshop file cut in its pixels", psd.substr(0, psd.size() - 10), "psd", kDamaged, 0, 0},
      {"a Radiance header that overflows", hostile::RadianceHugeRows(), "hdr", kDamaged, 0, 0},
      {"a PNG claiming 40000 x 40000", hostile::PngClaiming(40000, 40000), "png", kOverBudget, 40000, 40000},
      {"an OpenEXR file claiming 40000 x 40000", hostile::ExrClaiming(40000, 40000), "exr", kOverBudget, 40000, 40000},
      {"a JPEG cut in its scan", jpeg.substr(0, jpeg.size() - 20), "jpg", kEarlyEnd, 32, 24},
      {"a JPEG with a damaged table cut in its scan", badTable.substr(0, badTable.size() - 20), "jpg", kNoHeader, 16, 16},
      {"an OpenEXR file cut in its last chunk", exr.substr(0, exr.size() - 3), "exr", kEarlyEnd, 4, 6},
      {"an OpenEXR file with a chunk out of place", misplaced, "exr", kNotLoaded, 4, 6},
      {"a WebP with a damaged EXIF block", hostile::WebpWithExif(hostile::DamagedExifBlocks()[0].bytes.substr(6)), "webp", kDamaged, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedPicture picture = Decode(c.bytes, c.ending);
    EXPECT_EQ(picture.answer.outcome, c.outcome);
    EXPECT_EQ(picture.answer.width, c.width);
    EXPECT_EQ(picture.answer.height, c.height);
    ReleasePicture(picture);
  }
}

// The exposure tags come in the answer when asked for: a sound EXIF block's values, a
// damaged one's none and the word that they were unread; a photo without tags gives none.
TEST(DecodePicture, CarriesTheExposureTagsWhenAsked) {
  const std::string sound = hostile::JpegWithApp1(hostile::SoundExifBlock());
  DecodedPicture picture = Decode(sound, "jpg", true);
  ASSERT_EQ(picture.answer.outcome, kLoaded);
  EXPECT_EQ(picture.answer.exposureFound, kExposureTime | kFNumber | kIso);
  EXPECT_DOUBLE_EQ(picture.answer.exposureTime, 0.008);
  EXPECT_DOUBLE_EQ(picture.answer.fNumber, 5.6);
  EXPECT_DOUBLE_EQ(picture.answer.iso, 400);
  ReleasePicture(picture);

  picture = Decode(sound, "jpg", false);
  EXPECT_EQ(picture.answer.exposureFound, 0u);
  EXPECT_EQ(picture.answer.iso, 0);
  ReleasePicture(picture);

  for (const hostile::Image& image : hostile::DamagedExifPhotos()) {
    SCOPED_TRACE(image.name);
    picture = Decode(image.bytes, "jpg", true);
    EXPECT_EQ(picture.answer.outcome, kLoaded);
    EXPECT_EQ(picture.answer.exposureFound, kExposureUnread);
    ReleasePicture(picture);
  }
  picture = Decode(hostile::Saved(FIF_JPEG, hostile::Gradient(8, 8).get()), "jpg", true);
  EXPECT_EQ(picture.answer.outcome, kLoaded);
  EXPECT_EQ(picture.answer.exposureFound, 0u);
  ReleasePicture(picture);
}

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
// buffer cannot hold them, into a memfd of their own that goes with the answer, left
// unmapped so that the program can seal it; tags that do not fit are left off.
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
    const int fd = HandOver(picture, buffer.data(), buffer.size());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(picture.answer.outcome, decoder_exchange::kLoaded);
    EXPECT_EQ(picture.answer.pixelsInBuffer, 0u);
    EXPECT_EQ(picture.answer.pixelOffset, 0u);
    EXPECT_EQ(picture.answer.tagBytes, 10u);
    EXPECT_EQ(std::string(buffer.data(), 10), std::string(10, 't'));
    EXPECT_FALSE(picture.bitmap);
    const uint64_t pixels = picture.answer.pixelBytes;
    EXPECT_EQ(lseek(fd, 0, SEEK_END), off_t(pixels));
    EXPECT_EQ(fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK), 0);
    std::string copied(pixels, '\0');
    ASSERT_EQ(pread(fd, &copied[0], pixels, 0), ssize_t(pixels));
    for (uint64_t i = 0; i < pixels; ++i) ASSERT_EQ(BYTE(copied[i]), BYTE(i)) << i;
    close(fd);
  }
}

}  // namespace
