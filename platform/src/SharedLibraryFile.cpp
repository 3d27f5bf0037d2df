/*
 * Checks a file's ELF headers with plain reads, so nothing is mapped, and returns the first reason
 * to refuse it as a short phrase. The identification bytes come first, then the whole header, then
 * the first section header, then the program header table. Before each read, and for each segment
 * the headers point at, Within makes sure the bytes end inside the file.
 */
#include "platform/SharedLibraryFile.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr int kMachine = EM_386;
#elif defined(__arm__)
constexpr int kMachine = EM_ARM;
#elif defined(__riscv)
constexpr int kMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr int kMachine = EM_PPC64;
#elif defined(__s390x__)
constexpr int kMachine = EM_S390;
#else
constexpr int kMachine = -1;  // unknown here: the loader judges the machine itself
#endif

constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kByteOrder = ELFDATA2MSB;
#endif

// Closes the descriptor when the scope ends, so every early return of SharedLibraryRefusal
// releases it.
class Fd {
 public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return m_fd; }

 private:
  int m_fd;
};

// Loops over short reads and retries on EINTR; a zero return means the file ended first, and
// counts as failure.
bool ReadAt(int fd, void* into, size_t bytes, uint64_t offset) {
  auto* at = static_cast<char*>(into);
  while (bytes > 0) {
    const ssize_t got = ::pread(fd, at, bytes, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    bytes -= static_cast<size_t>(got);
    offset += static_cast<uint64_t>(got);
  }
  return true;
}

// Whether count pieces of size bytes from offset end within a file of length bytes.
bool Within(uint64_t offset, uint64_t count, uint64_t size, uint64_t length) {
  // Checks offset + count * size <= length by division, so nothing can overflow: offset 64, count
  // 10, size 56 and length 600 give 536 / 56 = 9, fewer than 10, so false.
  if (offset > length) return false;
  return size == 0 || count <= (length - offset) / size;
}

// errno in words, starting in lower case as it stands inside a sentence.
std::string Words(int error) {
  std::string text = std::strerror(error);
  // Only a capital followed by a small letter is lowered, so a word in capitals keeps its case.
  if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'a' && text[1] <= 'z')
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

std::string CutShort(uint64_t length) {
  return "cut short: its headers ask for more than its " + std::to_string(length) + " bytes";
}

}  // namespace

std::string SharedLibraryRefusal(const std::string& path) {
  // Without waiting: a pipe in its place never blocks the caller.
  const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return Words(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Words(errno);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  const uint64_t length = static_cast<uint64_t>(st.st_size);

  ElfW(Ehdr) header{};
  // Only the identification bytes are read at first, so class and byte order are judged before the
  // header's layout for this class is relied on.
  if (length < EI_NIDENT || !ReadAt(fd.get(), header.e_ident, EI_NIDENT, 0) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    return "no shared library";
  if (header.e_ident[EI_CLASS] != kClass || header.e_ident[EI_DATA] != kByteOrder)
    return "no shared library for this machine";
  if (length < sizeof header || !ReadAt(fd.get(), &header, sizeof header, 0))
    return CutShort(length);
  if (header.e_type != ET_DYN) return "no shared library";
  if (kMachine >= 0 && header.e_machine != kMachine) return "no shared library for this machine";

  // Counts too large for their fields stand in the first section header.
  uint64_t sections = header.e_shnum;
  uint64_t segments = header.e_phnum;
  if (header.e_shoff != 0) {
    if (header.e_shentsize != sizeof(ElfW(Shdr))) return "no shared library";
    ElfW(Shdr) first{};
    if (!Within(header.e_shoff, 1, sizeof first, length) ||
        !ReadAt(fd.get(), &first, sizeof first, header.e_shoff))
      return CutShort(length);
    // An e_shnum of 0 takes the count from sh_size; an e_phnum of PN_XNUM takes it from sh_info.
    if (sections == 0) sections = first.sh_size;
    if (segments == PN_XNUM) segments = first.sh_info;
    if (!Within(header.e_shoff, sections, sizeof first, length)) return CutShort(length);
  }
  if (segments == 0) return "no shared library";
  if (header.e_phentsize != sizeof(ElfW(Phdr))) return "no shared library";
  // This also bounds the vector below by the file's length.
  if (!Within(header.e_phoff, segments, sizeof(ElfW(Phdr)), length)) return CutShort(length);
  std::vector<ElfW(Phdr)> table(segments);
  if (!ReadAt(fd.get(), table.data(), segments * sizeof(ElfW(Phdr)), header.e_phoff))
    return CutShort(length);
  // The file bytes of each non-null segment must end within the file; a p_filesz of 0 passes
  // wherever its offset does.
  for (const ElfW(Phdr)& segment : table)
    if (segment.p_type != PT_NULL && !Within(segment.p_offset, 1, segment.p_filesz, length))
      return CutShort(length);
  return std::string();
}
