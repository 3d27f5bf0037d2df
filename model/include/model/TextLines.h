#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <wx/string.h>

#include "model/TextFileLimit.h"

/// The lines of a whole text file as UTF-8, decoded as the framework's text file does
/// with automatic detection: a byte-order mark names UTF-8, UTF-16 or UTF-32; without
/// one the file is UTF-8 when it is valid UTF-8 throughout, otherwise Latin-1. A file
/// whose mark does not fit the bytes after it is read as Latin-1 without the mark (or,
/// with DecodeEachLine, line by line).
/// Lines end at CR LF, LF or CR; a last line without a line end is a line too.
///
/// A reader whose files mix encodings (a set file holds UTF-8 texts beside file names
/// that keep their Latin-1 bytes) asks for DecodeEachLine: then, where the whole file
/// would be Latin-1, each line is UTF-8 when it is valid UTF-8 and Latin-1 otherwise.
///
/// The file is held once in memory and UTF-8 lines are views into it, so reading a
/// large file costs about its own size. A file that does not fit in memory, or holds a
/// line longer than kLongestLine bytes, is refused rather than read.
class TextLines {
 public:
  static constexpr size_t kLongestLine = size_t{64} << 20;

  /// Decides UTF-8 or Latin-1 line by line instead of for the whole file; before Open.
  void DecodeEachLine() { m_eachLine = true; }
  /// Reads no more than the limit, before Open: a file that grows past it while it is
  /// read is refused as too large, with the limit's reason as Error().
  void LimitTo(const TextFileLimit& limit) { m_limit = limit; }
  /// Reads the file (opened without waiting, so a pipe is refused at once). False when
  /// it is not a regular file or cannot be read; Error() then says why.
  bool Open(const wxString& path);
  /// Takes bytes as the file's content. False, with no lines, when a line is too long.
  bool Assign(std::string bytes);
  /// Why the last Open or Assign refused the file, in words for a message.
  const std::string& Error() const { return m_error; }
  /// Whether the file was there and readable but refused for its size or a line's.
  bool TooLarge() const { return m_tooLarge; }

  /// Starts again at the first line.
  void Rewind();
  /// How many lines Next gives from the first on; counted while the file is checked, so
  /// a reader can make room for them without a pass of its own.
  size_t LineCount() const { return m_lineCount; }

  /// The next line without its line end; false once every line has been given. The
  /// view is valid until the next call.
  bool Next(std::string_view& line);
  /// The text from the next line on, for a reader that splits some lines itself where that
  /// is quicker (by the same line ends); false when the lines are not views into it.
  bool Rest(std::string_view& text) const;
  /// Moves past bytes of the rest, which must end where a line starts.
  void Skip(size_t bytes) { m_pos += bytes; }
  /// True when the line Next gave last was decoded as Latin-1: each of its characters is
  /// then one byte of the file.
  bool Latin1() const { return m_lineLatin1; }

 private:
  bool Decode();
  void DecodeText();
  bool CountLines();
  void Use(const char* data, size_t size) {
    m_data = data;
    m_size = size;
  }

  std::unique_ptr<char[]> m_bytes;  // the file as read
  std::string m_converted;          // its UTF-8 form when it was UTF-16 or UTF-32
  const char* m_data = nullptr;     // the text the lines come from
  size_t m_size = 0;
  bool m_latin1 = false;            // then each line is translated into m_line
  bool m_eachLine = false;          // only the lines that are not UTF-8 are
  TextFileLimit m_limit{UINT64_MAX - 1, "any file"};  // none but memory
  bool m_lineLatin1 = false;
  bool m_emptyFirstLine = false;
  bool m_startsWithEmptyLine = false;
  std::string m_error;
  bool m_tooLarge = false;
  size_t m_pos = 0;
  size_t m_lineCount = 0;
  std::string m_line;
};

/// The first CR or LF from p on, or end.
const char* FindLineEnd(const char* p, const char* end);

/// The first byte from p on that is neither CR nor LF, or end: a run of line ends holds
/// only empty lines, and a line starts after it.
const char* SkipLineEnds(const char* p, const char* end);

/// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
/// U+10FFFF), as a file without a byte-order mark is judged.
bool IsUtf8(std::string_view bytes);

/// The bytes of one line decoded as a line of a file without a byte-order mark: UTF-8 when
/// they are valid UTF-8, Latin-1 otherwise. The result is UTF-8.
std::string DecodeLineBytes(std::string_view bytes);
