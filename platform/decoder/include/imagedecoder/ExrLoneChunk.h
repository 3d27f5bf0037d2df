#pragma once
// A chunk of an OpenEXR file decoded by itself, ahead of the whole picture: where a file
// shows a sign of damage, the chunk it lies in is tried first, so that a damaged file is
// refused before its picture's memory is made and the chunks before it unpacked.
#include <cstdint>

#include "imagedecoder/ExrChunks.h"

/// Where the first aligned page (kZeroPage bytes at a multiple of it) of nothing but zero
/// bytes lies in [from, to) of the file read with read; UINT64_MAX when there is none. Any
/// run of zeros twice a page long holds one. The compressed data of a sound chunk holds no
/// such run; a failed download or a bad sector leaves one.
constexpr uint64_t kZeroPage = 4096;
uint64_t FirstZeroPage(uint64_t from, uint64_t to, const ReadAt& read);

/// Whether the compression by its code leaves no run of zeros in a sound chunk's data:
/// zip, PIZ, PXR24 and DWA do; stored and run-length data and B44's blocks may hold them.
bool CompressionLeavesNoZeroRuns(int compression);

/// Whether the lines first to last (of the data window, from its top) of the scan-line
/// file of fileSize bytes read with read unpack: the library's own decode of their chunk
/// alone, its pixels dropped as they come.
bool ExrLinesUnpack(uint64_t fileSize, const ReadAt& read, int first, int last);
