#pragma once
// One picture decoded by FreeImage from a file descriptor, as the decoder process does it
// for the program (and a fuzz target does in its own process).
#include <FreeImage.h>

#include <functional>
#include <string>
#include <vector>

#include "imagedecoder/DecoderExchange.h"

/// Readies FreeImage (its plugins, its messages) before the process is limited.
void PrepareDecoding();

/// A decoded picture and its description, as the answer carries it.
struct DecodedPicture {
  decoder_exchange::Answer answer{};
  FIBITMAP* bitmap = nullptr;  ///< owned: HandOver or ReleasePicture frees it
  std::string tags;            ///< tag records (decoder_exchange::TagRecord), answer.tagBytes long
};

/// Reads the file (fd, its first request.fileSize bytes, with pread, so the descriptor's
/// offset is left alone): finds its type (the name's ending's when the content bears it
/// out, else the content's), checks its header and length where the library's decoders
/// mishandle them (a JPEG loses its metadata segments, see JpegMetadata.h), sizes it,
/// checks the size against the budget and decodes it with the request's flags; reads the
/// exposure tags when asked. onSized is told the size of a picture above kAnnouncedPixels
/// before its decode. The answer's outcome is kLoaded with a picture, else why there is none.
void DecodePicture(const decoder_exchange::Request& request, int fd,
                   const std::function<void(unsigned width, unsigned height)>& onSized,
                   DecodedPicture& result);

/// Copies the pixels and then the tags into buffer (answer.pixelBytes + answer.tagBytes
/// long), or only the tags when the program took the pixels itself, and frees the bitmap.
void HandOver(DecodedPicture& picture, void* buffer, bool pixelsTaken = false);

/// Frees the bitmap, if any.
void ReleasePicture(DecodedPicture& picture);
