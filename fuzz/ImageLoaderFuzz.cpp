// Feeds arbitrary bytes to the one image loader through a real file, as every image
// reader does. The first byte picks the file name's ending (the type is tried from it
// first) and whether a thumbnail's reduced decode is asked for. The loader must never
// crash or hang, and what it returns must be an image within the pixel budget. The
// decoder process is given two seconds a picture, within libFuzzer's -timeout=5; with
// LUMAVAR_FUZZ_SAY set, each refusal is written to the standard error (to replay files).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "imageloader/DecoderProcess.h"
#include "imageloader/FreeImageIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool say = [] {
    DecoderProcess::SetBaseTimeLimit(std::chrono::seconds(2));
    return std::getenv("LUMAVAR_FUZZ_SAY") != nullptr;
  }();
  if (size == 0) return 0;
  static const char* const endings[] = {".jpg", ".png", ".tif", ".exr", ".hdr", ".bmp",
                                        ".tga", ".psd", ".pfm", ".ppm", ".webp", ".gif",
                                        ".ico", ".pcx", ".dds", ".raw"};
  const std::string path = "/tmp/lumavar-imagefuzz-" + std::to_string(getpid()) +
                           endings[data[0] % 16];
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  if (size > 1) std::fwrite(data + 1, 1, size - 1, out);
  std::fclose(out);

  const int flags = data[0] & 0x10 ? (50 << 16) : 0;
  wxString refusal;
  FreeImagePtr image = LoadImageThroughIO(wxString::FromUTF8(path), flags, nullptr, &refusal);
  if (say)
    std::fprintf(stderr, "%s: %s\n", image ? "loaded" : "not loaded",
                 static_cast<const char*>(refusal.utf8_str()));
  std::remove(path.c_str());  // libFuzzer leaves through _Exit, so no clean-up at exit
  if (image && !WithinPixelBudget(FreeImage_GetWidth(image.get()), FreeImage_GetHeight(image.get()))) {
    std::fprintf(stderr, "loaded an image over the pixel budget\n");
    std::abort();
  }
  return 0;
}
