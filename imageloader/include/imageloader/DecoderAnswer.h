#pragma once
#include <cstddef>
#include <cstdint>

#include "imagedecoder/DecoderExchange.h"
#include "imageloader/FreeImagePtr.h"

/// Whether a picture's description, as the decoder process answered it, is one FreeImage
/// could have made: sizes within maxPixels, bits per pixel of its type, the row pitch
/// FreeImage lays out, a palette and transparency of that many bits, masks within the
/// pixel, and pixels and tags within the buffer's bufferBytes. The decoder is not trusted.
bool PictureAnswerIsSound(const decoder_exchange::Answer& answer, uint64_t maxPixels,
                          uint64_t bufferBytes);

/// A picture's pixels in a memfd the decoder handed over, sealed and mapped privately here.
struct PixelMapping {
  void* mapping = nullptr;  ///< null when refused
  size_t bytes = 0;
  unsigned char* pixels = nullptr;
};

/// Seals fd (no write, grow, shrink or further seal; refused when a writable mapping of
/// it is left anywhere), checks that bytes from offset lie within it and maps them.
PixelMapping MapSealedPixels(int fd, uint64_t offset, uint64_t bytes);

/// The program's own bitmap of an answer: the same type, size, masks, palette,
/// transparency, resolution, pixels and exposure tags. The tags lie in buffer (bufferBytes
/// long), and so do the pixels when the answer says so; else they lie in pixelsFd (the
/// memfd sent with the answer, left open for the caller to close), and the bitmap is made
/// over a sealed mapping of them, unmapped when it is unloaded. Null when the answer is not
/// sound, the pixels cannot be sealed or lie beyond the memfd, or a tag record is not
/// sound (bounds, type sizes).
FreeImagePtr BitmapFromAnswer(const decoder_exchange::Answer& answer, const void* buffer,
                              uint64_t bufferBytes, uint64_t maxPixels, int pixelsFd = -1);
