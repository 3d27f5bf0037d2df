#pragma once
#include <cstdint>
#include <string>

#include <wx/string.h>

/// The largest file one text reader takes. Each is far above any real file of its kind,
/// and a file above it is refused from its size alone, before a byte of it is read: the
/// readers hold a whole file in memory, and one larger than memory would end the program.
struct TextFileLimit {
  uint64_t bytes;
  const char* kind;  ///< as the message names it: "a set file"
};

// A set of 100,000 fixtures is 0.4 GB, an OBJ of 10 million faces about 0.5 GB; spectrum
// lists and the settings file are kilobytes. The settings file's folder lines each become
// a framework string of four bytes a character, so its limit is kept small.
inline constexpr TextFileLimit kSetFileLimit{uint64_t{1} << 30, "a set file"};
inline constexpr TextFileLimit kObjFileLimit{uint64_t{1} << 30, "an OBJ file"};
inline constexpr TextFileLimit kSpectrumFileLimit{uint64_t{16} << 20, "a spectrum file"};
inline constexpr TextFileLimit kSettingsFileLimit{uint64_t{1} << 20, "the settings file"};

/// The limit in words: "1 GB", "16 MB" (binary units), or bytes when neither is whole.
std::string TextFileLimitText(uint64_t bytes);

/// Why a file above limit is refused, for a message: "larger than 1 GB, the limit for a
/// set file".
std::string TextFileLimitReason(const TextFileLimit& limit);

/// True when the file at path is larger than limit, looked up without opening it; why
/// then says so for a message ("larger than 1 GB, the limit for a set file"). A path
/// that cannot be looked up is not above the limit: opening it tells what is wrong.
bool AboveTextFileLimit(const wxString& path, const TextFileLimit& limit, std::string& why);
