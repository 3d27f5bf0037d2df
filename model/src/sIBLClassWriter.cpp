#include "model/sIBLClass.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <wx/strconv.h>

#include "model/AtomicFile.h"
#include "model/FileNameBytes.h"
#include "model/Number.h"
#include "model/SetFileKeys.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// A separator is a line holding one line feed: on disk LF CR LF.
constexpr std::string_view kSeparator = "\n\r\n";

void Line(std::string& out, std::string_view text) {
  out.append(text);
  out.append(kLineEnd);
}

void AppendText(std::string& out, const wxString& text) {
  // Most texts are ASCII, whose characters are their own UTF-8 bytes: no conversion then.
  const wchar_t* const chars = text.wc_str();
  const size_t length = text.length();
  if (std::all_of(chars, chars + length, [](wchar_t c) { return c >= 0 && c < 0x80; })) {
    for (size_t k = 0; k < length; ++k) out.push_back(static_cast<char>(chars[k]));
    return;
  }
  // Converted straight from the characters: the set is only read while it is saved.
  const wxCharBuffer utf8 =
      wxMBConvUTF8().cWC2MB(wxScopedWCharBuffer::CreateNonOwned(chars, length));
  if (utf8.data()) out.append(utf8.data(), utf8.length());
}

// File names go back as the bytes they were read from, UTF-8 or not.
void AppendFileName(std::string& out, const wxString& name) {
  const wxScopedCharBuffer bytes = FileNameBytes(name);
  if (bytes.length() == 0 && !name.empty()) return AppendText(out, name);
  out.append(bytes.data(), bytes.length());
}

void AppendReal(std::string& out, double value, int decimals = 6) {
  AppendFixed(out, value, decimals);
}

void AppendPair(std::string& out, double first, double second) {
  AppendReal(out, first);
  out.push_back(',');
  AppendReal(out, second);
}

// A list line ("key = a,b") the long way, for numbers the quick formatting does not take.
template <typename First>
void ListLine(std::string& out, std::string_view keyAndEquals, First first, double second) {
  out.append(keyAndEquals);
  AppendPair(out, first, second);
  out.append(kLineEnd);
}

// List lines ("key = a,b", one per pair) formatted into a block on the stack and appended a
// block at a time: the spectra make most of a large file.
template <typename First>
void ListLines(std::string& out, std::string_view keyAndEquals, const std::vector<First>& first,
               const std::vector<double>& second) {
  const size_t count = std::min(first.size(), second.size());
  // The key is copied as one fixed-size piece, its padding overwritten by the numbers.
  char key[16] = {};
  if (keyAndEquals.size() > sizeof key) {
    for (size_t k = 0; k < count; ++k) ListLine(out, keyAndEquals, first[k], second[k]);
    return;
  }
  std::memcpy(key, keyAndEquals.data(), keyAndEquals.size());
  const size_t room = sizeof key + 2 * kFixedFastSize + 3;
  char block[8192];
  char* p = block;
  for (size_t k = 0; k < count; ++k) {
    if (static_cast<size_t>(block + sizeof block - p) < room) {
      out.append(block, static_cast<size_t>(p - block));
      p = block;
    }
    std::memcpy(p, key, sizeof key);
    char* q = WriteFixedFast(p + keyAndEquals.size(), static_cast<double>(first[k]));
    if (q) {
      *q++ = ',';
      q = WriteFixedFast(q, second[k]);
    }
    if (q) {
      *q++ = '\r';
      *q++ = '\n';
      p = q;
      continue;
    }
    out.append(block, static_cast<size_t>(p - block));
    p = block;
    ListLine(out, keyAndEquals, first[k], second[k]);
  }
  out.append(block, static_cast<size_t>(p - block));
}

void AppendIntTriple(std::string& out, int first, int second, int third, int firstDigits) {
  out.push_back('"');
  AppendInt(out, first, firstDigits);
  out.push_back(':');
  AppendInt(out, second, 2);
  out.push_back(':');
  AppendInt(out, third, 2);
  out.push_back('"');
}

template <class Rec>
bool Wanted(const KeyRow<Rec>& row, const Rec& record) {
  if (row.when == KeyWhen::Always) return true;
  if (row.when == KeyWhen::LongerThan3) return (record.*row.a.text).length() > 3;
  const double value = row.guard                      ? record.*row.guard
                       : row.a.kind == KeyMember::Real ? record.*row.a.real
                                                       : record.*row.a.integer;
  switch (row.when) {
    case KeyWhen::NonZero: return value != 0;
    case KeyWhen::Positive: return value > 0;
    case KeyWhen::NonNegative: return value >= 0;
    case KeyWhen::One: return value == 1;
    default: return true;
  }
}

template <class Rec>
void WriteRow(std::string& out, const KeyRow<Rec>& row, const Rec& record) {
  if (row.write == KeyWrite::Never || !Wanted(row, record)) return;
  const int shape = row.write == KeyWrite::Shape ? record.*row.a.integer : 0;
  if (shape != 0 && shape != 1) return;
  out.append(row.key);
  const bool tight = row.write == KeyWrite::TightFixed || row.write == KeyWrite::TightInt;
  out.append(tight ? " =" : " = ");
  switch (row.write) {
    case KeyWrite::Quoted:
      out.push_back('"');
      if (row.read == KeyRead::FileName) AppendFileName(out, record.*row.a.text);
      else AppendText(out, record.*row.a.text);
      out.push_back('"');
      break;
    case KeyWrite::Bare: AppendText(out, record.*row.a.text); break;
    case KeyWrite::Fixed:
    case KeyWrite::TightFixed: AppendReal(out, record.*row.a.real); break;
    case KeyWrite::Fixed16: AppendReal(out, record.*row.a.real, 16); break;
    case KeyWrite::Int:
    case KeyWrite::TightInt: AppendInt(out, record.*row.a.integer); break;
    case KeyWrite::Pair: AppendPair(out, record.*row.a.real, record.*row.b.real); break;
    case KeyWrite::Triple: {
      const double(&rgb)[3] = record.*row.a.triple;
      AppendPair(out, rgb[0], rgb[1]);
      out.push_back(',');
      AppendReal(out, rgb[2]);
      break;
    }
    case KeyWrite::Date:
    case KeyWrite::Time:
      AppendIntTriple(out, record.*row.a.integer, record.*row.b.integer, record.*row.c.integer,
                      row.write == KeyWrite::Date ? 4 : 2);
      break;
    case KeyWrite::Shape: out.append(shape == 0 ? "\"Square\"" : "\"Circular\""); break;
    case KeyWrite::Never: break;
  }
  out.append(kLineEnd);
}

template <class Rec>
void WriteRows(std::string& out, const KeyTable<Rec>& table, const Rec& record) {
  for (const KeyRow<Rec>& row : table) WriteRow(out, row, record);
}

void WriteComment(std::string& out, const wxString& comment) {
  if (comment.empty()) return;
  out.append("; ");
  AppendText(out, comment);
  out.append(kLineEnd);
}

void WriteChannel(std::string& out, const ChannellArray& ch) {
  Line(out, "[Measurement]");
  WriteRows(out, ChannelKeys(), ch);
  ListLines(out, "MSspectrum = ", ch.spectrumWavelengths, ch.spectrumValues);
}

void WriteWhitepoint(std::string& out, const WPArray& wp) {
  Line(out, "[WP]");
  WriteRows(out, WhitepointKeys(), wp);
  ListLines(out, "WPChannel = ", wp.channelIndices, wp.levels);
}

// About what a fixture's text takes with numbers of everyday size: the room made for text
// up front, so it is not copied as it grows. Longer texts or numbers only mean growth.
size_t FixtureEstimate(const sIBLLamp& light) {
  size_t size = 1024;
  for (const auto& ch : light.channels) size += 320 + ch->spectrumWavelengths.size() * 40;
  for (const auto& wp : light.whitepoints) size += 160 + wp->channelIndices.size() * 40;
  return size;
}

size_t EstimatedSize(const sIBLClass& set) {
  size_t size = 1024 + set.images.size() * 512;
  for (const auto& light : set.lights) size += FixtureEstimate(*light);
  return size;
}

}  // namespace

void sIBLClass::WriteHeaderSection(std::string& out) const {
  Line(out, "[Header]");
  WriteRows(out, HeaderKeys(), *this);
  out.append(kSeparator);
}

void sIBLClass::WriteImageSections(std::string& out) const {
  for (const auto& image : images) {
    Line(out, "[Image]");
    WriteComment(out, image->comment);
    WriteRows(out, ImageKeys(), *image);
  }
  out.append(kSeparator);
}

namespace {

void WriteFixture(std::string& out, const sIBLLamp& light) {
  Line(out, "[Beamwright]");
  WriteComment(out, light.comment);
  WriteRows(out, LightKeys(), light);
  for (const auto& ch : light.channels) WriteChannel(out, *ch);
  for (const auto& wp : light.whitepoints) WriteWhitepoint(out, *wp);
}

}  // namespace

void sIBLClass::WriteFixtureSections(std::string& out) const {
  for (const auto& light : lights) WriteFixture(out, *light);
  out.append(kSeparator);
}

bool sIBLClass::WriteFile(const wxString& filePath, double newVersion) {
  path = filePath;
  StagedFiles file;
  std::string reason;
  wxString failed;
  return StageFile(file, filePath, newVersion, reason) && file.Commit(failed, reason);
}

namespace {

// A save hands the file its fixtures in pieces of about this much text: few enough writes
// to cost little, and one piece's room, made once and used again, is all a save holds
// beside the set.
constexpr size_t kPieceBytes = size_t{1} << 20;

}  // namespace

std::vector<size_t> sIBLClass::SavePieces() const {
  std::vector<size_t> starts{0};
  size_t size = 0;
  for (size_t k = 0; k < lights.size(); ++k) {
    size += FixtureEstimate(*lights[k]);
    if (size >= kPieceBytes && k + 1 < lights.size()) {
      starts.push_back(k + 1);
      size = 0;
    }
  }
  starts.push_back(lights.size());
  return starts;
}

bool sIBLClass::StageFile(StagedFiles& staged, const wxString& filePath, double newVersion,
                          std::string& reason) {
  version = newVersion;
  const std::vector<size_t> starts = SavePieces();
  const size_t pieces = starts.size() - 1;
  return staged.Stage(
      filePath,
      [&](const StagedFiles::Writer& write) {
        // The header and image sections go with the first piece.
        std::string text;
        WriteHeaderSection(text);
        WriteImageSections(text);
        for (size_t piece = 0; piece < pieces; ++piece) {
          size_t room = text.size();
          for (size_t k = starts[piece]; k < starts[piece + 1]; ++k)
            room += FixtureEstimate(*lights[k]);
          text.reserve(room + room / 8);
          for (size_t k = starts[piece]; k < starts[piece + 1]; ++k) WriteFixture(text, *lights[k]);
          // The fixture sections' separator, then the file's last.
          if (piece + 1 == pieces) text.append(kSeparator).append(kSeparator);
          if (!write(text)) return false;
          text.clear();
        }
        return true;
      },
      reason);
}

std::string sIBLClass::FileBytes(double newVersion) {
  version = newVersion;
  std::string bytes;
  bytes.reserve(EstimatedSize(*this));
  WriteHeaderSection(bytes);
  WriteImageSections(bytes);
  WriteFixtureSections(bytes);
  bytes.append(kSeparator);
  return bytes;
}
