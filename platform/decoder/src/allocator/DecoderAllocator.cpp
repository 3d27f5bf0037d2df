// The decoder's malloc: blocks over the floor a decode sets (the fewest bytes its picture
// can take, and kSharedBlockBytes at least) each lie in a memfd of their own, mapped
// shared, so that the block holding a decoded picture can be handed to the program, which
// maps the same pages (see GiveAwaySharedBlock). A memfd's pages are cleared once, by the
// kernel, and calloc needs no more. Smaller blocks, and whatever a memfd cannot be had
// for, go to the next allocator (the C library's, or a sanitizer's, found the same way).
// A paced decode (PicturePacing.h) has its picture's block made as it reaches it.
#include "DecoderAllocator.h"

#include "imagedecoder/PicturePacing.h"

#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kPage = 4096;
// Clears of this many bytes or more in a memfd block make its untouched pages unwritten.
constexpr size_t kClearedInPlace = 4 * kPage;
#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23;  // Linux 5.14's
#endif

// The next allocator's functions, found at the first call.
struct Next {
  void* (*malloc)(size_t);
  void (*free)(void*);
  void* (*calloc)(size_t, size_t);
  void* (*realloc)(void*, size_t);
  int (*posix_memalign)(void**, size_t, size_t);
  void* (*aligned_alloc)(size_t, size_t);
  void* (*memalign)(size_t, size_t);
  size_t (*malloc_usable_size)(void*);
  void* (*memset)(void*, int, size_t);
};
Next g_next{};
std::atomic<bool> g_found{false};
std::atomic<bool> g_finding{false};

// What dlsym itself asks for while the next allocator is being found: never freed.
alignas(16) char g_arena[64 << 10];
std::atomic<size_t> g_arenaUsed{0};

bool InArena(const void* p) {
  return p >= static_cast<const void*>(g_arena) &&
         p < static_cast<const void*>(g_arena + sizeof g_arena);
}

// 16 bytes before each block say its size, for realloc.
void* ArenaAllocate(size_t bytes) {
  const size_t need = ((bytes + 15) & ~size_t(15)) + 16;
  const size_t at = g_arenaUsed.fetch_add(need);
  if (at + need > sizeof g_arena) return nullptr;
  std::memcpy(g_arena + at, &bytes, sizeof bytes);
  return g_arena + at + 16;
}

size_t ArenaSize(const void* p) {
  size_t bytes;
  std::memcpy(&bytes, static_cast<const char*>(p) - 16, sizeof bytes);
  return bytes;
}

template <typename Function>
void Find(Function& function, const char* name) {
  function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// False while dlsym is at work (its own allocations then come from the arena).
bool FindNext() {
  if (g_found.load(std::memory_order_acquire)) return true;
  if (g_finding.exchange(true)) return false;
  Next next{};
  Find(next.malloc, "malloc");
  Find(next.free, "free");
  Find(next.calloc, "calloc");
  Find(next.realloc, "realloc");
  Find(next.posix_memalign, "posix_memalign");
  Find(next.aligned_alloc, "aligned_alloc");
  Find(next.memalign, "memalign");
  Find(next.malloc_usable_size, "malloc_usable_size");
  Find(next.memset, "memset");
  g_next = next;
  g_found.store(true, std::memory_order_release);
  g_finding = false;
  return true;
}

// Blocks of this many bytes or more go to memfds.
std::atomic<uint64_t> g_sharedFloor{UINT64_MAX};

bool GoesShared(size_t bytes) {
  return bytes >= kSharedBlockBytes && bytes >= g_sharedFloor.load(std::memory_order_relaxed);
}

// The live memfd blocks. Few are live at once (a picture, a codec's large buffers).
struct Block {
  uintptr_t start;
  size_t bytes;     // mapped, whole pages
  int fd;
  bool givenAway;   // its descriptor is the hand-over's: freeing leaves it open
};
constexpr int kMaxBlocks = 512;
Block g_blocks[kMaxBlocks];
int g_blockCount = 0;
pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
// Every block lies between these (they only widen): a pointer outside them is not ours,
// without the lock.
std::atomic<uintptr_t> g_lowest{UINTPTR_MAX};
std::atomic<uintptr_t> g_highest{0};

class Locked {
 public:
  Locked() { pthread_mutex_lock(&g_lock); }
  ~Locked() { pthread_mutex_unlock(&g_lock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

bool MaybeOurs(const void* p) {
  const auto at = reinterpret_cast<uintptr_t>(p);
  return at >= g_lowest.load(std::memory_order_relaxed) &&
         at < g_highest.load(std::memory_order_relaxed);
}

// The block starting at p; the lock is held.
Block* BlockAt(const void* p) {
  const auto at = reinterpret_cast<uintptr_t>(p);
  for (int i = 0; i < g_blockCount; ++i)
    if (g_blocks[i].start == at) return &g_blocks[i];
  return nullptr;
}

// A block of bytes in a memfd of its own, cleared; null when none can be had. populate:
// its pages made at once (a fault for each small page costs more here than making them
// all in one call); else they are made as written, or when the block is cleared.
void* SharedAllocate(size_t bytes, bool populate) {
  if (bytes > (SIZE_MAX >> 1)) return nullptr;
  const size_t mapped = (bytes + kPage - 1) & ~(kPage - 1);
  {
    Locked lock;
    if (g_blockCount == kMaxBlocks) return nullptr;
  }
  const int saved = errno;
  const int fd = memfd_create("lumavar-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) {
    errno = saved;
    return nullptr;
  }
  void* p = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(mapped)) == 0)
    p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    close(fd);
    errno = saved;
    return nullptr;
  }
  // Where the kernel cannot, the pages come as they are touched.
  if (populate) madvise(p, mapped, kPopulateWrite);
  errno = saved;
  Locked lock;
  if (g_blockCount == kMaxBlocks) {
    munmap(p, mapped);
    close(fd);
    return nullptr;
  }
  g_blocks[g_blockCount++] = Block{reinterpret_cast<uintptr_t>(p), mapped, fd, false};
  const auto start = reinterpret_cast<uintptr_t>(p);
  if (start < g_lowest.load()) g_lowest = start;
  if (start + mapped > g_highest.load()) g_highest = start + mapped;
  return p;
}

// A paced picture (see PicturePacing.h): the block first cleared while pacing is on is
// made only as far as the decode has reached, and a little more, and further as it goes.
constexpr uint64_t kPacedAhead = 256 << 10;
struct Paced {
  bool on;
  uint64_t part, whole;  // how far the decode has reached
  uintptr_t start;       // the block, 0 before it is cleared
  uintptr_t end;
  uintptr_t madeTo;      // its pages are made up to here
};
Paced g_paced{};  // under the lock

// Where the paced block is to be made up to, by how far the decode has reached; the lock is held.
uintptr_t PacedTarget() {
  const uint64_t bytes = g_paced.end - g_paced.start;
  const uint64_t reached = g_paced.whole == 0 ? 0
                           : g_paced.part >= g_paced.whole
                               ? bytes
                               : bytes / g_paced.whole * g_paced.part +
                                     bytes % g_paced.whole * g_paced.part / g_paced.whole;
  const uint64_t to = reached >= bytes - std::min(bytes, kPacedAhead) ? bytes : reached + kPacedAhead;
  return (g_paced.start + to + kPage - 1) & ~uintptr_t(kPage - 1);
}

// Makes the paced block's pages up to where the decode has reached; the lock is held.
void MakePaced() {
  if (g_paced.start == 0) return;
  const uintptr_t to = std::min(PacedTarget(), g_paced.end);
  if (to <= g_paced.madeTo) return;
  const int saved = errno;
  madvise(reinterpret_cast<void*>(g_paced.madeTo), to - g_paced.madeTo, kPopulateWrite);
  errno = saved;
  g_paced.madeTo = to;
}

void PaceBegin() {
  Locked lock;
  g_paced = Paced{true, 0, 0, 0, 0, 0};
}

void PaceReach(uint64_t part, uint64_t whole) {
  Locked lock;
  if (!g_paced.on) return;
  g_paced.part = part;
  g_paced.whole = whole;
  MakePaced();
}

void PaceEnd() {
  Locked lock;
  g_paced = Paced{};
}

// The program's decode tells the allocator how far it has come.
const struct PacingRegistration {
  PacingRegistration() { SetPicturePacing(PicturePacing{PaceBegin, PaceReach, PaceEnd}); }
} g_pacingRegistration;

// Frees p if it is a memfd block; false when it is not one.
bool SharedFree(void* p) {
  if (!MaybeOurs(p)) return false;
  Block block;
  {
    Locked lock;
    Block* found = BlockAt(p);
    if (!found) return false;
    block = *found;
    *found = g_blocks[--g_blockCount];
    if (g_paced.start == block.start) g_paced.start = g_paced.end = g_paced.madeTo = 0;
  }
  munmap(p, block.bytes);
  if (!block.givenAway) close(block.fd);
  return true;
}

// The usable bytes of a memfd block at p, 0 when p is none.
size_t SharedSize(const void* p) {
  if (!MaybeOurs(p)) return 0;
  Locked lock;
  const Block* found = BlockAt(p);
  return found ? found->bytes : 0;
}

void* Allocate(size_t bytes) {
  if (!FindNext()) return ArenaAllocate(bytes);
  if (GoesShared(bytes))
    if (void* p = SharedAllocate(bytes, false)) return p;
  return g_next.malloc(bytes);
}

// memset as the next allocator's library has it; a plain loop while that is being found.
void* PlainMemset(void* to, int value, size_t bytes) {
  if (g_found.load(std::memory_order_acquire) && g_next.memset) return g_next.memset(to, value, bytes);
  volatile unsigned char* at = static_cast<unsigned char*>(to);
  for (size_t i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value);
  return to;
}

// Clears bytes at to when they lie in a memfd block. Its pages that hold nothing yet (never
// written: they read as zeros) are only made, at once, not written: FreeImage clears each
// new bitmap whole, and on this memory the first write of a page costs several times the
// making of it, which the decoder's own writes then pay instead. False when the bytes lie
// in no memfd block.
bool ClearShared(void* to, size_t bytes) {
  const auto from = reinterpret_cast<uintptr_t>(to);
  Block block;
  {
    Locked lock;
    const Block* found = nullptr;
    for (int i = 0; i < g_blockCount && !found; ++i)
      if (from >= g_blocks[i].start && from - g_blocks[i].start <= g_blocks[i].bytes &&
          bytes <= g_blocks[i].bytes - (from - g_blocks[i].start))
        found = &g_blocks[i];
    if (!found) return false;
    block = *found;
  }
  const uintptr_t first = (from + kPage - 1) & ~(kPage - 1);
  const uintptr_t last = (from + bytes) & ~(kPage - 1);
  if (first >= last) return false;
  // A paced picture's pages that hold nothing are made only as far as its decode reached.
  uintptr_t madeTo = last;
  {
    Locked lock;
    if (g_paced.on && (g_paced.start == 0 || g_paced.start == block.start)) {
      g_paced.start = block.start;
      g_paced.end = block.start + block.bytes;
      g_paced.madeTo = std::max(first, std::min(PacedTarget(), last));
      madeTo = g_paced.madeTo;
    }
  }
  PlainMemset(to, 0, first - from);
  PlainMemset(reinterpret_cast<void*>(last), 0, from + bytes - last);
  const int saved = errno;
  const off_t end = static_cast<off_t>(last - block.start);
  for (off_t at = static_cast<off_t>(first - block.start); at < end;) {
    off_t data = lseek(block.fd, at, SEEK_DATA);
    if (data < 0 && errno != ENXIO) data = at;  // not told: cleared as any memory
    if (data < 0 || data >= end) data = end;
    const uintptr_t made = std::min(block.start + data, std::max(block.start + at, madeTo));
    if (made > block.start + at)
      madvise(reinterpret_cast<void*>(block.start + at), made - (block.start + at), kPopulateWrite);
    if (data == end) break;
    off_t hole = lseek(block.fd, data, SEEK_HOLE);
    if (hole < 0 || hole > end) hole = end;
    PlainMemset(reinterpret_cast<void*>(block.start + data), 0, size_t(hole - data));
    at = hole;
  }
  errno = saved;
  return true;
}

}  // namespace

void SetSharedBlockFloor(uint64_t bytes) { g_sharedFloor.store(bytes, std::memory_order_relaxed); }

bool GiveAwaySharedBlock(const void* pixels, uint64_t bytes, int* fd, uint64_t* offset) {
  if (!pixels || !MaybeOurs(pixels)) return false;
  const auto at = reinterpret_cast<uintptr_t>(pixels);
  Locked lock;
  for (int i = 0; i < g_blockCount; ++i) {
    Block& block = g_blocks[i];
    if (at < block.start || at - block.start > block.bytes || bytes > block.bytes - (at - block.start))
      continue;
    block.givenAway = true;
    *fd = block.fd;
    *offset = at - block.start;
    return true;
  }
  return false;
}

extern "C" {

void* malloc(size_t bytes) { return Allocate(bytes); }

void free(void* p) {
  if (!p || InArena(p) || SharedFree(p)) return;
  if (FindNext()) g_next.free(p);
}

void* calloc(size_t count, size_t size) {
  size_t bytes;
  if (__builtin_mul_overflow(count, size, &bytes)) {
    errno = ENOMEM;
    return nullptr;
  }
  if (!FindNext()) return ArenaAllocate(bytes);  // the arena is cleared
  if (GoesShared(bytes))
    if (void* p = SharedAllocate(bytes, true)) return p;
  return g_next.calloc(count, size);
}

void* realloc(void* p, size_t bytes) {
  if (!p) return Allocate(bytes);
  const size_t shared = SharedSize(p);
  const bool arena = InArena(p);
  if (!shared && !arena) {
    if (!FindNext() || !GoesShared(bytes)) return g_next.realloc(p, bytes);
    void* moved = SharedAllocate(bytes, true);
    if (!moved) return g_next.realloc(p, bytes);
    const size_t had = g_next.malloc_usable_size(p);
    std::memcpy(moved, p, had < bytes ? had : bytes);
    g_next.free(p);
    return moved;
  }
  const size_t had = shared ? shared : ArenaSize(p);
  if (shared && bytes <= shared && bytes >= kSharedBlockBytes) return p;
  if (bytes == 0) {
    free(p);
    return nullptr;
  }
  void* moved = Allocate(bytes);
  if (!moved) return nullptr;
  std::memcpy(moved, p, had < bytes ? had : bytes);
  free(p);
  return moved;
}

int posix_memalign(void** out, size_t alignment, size_t bytes) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1))) return EINVAL;
  if (!FindNext()) {
    void* p = alignment <= 16 ? ArenaAllocate(bytes) : nullptr;
    if (!p) return ENOMEM;
    *out = p;
    return 0;
  }
  // A memfd block starts a page.
  if (GoesShared(bytes) && alignment <= kPage)
    if (void* p = SharedAllocate(bytes, false)) {
      *out = p;
      return 0;
    }
  return g_next.posix_memalign(out, alignment, bytes);
}

void* aligned_alloc(size_t alignment, size_t bytes) {
  if (!FindNext()) return alignment <= 16 ? ArenaAllocate(bytes) : nullptr;
  if (GoesShared(bytes) && alignment <= kPage)
    if (void* p = SharedAllocate(bytes, false)) return p;
  return g_next.aligned_alloc(alignment, bytes);
}

void* memalign(size_t alignment, size_t bytes) {
  if (!FindNext()) return alignment <= 16 ? ArenaAllocate(bytes) : nullptr;
  if (GoesShared(bytes) && alignment <= kPage)
    if (void* p = SharedAllocate(bytes, false)) return p;
  return g_next.memalign(alignment, bytes);
}

// Clears of memfd blocks leave their untouched pages unwritten (see ClearShared). Smaller
// clears count too: a progressive JPEG's coefficients, a block larger than the picture,
// are cleared a row at a time, and each row's pages made in one call cost less than a
// fault each.
void* memset(void* to, int value, size_t bytes) {
  if (value == 0 && bytes >= kClearedInPlace && MaybeOurs(to) && ClearShared(to, bytes)) return to;
  return PlainMemset(to, value, bytes);
}

size_t malloc_usable_size(void* p) {
  if (!p) return 0;
  if (InArena(p)) return ArenaSize(p);
  if (const size_t shared = SharedSize(p)) return shared;
  return FindNext() ? g_next.malloc_usable_size(p) : 0;
}

}  // extern "C"
