#pragma once
#include <cstdint>

/// What the decoder's address space may grow by past what it holds once FreeImage is in:
/// the pixel budget's largest picture (134 million pixels of 16 bytes, 2 GiB), the same
/// again for its copy in the shared buffer, and 2 GiB for a decoder's own buffers.
constexpr uint64_t kDecoderAddressSpaceGrowth = 6ull << 30;

/// Limits this process for good: no core files, its address space to what it holds now
/// plus growth, and no system call that opens a file or a socket, makes a process run
/// another program, changes files or touches another process (a seccomp filter of our
/// own BPF). It may make and size memfds of its own (the shared buffer is sealed against
/// shrinking).
/// False when a limit could not be set (the caller must then not decode).
bool LimitDecoder(uint64_t growth);
