// Feeds arbitrary bytes to the program's side of the exchange with its picture decoder,
// as a decoder that crashed half-way or was taken over by a file could answer: the first
// bytes as the answer (the first byte's low bit makes it claim a loaded picture, so the
// checks behind that are reached), the rest as the shared buffer. The program must never
// crash or read outside the buffer, and a bitmap it builds must be the one described.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imagedecoder/DecoderExchange.h"
#include "imageloader/DecoderAnswer.h"
#include "imageloader/FreeImageIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool claimLoaded = data[0] & 1;
  ++data;
  --size;
  decoder_exchange::Answer answer{};
  std::memcpy(&answer, data, std::min(size, sizeof answer));
  if (claimLoaded) {
    answer.magic = decoder_exchange::kAnswerMagic;
    answer.outcome = decoder_exchange::kLoaded;
  }
  const size_t rest = size > sizeof answer ? size - sizeof answer : 0;
  // A copy of its own, so that reading past it is caught.
  std::vector<uint8_t> buffer(data + (size - rest), data + size);
  FreeImagePtr bitmap = BitmapFromAnswer(answer, buffer.data(), buffer.size(), kMaxImagePixels);
  if (!bitmap) return 0;
  if (FreeImage_GetWidth(bitmap.get()) != answer.width ||
      FreeImage_GetHeight(bitmap.get()) != answer.height ||
      FreeImage_GetBPP(bitmap.get()) != answer.bpp ||
      FreeImage_GetImageType(bitmap.get()) != answer.type ||
      !WithinPixelBudget(answer.width, answer.height) ||
      uint64_t(FreeImage_GetPitch(bitmap.get())) * answer.height > buffer.size()) {
    std::fprintf(stderr, "built a bitmap other than the answer described\n");
    std::abort();
  }
  return 0;
}
