#pragma once
// The decoder's own allocator (DecoderAllocator.cpp, linked into the decoder executable
// alone): every large block lies in a memfd of its own, so that a decoded picture's
// pixels can be handed to the program as they lie, without a copy.
#include <cstddef>
#include <cstdint>

/// Blocks of this many bytes or more are placed in memfds.
constexpr size_t kSharedBlockBytes = 256u << 10;

/// Finds the memfd block holding bytes bytes from pixels and gives it away: *fd is its
/// memfd, *offset where pixels lie in it. Freeing the block then unmaps it but leaves the
/// descriptor open; the caller closes it once sent. False when the bytes lie in no such
/// block (a small picture).
bool GiveAwaySharedBlock(const void* pixels, uint64_t bytes, int* fd, uint64_t* offset);
