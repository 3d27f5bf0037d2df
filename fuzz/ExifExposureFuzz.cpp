// Feeds arbitrary bytes, after the EXIF header a JPEG's block begins with, to the exposure
// reader: its bounds check and libexif must never read outside the block, crash or hang.
#include <cstdint>
#include <string>

#include "imagedecoder/ExifExposure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string block =
      std::string("Exif\0\0", 6) + std::string(reinterpret_cast<const char*>(data), size);
  ExposureTags exposure;
  ReadExifExposure(block, exposure);
  return 0;
}
