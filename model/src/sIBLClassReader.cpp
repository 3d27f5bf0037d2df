#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/FileNameBytes.h"
#include "model/Number.h"
#include "model/SetFileKeys.h"
#include "model/SetFileValues.h"
#include "model/TextFileLimit.h"
#include "model/TextLines.h"
#include "model/sIBLClass.h"

// One line of a set file as UTF-8 bytes, looked at once for what the readers ask: its key
// and whether it may be a section header.
struct SetFileLine {
  explicit SetFileLine(std::string_view line) : text(line) {
    size_t first = 0;
    while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) ++first;
    // Only a line that begins with "[" is a header, so a name or comment holding
    // "[Light" does not start a bogus entry.
    header = first < line.size() && line[first] == '[';

    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return;
    fromEquals = line.substr(eq);
    size_t end = eq;
    while (end > first && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    key = line.substr(first, end - first);
  }

  bool HasHeader(std::string_view name) const {
    return header && text.find(name) != std::string_view::npos;
  }

  std::string_view text;
  // The line from its first "=" on: the number parsers find their "=" at once.
  std::string_view fromEquals;
  std::string_view key;  // empty when the line has no "="; keys are ASCII, so bytes compare
  bool header = false;
};

namespace {

wxString Text(std::string_view utf8) { return wxString::FromUTF8(utf8.data(), utf8.size()); }

void ReadText(const SetFileLine& line, wxString& field) { field = Text(ParseStringValue(line.text)); }

// The bytes a Latin-1 file held for a UTF-8 text translated from it.
std::string Latin1Bytes(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xC0 && i + 1 < utf8.size()) {
      bytes.push_back(static_cast<char>(((c & 0x1F) << 6) | (utf8[++i] & 0x3F)));
    } else {
      bytes.push_back(static_cast<char>(c));
    }
  }
  return bytes;
}

// A file name keeps the bytes the file held, so the file system finds the file by them
// even when they are not UTF-8. Where the file-name conversion cannot give those bytes
// back, the name is read as any other text.
wxString FileNameText(std::string_view utf8, bool latin1) {
  bool ascii = true;
  for (const char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return Text(utf8);
  std::string latin;
  std::string_view bytes = utf8;
  if (latin1) {
    latin = Latin1Bytes(utf8);
    bytes = latin;
  }
  const wxString name(bytes.data(), *wxConvFileName, bytes.size());
  const wxScopedCharBuffer back = FileNameBytes(name);
  if (back.length() == bytes.size() && std::memcmp(back.data(), bytes.data(), bytes.size()) == 0)
    return name;
  return Text(utf8);
}

void ReadReal(const SetFileLine& line, double& field) {
  double value;
  if (ParseNumberValue(line.fromEquals, value)) field = value;
}

void ReadSingle(const SetFileLine& line, double& field) {
  double value;
  if (ParseNumberValue(line.fromEquals, value)) field = RoundToSingle(value);
}

void ReadInteger(const SetFileLine& line, int& field) {
  double value;
  if (ParseNumberValue(line.fromEquals, value)) field = SaturateToInt(value);
}

void ReadIntegerViaSingle(const SetFileLine& line, int& field) {
  double value;
  if (ParseNumberValue(line.fromEquals, value)) field = SaturateToInt(RoundToSingle(value));
}

void ReadColour(const SetFileLine& line, double (&colour)[3], double divisor) {
  double parts[3];
  const unsigned found = ParseTripleValue(line.fromEquals, parts[0], parts[1], parts[2]);
  for (int i = 0; i < 3; ++i)
    if (found & (1u << i)) colour[i] = parts[i] / divisor;
}

void ReadPair(const SetFileLine& line, double& first, double& second) {
  ParsePairValue(line.fromEquals, first, second);
}

void ReadLeadingInt(std::string_view text, int& field) {
  double value;
  if (ParseLeadingNumber(text, value)) field = SaturateToInt(value);
}

// "2019:05:12" or "13:45:00": three numbers split at colons. Nothing is set
// without a first colon after at least one character; the second and third need
// another colon after at least one more.
void ReadColonTriple(const SetFileLine& line, int& first, int& second, int& third) {
  const std::string_view text = ParseStringValue(line.text);
  const size_t colon1 = text.find(':');
  if (colon1 == std::string_view::npos || colon1 == 0) return;
  ReadLeadingInt(text.substr(0, colon1), first);
  const std::string_view rest = text.substr(colon1 + 1);
  const size_t colon2 = rest.find(':');
  if (colon2 == std::string_view::npos || colon2 == 0) return;
  ReadLeadingInt(rest.substr(0, colon2), second);
  ReadLeadingInt(rest.substr(colon2 + 1), third);
}

// "square" in any case, anywhere but at the very first character. Letters outside ASCII
// never lower-case to these, so a byte compare finds what a lower-cased text would.
bool ContainsSquareAfterStart(std::string_view text) {
  static const char kWord[] = "square";
  for (size_t i = 1; i + 6 <= text.size(); ++i) {
    size_t k = 0;
    while (k < 6 && (text[i + k] | 0x20) == kWord[k]) ++k;
    if (k == 6) return true;
  }
  return false;
}

// Reads the value of one key line into the member its row names.
template <class Rec>
void ReadRow(const KeyRow<Rec>& row, Rec& record, const SetFileLine& line, double version,
             bool latin1) {
  switch (row.read) {
    case KeyRead::Text: ReadText(line, record.*row.a.text); break;
    case KeyRead::FileName:
      record.*row.a.text = FileNameText(ParseStringValue(line.text), latin1);
      break;
    case KeyRead::ImageFile:
      if constexpr (std::is_same_v<Rec, sIBLImage>) {
        record.file = FileNameText(ParseStringValue(line.text), latin1);
        record.isBackground = (row.flags & kKeyBackground) ? 1 : 0;
        record.isReflection = (row.flags & kKeyReflection) ? 1 : 0;
        record.isEnvironment = (row.flags & kKeyEnvironment) ? 1 : 0;
      }
      break;
    case KeyRead::Real: ReadReal(line, record.*row.a.real); break;
    case KeyRead::Single: ReadSingle(line, record.*row.a.real); break;
    case KeyRead::Integer: ReadInteger(line, record.*row.a.integer); break;
    case KeyRead::IntegerViaSingle: ReadIntegerViaSingle(line, record.*row.a.integer); break;
    case KeyRead::Colour: ReadColour(line, record.*row.a.triple, 1.0); break;
    case KeyRead::Colour255: ReadColour(line, record.*row.a.triple, 255.0); break;
    case KeyRead::ColourOldScale:
      // Old files give fixture colours as 0..255.
      ReadColour(line, record.*row.a.triple, version <= 2.0 ? 255.0 : 1.0);
      break;
    case KeyRead::Pair: ReadPair(line, record.*row.a.real, record.*row.b.real); break;
    case KeyRead::ColonTriple:
      ReadColonTriple(line, record.*row.a.integer, record.*row.b.integer, record.*row.c.integer);
      break;
    case KeyRead::Shape:
      // "Square" anywhere in the line but at its very start; anything else is circular.
      record.*row.a.integer = ContainsSquareAfterStart(line.text) ? 0 : 1;
      break;
    case KeyRead::Spectrum:
      if constexpr (std::is_same_v<Rec, ChannellArray>) {
        // A sample without both numbers has no place in the spectrum: skip it.
        double wavelength = 0, value = 0;
        if (ParsePairValue(line.fromEquals, wavelength, value) == (kFirstPart | kSecondPart)) {
          record.spectrumWavelengths.push_back(wavelength);
          record.spectrumValues.push_back(value);
        }
      }
      break;
    case KeyRead::ChannelLevel:
      if constexpr (std::is_same_v<Rec, WPArray>) {
        // Position k belongs to channel k, so a malformed pair still takes its place (as 0).
        double index = 0, level = 0;
        ParsePairValue(line.fromEquals, index, level);
        record.channelIndices.push_back(SaturateToInt(index));
        record.levels.push_back(level);
      }
      break;
  }
}

wxString FolderOf(const wxString& path) {
  size_t cut = path.rfind('/');
  if (cut == wxString::npos) cut = path.rfind('\\');
  return cut == wxString::npos ? path : path.Left(cut);
}

}  // namespace

sIBLImage* sIBLClass::CurrentImageEntry() {
  if (currentImage < 0 || static_cast<size_t>(currentImage) >= images.size()) return nullptr;
  return images[static_cast<size_t>(currentImage)].get();
}

sIBLLamp* sIBLClass::CurrentLightEntry() {
  if (currentLight < 0 || static_cast<size_t>(currentLight) >= lights.size()) return nullptr;
  return lights[static_cast<size_t>(currentLight)].get();
}

bool sIBLClass::ReadFile(const wxString& filePath, std::string* refusal) {
  path = filePath;
  folder = FolderOf(filePath);

  std::string why;
  if (AboveTextFileLimit(filePath, kSetFileLimit, why)) {
    if (refusal) *refusal = why;
    return false;
  }
  TextLines file;
  // Texts are written as UTF-8 and file names as the bytes they were read from, so one
  // file may hold both: each line is decoded on its own.
  file.DecodeEachLine();
  file.LimitTo(kSetFileLimit);
  if (!file.Open(filePath)) {
    if (refusal && file.TooLarge()) *refusal = file.Error();
    return false;
  }

  Clear();
  int state = 0;
  currentImage = -1;
  currentLight = -1;
  std::string_view text;
  while (file.Next(text)) {
    if (text.empty()) continue;
    const SetFileLine line(text);
    ReadSectionHeader(line, state);
    ReadComment(line, state);
    ReadKey(line, file.Latin1());
  }
  return true;
}

void sIBLClass::ReadSectionHeader(const SetFileLine& line, int& state) {
  if (!line.header) return;
  auto newImage = [this, &state](int background, int reflection, int environment) {
    auto image = std::make_unique<sIBLImage>();
    image->isBackground = background;
    image->isReflection = reflection;
    image->isEnvironment = environment;
    images.push_back(std::move(image));
    currentImage = static_cast<int>(images.size()) - 1;
    state = 2;
    return images.back().get();
  };
  auto newLight = [this, &state]() {
    AddLight();
    currentLight = static_cast<int>(lights.size()) - 1;
    state = 3;
    return lights.back().get();
  };

  if (line.HasHeader("[Header]")) state = 1;
  if (line.HasHeader("[Background]")) newImage(1, 0, 0);
  if (line.HasHeader("[Enviroment]")) newImage(0, 0, 1);
  if (line.HasHeader("[Reflection]")) newImage(0, 1, 0);
  if (line.HasHeader("[Plate")) newImage(1, 0, 0)->map = 4;
  if (line.HasHeader("[Image")) newImage(0, 0, 0);
  if (line.HasHeader("[Light") || line.HasHeader("[Beamwright]")) newLight();
  if (line.HasHeader("[Sun")) newLight()->name = "Sun";

  sIBLLamp* light = CurrentLightEntry();
  if (!light) return;
  if (line.HasHeader("[Measurement]")) {
    auto channel = std::make_unique<ChannellArray>();
    channel->distance = 1.0;
    light->channels.push_back(std::move(channel));
  }
  if (line.HasHeader("[WP]")) {
    auto whitepoint = std::make_unique<WPArray>();
    whitepoint->kelvin = kDefaultWhitepointKelvin;
    light->whitepoints.push_back(std::move(whitepoint));
  }
}

void sIBLClass::ReadComment(const SetFileLine& line, int state) {
  const std::string_view text = line.text;
  const char first = text[0];  // the reader skips empty lines
  const bool isComment =
      first == '#' || first == ';' || (first == '-' && text.size() > 1 && text[1] == '-');
  if (!isComment) return;
  // Without its first two characters; the second may take more than one byte.
  size_t cut = 1;
  if (cut < text.size()) {
    ++cut;
    while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
  }
  const wxString comment = Text(text.substr(cut));
  if (state == 1) {
    this->comment = comment;
  } else if (state == 2) {
    if (sIBLImage* image = CurrentImageEntry()) image->comment = comment;
  } else if (state == 3) {
    if (sIBLLamp* light = CurrentLightEntry()) light->comment = comment;
  }
}

void sIBLClass::ReadKey(const SetFileLine& line, bool latin1) {
  KeyHit hit;
  if (line.key.empty() || !FindSetFileKey(line.key, hit)) return;
  // Which record a key fills depends on the key and the current entries only, not on the
  // section its line stands in.
  switch (hit.record) {
    case KeyRecord::Header:
      ReadRow(HeaderKeys().rows[hit.row], *this, line, version, latin1);
      break;
    case KeyRecord::Image:
      if (sIBLImage* image = CurrentImageEntry())
        ReadRow(ImageKeys().rows[hit.row], *image, line, version, latin1);
      break;
    case KeyRecord::Light:
      if (sIBLLamp* light = CurrentLightEntry())
        ReadRow(LightKeys().rows[hit.row], *light, line, version, latin1);
      break;
    case KeyRecord::Channel: {
      sIBLLamp* light = CurrentLightEntry();
      if (light && !light->channels.empty())
        ReadRow(ChannelKeys().rows[hit.row], *light->channels.back(), line, version, latin1);
      break;
    }
    case KeyRecord::Whitepoint: {
      sIBLLamp* light = CurrentLightEntry();
      if (light && !light->whitepoints.empty())
        ReadRow(WhitepointKeys().rows[hit.row], *light->whitepoints.back(), line, version, latin1);
      break;
    }
  }
}
