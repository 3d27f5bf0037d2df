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

/// Told, just before the library decodes a picture, the fewest bytes its pixels can take
/// (UINT64_MAX once it has): the decoder's allocator then puts in memory it can hand over
/// only the blocks that can hold them.
using PictureBytesHint = void (*)(uint64_t leastBytes);

/// Reads the file (fd, its first request.fileSize bytes, with pread, so the descriptor's
/// offset is left alone): finds its type (the name's ending's when the content bears it
/// out, else the content's), checks its header and length where the library's decoders
/// mishandle them (a JPEG loses its metadata segments, see JpegMetadata.h), sizes it,
/// checks the size against the budget and decodes it with the request's flags; reads the
/// exposure tags when asked. onSized is told the size of a picture above kAnnouncedPixels
/// before its decode, and hint (when given) the fewest bytes its pixels can take. The
/// answer's outcome is kLoaded with a picture, else why there is none.
void DecodePicture(const decoder_exchange::Request& request, int fd,
                   const std::function<void(unsigned width, unsigned height)>& onSized,
                   DecodedPicture& result, PictureBytesHint hint = nullptr);

/// Where pixels (bytes long) lie in memory the program can map: that memory's descriptor
/// and their offset in it, given away to the hand-over. False when they lie in none.
using PixelMemoryFinder = bool (*)(const void* pixels, uint64_t bytes, int* fd, uint64_t* offset);

/// Hands a loaded picture over and frees the bitmap. Its pixels stay where they lie when
/// findMemory finds them in such memory, whose descriptor is returned to go with the
/// answer (the bitmap's freeing unmapped it here); else they are copied into buffer
/// (bufferBytes long), or, when they do not fit, into a memfd of their own, which is
/// returned (the answer becomes kNotLoaded only when none can be had). The tags follow in
/// buffer if they fit, else are left off. -1 when no descriptor goes.
int HandOver(DecodedPicture& picture, void* buffer, uint64_t bufferBytes,
             PixelMemoryFinder findMemory = nullptr);

/// Frees the bitmap, if any.
void ReleasePicture(DecodedPicture& picture);
