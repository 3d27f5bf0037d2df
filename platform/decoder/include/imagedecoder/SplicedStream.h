#pragma once
#include <cstdio>
#include <vector>

/// A run of bytes of a stream: from offset, length bytes.
struct ByteRange {
  long offset = 0;
  long length = 0;
};

/// A read-only stream of the given runs of base, one after the other, that can be
/// seeked and told like a file. Closing it leaves base open; base must outlive it.
/// Null when the stream cannot be made.
FILE* OpenSplicedStream(FILE* base, std::vector<ByteRange> runs);
