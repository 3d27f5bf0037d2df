#pragma once
#include <cstdint>

#include "imagedecoder/DecoderExchange.h"
#include "imageloader/FreeImagePtr.h"

/// Whether a picture's description, as the decoder process answered it, is one FreeImage
/// could have made: sizes within maxPixels, bits per pixel of its type, the row pitch
/// FreeImage lays out, a palette and transparency of that many bits, masks within the
/// pixel, and pixels and tags within the buffer's bufferBytes. The decoder is not trusted.
bool PictureAnswerIsSound(const decoder_exchange::Answer& answer, uint64_t maxPixels,
                          uint64_t bufferBytes);

/// The program's own bitmap of an answer whose picture lies in buffer (bufferBytes long):
/// the same type, size, masks, palette, transparency, resolution, pixels and exposure
/// tags. taken, when given, is a bitmap of the answer's type and size already holding its
/// pixels (read from the decoder by the program), and buffer holds only the tags. Null
/// when the answer is not sound or a tag record is not (bounds, type sizes).
FreeImagePtr BitmapFromAnswer(const decoder_exchange::Answer& answer, const void* buffer,
                              uint64_t bufferBytes, uint64_t maxPixels,
                              FreeImagePtr taken = nullptr);
