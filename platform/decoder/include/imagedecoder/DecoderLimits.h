#pragma once
#include <cstdint>

/// What the decoder's address space may grow by past what it holds once FreeImage is in:
/// the pixel budget's largest picture (134 million pixels of 16 bytes, 2 GiB), the same
/// again for its copy in the shared buffer, and 2 GiB for a decoder's own buffers.
constexpr uint64_t kDecoderAddressSpaceGrowth = 6ull << 30;

/// Limits this process for good: no core files, its address space to what it holds now
/// plus growth, and only the system calls a decode makes (a seccomp filter of our own
/// BPF): reads of the descriptors it holds, memory and memory files of its own, its
/// socket, clocks, futexes, signals at itself, its end. No file is opened, no socket
/// made, the shared buffer not sized (that is the program's), no other process reached
/// and none started; a call nobody named fails, and a new process, another program or a
/// signal at another process ends this one.
/// False when a limit could not be set (the caller must then not decode).
bool LimitDecoder(uint64_t growth);
