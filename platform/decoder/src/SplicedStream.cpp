/*
 * Shows chosen byte ranges of a base file, in order, as one read-only stdio stream through
 * fopencookie. The Splice cookie keeps the stream's position and where the base file stands, and
 * CloseSplice deletes it when the stream closes.
 */
#include "imagedecoder/SplicedStream.h"

#include <algorithm>
#include <new>

namespace {

struct Splice {
  FILE* base;
  std::vector<ByteRange> runs;
  long size = 0;
  long position = 0;
  long basePosition = -1;  // where base stands, so reading on needs no seek
};

// Walks the runs, summing their lengths, to find the one holding the position: with runs of 10 and
// 20 bytes, position 15 reads from the second run's offset plus 5, then goes on into later runs
// until size bytes are read.
ssize_t ReadSplice(void* cookie, char* buffer, size_t size) {
  auto* s = static_cast<Splice*>(cookie);
  size_t done = 0;
  long start = 0;
  for (const ByteRange& run : s->runs) {
    if (done == size) break;
    const long end = start + run.length;
    if (s->position < end) {
      const long into = s->position - start;
      const size_t want = std::min(size - done, static_cast<size_t>(run.length - into));
      // Seeks only when the base does not already stand there, so reading straight on costs no
      // seek.
      if (s->basePosition != run.offset + into) {
        if (std::fseek(s->base, run.offset + into, SEEK_SET) != 0) break;
        s->basePosition = run.offset + into;
      }
      const size_t got = std::fread(buffer + done, 1, want, s->base);
      s->basePosition += static_cast<long>(got);
      done += got;
      s->position += static_cast<long>(got);
      // After a short read the base's position is not known, so the next read seeks.
      if (got != want) {
        s->basePosition = -1;
        break;
      }
    }
    start = end;
  }
  return static_cast<ssize_t>(done);
}

int SeekSplice(void* cookie, off64_t* offset, int whence) {
  auto* s = static_cast<Splice*>(cookie);
  // SEEK_END counts from the total length of all runs.
  const long long from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->position : s->size;
  const long long to = from + *offset;
  if (to < 0) return -1;
  // Past the end reads nothing, as with a file.
  s->position = static_cast<long>(to);
  *offset = s->position;
  return 0;
}

int CloseSplice(void* cookie) {
  delete static_cast<Splice*>(cookie);
  return 0;
}

}  // namespace

FILE* OpenSplicedStream(FILE* base, std::vector<ByteRange> runs) {
  auto* splice = new (std::nothrow) Splice{base, std::move(runs)};
  if (!splice) return nullptr;
  for (const ByteRange& run : splice->runs) splice->size += run.length;
  const cookie_io_functions_t functions = {ReadSplice, nullptr, SeekSplice, CloseSplice};
  FILE* stream = fopencookie(splice, "rb", functions);
  // When fopencookie fails, CloseSplice never runs, so the cookie is deleted here.
  if (!stream) delete splice;
  return stream;
}
