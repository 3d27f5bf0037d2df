#include "app/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <wx/filename.h>

#include "executable_folder/ExecutableFolder.h"
#include "settings/Settings.h"
#include "model/AtomicFile.h"
#include "model/FileNameBytes.h"
#include "model/Number.h"
#include "model/TextFileLimit.h"
#include "model/TextLines.h"

namespace {

constexpr char kFolderKey[] = "sIBLDir";

enum class Kind { Folder, PluginDir, ArtnetIp, ArtnetUniverse, ArtnetSubnet, BrowserAtStart, Colour };

struct Key {
  std::string_view name;
  Kind kind;
  wxColour* colour;  // the colour a colour key sets
};

// Reading tests the keys in this order; the writer uses it too, less "Bstart".
constexpr Key kKeys[] = {
    {kFolderKey, Kind::Folder, nullptr},
    {"plugDir", Kind::PluginDir, nullptr},
    {"ArtnetIP", Kind::ArtnetIp, nullptr},
    {"ArtnetUni", Kind::ArtnetUniverse, nullptr},
    {"ArtnetSub", Kind::ArtnetSubnet, nullptr},
    {"Bstart", Kind::BrowserAtStart, nullptr},
    {"Cinputfg", Kind::Colour, &g_colourInputFg},
    {"Cinputbg", Kind::Colour, &g_colourInputBg},
    {"Cinputsel", Kind::Colour, &g_colourInputSel},
    {"Cbg", Kind::Colour, &g_colourWindowBg},
    {"Cfg", Kind::Colour, &g_colourWindowFg},
    {"CE1bg", Kind::Colour, &g_colourElement1Bg},
    {"CE1fg", Kind::Colour, &g_colourElement1Fg},
    {"CE2bg", Kind::Colour, &g_colourElement2Bg},
    {"CE2fg", Kind::Colour, &g_colourElement2Fg},
    {"Cbut", Kind::Colour, &g_colourImageBg},
    {"COk", Kind::Colour, &g_colourTitleBar},
};

constexpr char kSeparator[] = " = ";
constexpr size_t kShortestKey = 3;  // "Cbg"

// The integer part (toward zero) of the number the text starts with, when it fits in 32 bits.
bool ParseIntegerPart(const wxString& text, int& out) {
  double value = 0;
  if (!ParseLeadingNumber(text, value)) return false;
  double whole = std::trunc(value);
  if (whole < static_cast<double>(INT_MIN) || whole > static_cast<double>(INT_MAX)) return false;
  out = static_cast<int>(whole);
  return true;
}

wxString FromBytes(std::string_view bytes) { return wxString::FromUTF8(bytes.data(), bytes.size()); }

// The keys whose name starts with each byte, one bit a key in kKeys's order: a line is
// only compared with the keys that can start where it stands.
static_assert(std::size(kKeys) <= 32, "one bit a key");
constexpr std::array<uint32_t, 256> KeyStartTable() {
  std::array<uint32_t, 256> bits{};
  for (size_t k = 0; k < std::size(kKeys); ++k)
    bits[static_cast<unsigned char>(kKeys[k].name[0])] |= uint32_t{1} << k;
  return bits;
}
constexpr std::array<uint32_t, 256> kKeyStarts = KeyStartTable();

uint32_t KeysStartingWith(char c) { return kKeyStarts[static_cast<unsigned char>(c)]; }

// The folder list made in place: room for every folder is made before the first, and each
// folder string is given its characters once, at its final size.
class FolderList {
 public:
  /// Empties the list and gives it room empty folders, at most as many as will be added.
  explicit FolderList(size_t room) {
    g_sIBLDirs.Clear();
    g_sIBLDirs.Alloc(room);
    if (room) g_sIBLDirs.Add(wxString(), room);
  }
  void Add(std::string_view utf8) {
    // More folders than room only when the file changed between its count and its reading.
    if (m_count == g_sIBLDirs.size()) g_sIBLDirs.Add(wxString());
    wxString& folder = g_sIBLDirs[m_count++];
    size_t length = 0;
    if (!Widen(utf8, length)) folder = FromBytes(utf8);
    else if (length) folder.assign(m_wide.data(), length);
  }
  /// Leaves the folders added, without the room left over.
  void Done() {
    if (m_count < g_sIBLDirs.size()) g_sIBLDirs.RemoveAt(m_count, g_sIBLDirs.size() - m_count);
  }

 private:
  // The code points of utf8 into m_wide, as the framework's strings hold them; false for
  // bytes that are not well-formed UTF-8, which the framework's conversion judges.
  bool Widen(std::string_view utf8, size_t& length) {
    if (m_wide.size() < utf8.size()) m_wide.resize(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* const end = p + utf8.size();
    wchar_t* out = m_wide.data();
    // ASCII, as folder names mostly are, in loops the compiler makes wide.
    unsigned char high = 0;
    for (size_t i = 0; i < utf8.size(); ++i) high |= p[i];
    if (high < 0x80) {
      for (size_t i = 0; i < utf8.size(); ++i) out[i] = p[i];
      length = utf8.size();
      return true;
    }
    while (p < end) {
      uint32_t code = *p++;
      if (code >= 0x80) {
        size_t more;
        uint32_t least;  // the smallest code point of that many bytes, against overlong forms
        if (code >= 0xC2 && code <= 0xDF) more = 1, code &= 0x1F, least = 0x80;
        else if (code >= 0xE0 && code <= 0xEF) more = 2, code &= 0x0F, least = 0x800;
        else if (code >= 0xF0 && code <= 0xF4) more = 3, code &= 0x07, least = 0x10000;
        else return false;
        if (static_cast<size_t>(end - p) < more) return false;
        for (size_t k = 0; k < more; ++k) {
          if ((p[k] & 0xC0) != 0x80) return false;
          code = code << 6 | (p[k] & 0x3F);
        }
        p += more;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
      }
      *out++ = static_cast<wchar_t>(code);
    }
    length = static_cast<size_t>(out - m_wide.data());
    return true;
  }

  size_t m_count = 0;
  std::vector<wchar_t> m_wide;
};

// line is only converted for a colour, which reads its value from the whole line.
void ApplyValue(const Key& key, std::string_view value, std::string_view line,
                ConfigDialogValues& dialog, FolderList& folders) {
  int number = 0;
  switch (key.kind) {
    case Kind::Folder:
      folders.Add(value);
      break;
    case Kind::PluginDir:
      g_pluginDir = FromBytes(value);
      dialog.pluginDir = g_pluginDir;
      break;
    case Kind::ArtnetIp:
      dialog.artnetIp = FromBytes(value);
      g_artnetIp = dialog.artnetIp;
      break;
    case Kind::ArtnetUniverse:
      if (ParseIntegerPart(FromBytes(value), number)) dialog.artnetUniverse = g_artnetUniverse = number;
      break;
    case Kind::ArtnetSubnet:
      if (ParseIntegerPart(FromBytes(value), number)) dialog.artnetSubnet = g_artnetSubnet = number;
      break;
    case Kind::BrowserAtStart:
      if (ParseIntegerPart(FromBytes(value), number)) g_launchBrowserAtStart = number != 0;
      break;
    case Kind::Colour: {
      wxColour colour = ParseColourValue(FromBytes(line));
      if (colour.IsOk()) *key.colour = colour;
      break;
    }
  }
}

// Whether text holds word at byte at.
bool HoldsAt(std::string_view text, size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  // Keys are a few bytes and most compares end at the first: no library call for them.
  for (size_t i = 0; i < word.size(); ++i)
    if (text[at + i] != word[i]) return false;
  return true;
}

// The text after the first character that follows the "=" at equals, in bytes of UTF-8.
std::string_view AfterEquals(std::string_view line, size_t equals) {
  std::string_view after = line.substr(equals + 1);
  if (after.empty()) return after;
  size_t first = 1;  // the lead byte and the continuation bytes of its character
  while (first < after.size() && (static_cast<unsigned char>(after[first]) & 0xC0) == 0x80) ++first;
  return after.substr(first);
}

// The line as the file holds it, UTF-8: keys are ASCII, so they are found in its bytes as
// in its characters, and only the values that count are converted.
void ApplyLine(std::string_view line, ConfigDialogValues& dialog, FolderList& folders) {
  // No key fits in a line shorter than the shortest, as an empty line is.
  if (line.size() < kShortestKey) return;
  // A line as the writer makes it names one key at its start; its value is everything
  // after the first " = ", so folders holding "=" or a key name come back unchanged.
  constexpr std::string_view separator = kSeparator;
  uint32_t found = 0;  // the keys the line holds, one bit each
  for (uint32_t keys = KeysStartingWith(line[0]); keys; keys &= keys - 1) {
    const int k = __builtin_ctz(keys);
    if (!HoldsAt(line, 0, kKeys[k].name)) continue;
    if (HoldsAt(line, kKeys[k].name.size(), separator)) {
      ApplyValue(kKeys[k], line.substr(kKeys[k].name.size() + separator.size()), line, dialog, folders);
      return;
    }
    found |= uint32_t{1} << k;
  }
  // Hand-written lines: a key anywhere in the line counts, several keys may match, and
  // a plain value is what follows the last "=", less the character expected after it.
  for (size_t at = 0; at + kShortestKey <= line.size(); ++at)
    for (uint32_t keys = KeysStartingWith(line[at]) & ~found; keys; keys &= keys - 1) {
      const int k = __builtin_ctz(keys);
      if (HoldsAt(line, at, kKeys[k].name)) found |= uint32_t{1} << k;
    }
  if (!found) return;
  const size_t equals = line.rfind('=');
  const bool hasEquals = equals != std::string_view::npos;
  const std::string_view value = hasEquals ? AfterEquals(line, equals) : std::string_view();
  for (; found; found &= found - 1) {
    const Key& key = kKeys[__builtin_ctz(found)];
    if (key.kind == Kind::Colour || hasEquals) ApplyValue(key, value, line, dialog, folders);
  }
}

// How many lines of text name the folder key, each counted once.
size_t CountFolderLines(std::string_view text) {
  constexpr std::string_view key = kFolderKey;
  size_t count = 0;
  for (size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at)) {
    ++count;
    at = static_cast<size_t>(FindLineEnd(text.data() + at, text.data() + text.size()) - text.data());
  }
  return count;
}

// Every line of text, the empty ones left out as they set nothing.
void ApplyText(std::string_view text, ConfigDialogValues& dialog, FolderList& folders) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while ((p = SkipLineEnds(p, end)) != end) {
    const char* stop = FindLineEnd(p, end);
    ApplyLine(std::string_view(p, static_cast<size_t>(stop - p)), dialog, folders);
    p = stop;
  }
}

// A settings file read a piece at a time: only the folders it names take memory, where a
// whole file in memory would be a page touched for every 4 KiB of it.
class PieceReader {
 public:
  ~PieceReader() {
    if (m_fd >= 0) ::close(m_fd);
  }
  /// Opened without waiting, as TextLines opens, and only a regular file.
  bool Open(const wxString& path) {
    const wxScopedCharBuffer name = FileNameBytes(path);
    m_fd = name.data() ? ::open(name.data(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
    struct stat st;
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode);
  }
  /// Whether the file starts with the mark of UTF-8.
  bool StartsWithUtf8Mark() {
    char mark[3];
    return Read(mark, sizeof mark, 0) == 3 && std::string_view(mark, 3) == "\xEF\xBB\xBF";
  }
  /// Gives use each line with something on it (without its line end) of the bytes from
  /// byte from on, no more than most of them. Returns how many bytes were read, -1 when
  /// reading failed.
  template <class Use>
  int64_t Lines(uint64_t from, uint64_t most, Use use) {
    m_piece.resize(size_t{64} << 10);
    m_carry.clear();
    uint64_t got = 0;
    while (got < most) {
      const ssize_t n = Read(m_piece.data(), static_cast<size_t>(std::min<uint64_t>(m_piece.size(), most - got)), from + got);
      if (n < 0) return -1;
      if (n == 0) break;
      got += static_cast<uint64_t>(n);
      const char* p = m_piece.data();
      const char* const end = p + n;
      if (!m_carry.empty()) {  // a line that began in an earlier piece
        const char* stop = FindLineEnd(p, end);
        m_carry.append(p, stop);
        if (stop == end) continue;
        use(std::string_view(m_carry));
        m_carry.clear();
        p = stop;
      }
      while ((p = SkipLineEnds(p, end)) != end) {
        const char* stop = FindLineEnd(p, end);
        if (stop == end) {
          m_carry.assign(p, end);
          break;
        }
        use(std::string_view(p, static_cast<size_t>(stop - p)));
        p = stop;
      }
    }
    if (!m_carry.empty()) use(std::string_view(m_carry));
    return static_cast<int64_t>(got);
  }

 private:
  ssize_t Read(char* into, size_t bytes, uint64_t at) {
    for (;;) {
      const ssize_t n = ::pread(m_fd, into, bytes, static_cast<off_t>(at));
      if (n >= 0 || errno != EINTR) return n;
    }
  }

  int m_fd = -1;
  std::vector<char> m_piece;
  std::string m_carry;  // the part of a line read so far
};

enum class PieceResult { Read, NotUtf8, Unreadable };

// A file of UTF-8 (with or without its mark), as the writer makes, read in pieces: first
// checked and its folder lines counted, then read. Any other file is left to TextLines,
// untouched: the first pass sets nothing.
PieceResult ReadInPieces(const wxString& path, ConfigDialogValues& dialog, std::string* refusal) {
  PieceReader file;
  if (!file.Open(path)) return PieceResult::Unreadable;
  const uint64_t from = file.StartsWithUtf8Mark() ? 3 : 0;
  bool utf8 = true;
  size_t folderLines = 0;
  // One byte past the limit, to see a file that grew past it while it is read.
  const int64_t got = file.Lines(from, kSettingsFileLimit.bytes + 1 - from, [&](std::string_view line) {
    utf8 = utf8 && IsUtf8(line);
    folderLines += line.find(kFolderKey) != std::string_view::npos;
  });
  if (got < 0) return PieceResult::Unreadable;
  if (from + static_cast<uint64_t>(got) > kSettingsFileLimit.bytes) {
    if (refusal) *refusal = TextFileLimitReason(kSettingsFileLimit);
    return PieceResult::Unreadable;
  }
  if (!utf8) return PieceResult::NotUtf8;
  FolderList folders(folderLines);
  const int64_t again = file.Lines(from, static_cast<uint64_t>(got),
                                   [&](std::string_view line) { ApplyLine(line, dialog, folders); });
  folders.Done();
  if (again < 0) {
    g_sIBLDirs.Clear();
    return PieceResult::Unreadable;
  }
  return PieceResult::Read;
}

// Any other file, held whole as TextLines decodes it. False when it cannot be read.
bool ReadWhole(const wxString& path, ConfigDialogValues& dialog, std::string* refusal) {
  TextLines file;
  file.LimitTo(kSettingsFileLimit);
  if (!file.Open(path)) {
    if (refusal && file.TooLarge()) *refusal = file.Error();
    return false;
  }
  // The folder list copies all it holds each time it grows by a few thousand: room is made
  // first for every line that may name a folder. Text the lines are views into is split
  // here, in one pass; lines translated from Latin-1 come one at a time.
  std::string_view text;
  if (file.Rest(text)) {
    FolderList folders(CountFolderLines(text));
    ApplyText(text, dialog, folders);
    folders.Done();
    return true;
  }
  std::string_view line;
  size_t folderLines = 0;
  while (file.Next(line)) folderLines += line.find(kFolderKey) != std::string_view::npos;
  FolderList folders(folderLines);
  file.Rewind();
  while (file.Next(line)) ApplyLine(line, dialog, folders);
  folders.Done();
  return true;
}

wxString ColourText(const wxColour& colour) {
  // Colours are always set before anything is written; an unset one is stored as black.
  int r = colour.IsOk() ? colour.Red() : 0;
  int g = colour.IsOk() ? colour.Green() : 0;
  int b = colour.IsOk() ? colour.Blue() : 0;
  return FormatIntWx(r) + "," + FormatIntWx(g) + "," + FormatIntWx(b);
}

std::string BuildFileBytes(const ConfigDialogValues& dialog) {
  wxString text;
  auto line = [&text](const char* key, const wxString& value) {
    text << key << kSeparator << value << "\r\n";
  };
  for (const wxString& folder : g_sIBLDirs) line("sIBLDir", folder);
  line("plugDir", dialog.pluginDir);
  line("ArtnetIP", dialog.artnetIp);
  line("ArtnetUni", FormatIntWx(dialog.artnetUniverse));
  line("ArtnetSub", FormatIntWx(dialog.artnetSubnet));
  for (const Key& key : kKeys)
    if (key.kind == Kind::Colour) line(key.name.data(), ColourText(*key.colour));
  text << "\r\n";
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

}  // namespace

wxString GetSettingsFilePath() {
  return GetExecutableFolder() + g_settingsPathSeparator + "bwE.ini";
}

wxColour ParseColourValue(const wxString& line) {
  wxString rest = line.AfterFirst('=');
  wxString parts[3];
  int found = 0;
  for (; found < 2; ++found) {
    int comma = rest.Find(',');
    if (comma == wxNOT_FOUND) break;
    parts[found] = rest.Left(static_cast<size_t>(comma));
    rest = rest.Mid(static_cast<size_t>(comma) + 1);
  }
  for (; found < 3; ++found) parts[found] = rest;

  unsigned char bytes[3];
  for (int i = 0; i < 3; ++i) {
    int value = 0;
    if (!ParseIntegerPart(parts[i], value)) return wxColour();
    bytes[i] = static_cast<unsigned char>(static_cast<unsigned>(value) & 0xFFu);
  }
  return wxColour(bytes[0], bytes[1], bytes[2], 255);
}

SettingsReadResult ReadSettingsFile(const wxString& path, ConfigDialogValues& dialog,
                                    std::string* refusal) {
  if (!wxFileName::Exists(path)) return SettingsReadResult::NotThere;

  g_sIBLDirs.Clear();
  std::string why;
  if (AboveTextFileLimit(path, kSettingsFileLimit, why)) {
    if (refusal) *refusal = why;
    return SettingsReadResult::Unreadable;
  }
  try {
    // Opened without waiting and only as a regular file, so a pipe or a device in its
    // place is unreadable at once; a file too big to hold is refused, not the end.
    switch (ReadInPieces(path, dialog, refusal)) {
      case PieceResult::Read:
        break;
      case PieceResult::Unreadable:
        return SettingsReadResult::Unreadable;
      case PieceResult::NotUtf8:
        if (!ReadWhole(path, dialog, refusal)) return SettingsReadResult::Unreadable;
        break;
    }
  } catch (const std::bad_alloc&) {
    g_sIBLDirs.Clear();
    if (refusal) *refusal = "too large to be read";
    return SettingsReadResult::Unreadable;
  }

  if (g_sIBLDirs.size() == 1) g_fileDialogDir = g_sIBLDirs[0];
  return SettingsReadResult::Read;
}

bool WriteSettingsFile(const wxString& path, const ConfigDialogValues& dialog) {
  return WriteFileAtomically(path, BuildFileBytes(dialog));
}
