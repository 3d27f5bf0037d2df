// What is refused before the loader maps a library: a file cut short would kill the
// process with SIGBUS once a piece its headers place beyond the end is touched.
#include "platform/SharedLibraryFile.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "support/TempDir.h"

namespace {

// The bytes of a shared library this process has loaded, the C library's.
std::string LoadedLibraryBytes() {
  // dladdr maps the address of strlen back to the loaded object that holds it, so dli_fname is the
  // path of the C library this process uses; a zero return leaves info empty and fails the
  // expectation.
  Dl_info info{};
  EXPECT_NE(dladdr(reinterpret_cast<void*>(&std::strlen), &info), 0);
  return TempDir::Read(info.dli_fname);
}

// Reads the first bytes as an ELF header of this process's own word size, so the bytes must be at
// least that long; cases that shrink the bytes or change the class do not call it afterwards.
ElfW(Ehdr)& Header(std::string& bytes) { return *reinterpret_cast<ElfW(Ehdr)*>(bytes.data()); }

// Walks the program header table and returns the last PT_LOAD entry; it is a reference into the
// string, so writes through it change the bytes that are later saved.
ElfW(Phdr)& LastLoadSegment(std::string& bytes) {
  auto* table = reinterpret_cast<ElfW(Phdr)*>(bytes.data() + Header(bytes).e_phoff);
  ElfW(Phdr)* last = nullptr;
  for (int i = 0; i < Header(bytes).e_phnum; ++i)
    if (table[i].p_type == PT_LOAD) last = &table[i];
  EXPECT_NE(last, nullptr);
  return *last;
}

TEST(SharedLibraryFile, RefusesWhatTheLoaderCouldNotMapWhole) {
  const std::string library = LoadedLibraryBytes();
  ASSERT_GT(library.size(), 4096u);
  std::string copy = library;
  // Worked on a copy because LastLoadSegment takes a non-const string; a last segment at offset
  // 0x1c0000 with 0x8000 bytes gives segmentsEnd 0x1c8000, so cutting there keeps every segment
  // whole.
  const size_t segmentsEnd = LastLoadSegment(copy).p_offset + LastLoadSegment(copy).p_filesz;
  // The cut at segmentsEnd differs from the whole file only if something, here the section
  // headers, lies beyond the last segment.
  ASSERT_LT(segmentsEnd, library.size()) << "the section headers come after the segments";
  const std::string cutShort = "cut short";
  const std::string foreign = "no shared library for this machine";
  const std::string none = "no shared library";
  struct Case {
    const char* what;
    std::function<void(std::string&)> change;
    std::string refusal;  // the start of it; empty: accepted
  } cases[] = {
      {"the whole library", [](std::string&) {}, ""},
      {"cut in half", [](std::string& b) { b.resize(b.size() / 2); }, cutShort},
      {"cut before its section headers", [&](std::string& b) { b.resize(segmentsEnd); },
       cutShort},
      {"one byte short", [](std::string& b) { b.pop_back(); }, cutShort},
      {"only the ELF header", [](std::string& b) { b.resize(sizeof(ElfW(Ehdr))); }, cutShort},
      {"cut inside the ELF header", [](std::string& b) { b.resize(40); }, cutShort},
      {"cut inside the magic", [](std::string& b) { b.resize(3); }, none},
      {"empty", [](std::string& b) { b.clear(); }, none},
      {"a segment past the end",
       [](std::string& b) { LastLoadSegment(b).p_filesz += b.size(); }, cutShort},
      {"an offset that wraps around",
       [](std::string& b) { LastLoadSegment(b).p_offset = ~ElfW(Off){0} - 8; }, cutShort},
      {"section headers past the end",
       [](std::string& b) { Header(b).e_shnum = 0xffff; }, cutShort},
      {"the other word size",
       [](std::string& b) {
         // Switches to the word size this build does not use: 32-bit on a 64-bit process, 64-bit
         // otherwise.
         b[EI_CLASS] = sizeof(void*) == 8 ? ELFCLASS32 : ELFCLASS64;
       },
       foreign},
      {"the other byte order",
       [](std::string& b) { b[EI_DATA] = b[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB; },
       foreign},
      {"another machine",
       [](std::string& b) { Header(b).e_machine = Header(b).e_machine == EM_S390 ? EM_SPARC : EM_S390; },
       foreign},
      {"a relocatable object", [](std::string& b) { Header(b).e_type = ET_REL; }, none},
      {"text", [](std::string& b) { b = "no library"; }, none},
  };
  // One folder serves every case; each case writes lib.so again with its own bytes.
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = library;
    c.change(bytes);
    const std::string said = SharedLibraryRefusal(dir.Write("lib.so", bytes));
    // Only the start of the refusal is compared, so whatever follows it is left unchecked; the
    // next line makes an accepted file give an empty string and a refused one a nonempty string.
    EXPECT_EQ(said.substr(0, c.refusal.size()), c.refusal) << said;
    EXPECT_EQ(said.empty(), c.refusal.empty()) << said;
  }
}

TEST(SharedLibraryFile, RefusesWhatIsNoFileToMap) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder.so");
  // Makes a named pipe readable and writable by its owner; mkfifo returns 0 on success.
  ASSERT_EQ(mkfifo(dir.File("pipe.so").c_str(), 0600), 0);
  EXPECT_EQ(SharedLibraryRefusal(dir.File("missing.so")), "no such file or directory");
  EXPECT_EQ(SharedLibraryRefusal(dir.File("folder.so")), "not a regular file");
  EXPECT_EQ(SharedLibraryRefusal(dir.File("pipe.so")), "not a regular file");  // at once
}

}  // namespace
