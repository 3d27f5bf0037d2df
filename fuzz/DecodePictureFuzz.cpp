// Feeds arbitrary bytes to the picture decoder's own decode, with its type detection and
// header checks, in this process and without the decoder's limits: what it finds are
// faults of those checks or of the image library, which the decoder process contains.
// The first byte picks the file name's ending (the type is tried from it first), whether
// a thumbnail's reduced decode is asked for (0x40) and whether the exposure tags are read
// (0x80); the rest is the file, read from a memfd as the decoder reads the program's file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imagedecoder/DecodePicture.h"

namespace {
constexpr uint64_t kMaxPixels = 16384ull * 8192ull;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int file = [] {
    PrepareDecoding();
    return memfd_create("decode-fuzz", MFD_CLOEXEC);
  }();
  if (size == 0 || file < 0) return 0;
  if (ftruncate(file, 0) != 0 || pwrite(file, data + 1, size - 1, 0) != ssize_t(size - 1)) return 0;
  decoder_exchange::Request request{};
  request.magic = decoder_exchange::kRequestMagic;
  static const char* const endings[] = {"jpg", "png", "tif", "exr", "hdr", "bmp", "tga", "psd",
                                        "pfm", "ppm", "webp", "gif", "ico", "jng", "jxr", ""};
  std::strcpy(request.nameEnding, endings[data[0] % 16]);
  request.flags = data[0] & 0x40 ? (50 << 16) : 0;
  request.readExposure = data[0] & 0x80 ? 1 : 0;
  request.fileSize = size - 1;
  request.maxPixels = kMaxPixels;
  DecodedPicture picture;
  DecodePicture(request, file, nullptr, picture);
  if (picture.answer.outcome != decoder_exchange::kLoaded) return 0;
  const decoder_exchange::Answer& a = picture.answer;
  if (uint64_t(a.width) * a.height > kMaxPixels) {
    std::fprintf(stderr, "decoded a picture over the pixel budget\n");
    std::abort();
  }
  std::vector<char> buffer(a.pixelBytes + a.tagBytes);
  HandOver(picture, buffer.data(), buffer.size());
  return 0;
}
