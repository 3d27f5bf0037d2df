#pragma once
// The decoder's own allocator (DecoderAllocator.cpp, linked into the decoder executable
// alone): during a decode, every block large enough to hold the picture lies in a memfd
// of its own, so that the decoded pixels can be handed to the program as they lie,
// without a copy. Smaller blocks (a codec's rows and tables) are the C library's, which
// reuses warm memory for them.
#include <cstddef>
#include <cstdint>

/// No block under this many bytes is placed in a memfd.
constexpr size_t kSharedBlockBytes = 256u << 10;

/// From now on blocks of bytes or more (and of kSharedBlockBytes or more) are placed in
/// memfds; UINT64_MAX, as at the start: none are.
void SetSharedBlockFloor(uint64_t bytes);

/// Finds the memfd block holding bytes bytes from pixels and gives it away: *fd is its
/// memfd, *offset where pixels lie in it. Freeing the block then unmaps it but leaves the
/// descriptor open; the caller closes it once sent. False when the bytes lie in no such
/// block (a small picture).
bool GiveAwaySharedBlock(const void* pixels, uint64_t bytes, int* fd, uint64_t* offset);
