#include "app/SettingsFile.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <string>

#include <new>
#include <string_view>

#include <wx/filename.h>

#include "executable_folder/ExecutableFolder.h"
#include "settings/Settings.h"
#include "model/AtomicFile.h"
#include "model/Number.h"
#include "model/TextFileLimit.h"
#include "model/TextLines.h"

namespace {

constexpr char kFolderKey[] = "sIBLDir";

enum class Kind { Folder, PluginDir, ArtnetIp, ArtnetUniverse, ArtnetSubnet, BrowserAtStart, Colour };

struct Key {
  const char* name;
  Kind kind;
  wxColour* colour;  // the colour a colour key sets
};

// Reading tests the keys in this order; the writer uses it too, less "Bstart".
const Key kKeys[] = {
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

// line is only converted for a colour, which reads its value from the whole line.
void ApplyValue(const Key& key, const wxString& value, std::string_view line,
                ConfigDialogValues& dialog) {
  int number = 0;
  switch (key.kind) {
    case Kind::Folder:
      g_sIBLDirs.Add(value);
      break;
    case Kind::PluginDir:
      g_pluginDir = value;
      dialog.pluginDir = value;
      break;
    case Kind::ArtnetIp:
      dialog.artnetIp = value;
      g_artnetIp = value;
      break;
    case Kind::ArtnetUniverse:
      if (ParseIntegerPart(value, number)) dialog.artnetUniverse = g_artnetUniverse = number;
      break;
    case Kind::ArtnetSubnet:
      if (ParseIntegerPart(value, number)) dialog.artnetSubnet = g_artnetSubnet = number;
      break;
    case Kind::BrowserAtStart:
      if (ParseIntegerPart(value, number)) g_launchBrowserAtStart = number != 0;
      break;
    case Kind::Colour: {
      wxColour colour = ParseColourValue(FromBytes(line));
      if (colour.IsOk()) *key.colour = colour;
      break;
    }
  }
}

// The line as the file holds it, UTF-8: keys are ASCII, so they are found in its bytes as
// in its characters, and only the values that count are converted.
void ApplyLine(std::string_view line, ConfigDialogValues& dialog) {
  // No key fits in a line shorter than the shortest, as an empty line is.
  if (line.size() < kShortestKey) return;
  // A line as the writer makes it names one key at its start; its value is everything
  // after the first " = ", so folders holding "=" or a key name come back unchanged.
  constexpr std::string_view separator = kSeparator;
  for (const Key& key : kKeys) {
    const std::string_view name = key.name;
    if (line.size() >= name.size() + separator.size() && line.substr(0, name.size()) == name &&
        line.substr(name.size(), separator.size()) == separator) {
      ApplyValue(key, FromBytes(line.substr(name.size() + separator.size())), line, dialog);
      return;
    }
  }
  // Hand-written lines: a key anywhere in the line counts, several keys may match, and
  // a plain value is what follows the last "=", less the character expected after it.
  for (const Key& key : kKeys) {
    if (line.find(key.name) == std::string_view::npos) continue;
    if (key.kind == Kind::Colour) {
      ApplyValue(key, wxString(), line, dialog);
      continue;
    }
    const size_t equals = line.rfind('=');
    if (equals == std::string_view::npos) continue;
    const wxString after = FromBytes(line.substr(equals + 1));
    ApplyValue(key, after.empty() ? wxString() : after.Mid(1), line, dialog);
  }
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
    if (key.kind == Kind::Colour) line(key.name, ColourText(*key.colour));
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
  // Opened without waiting and only as a regular file, so a pipe or a device in its
  // place is unreadable at once; a file too big to hold is refused, not the end.
  TextLines file;
  file.LimitTo(kSettingsFileLimit);
  if (!file.Open(path)) {
    if (refusal && file.TooLarge()) *refusal = file.Error();
    return SettingsReadResult::Unreadable;
  }
  try {
    // The folder list copies all it holds each time it grows by a few thousand: room is
    // made first for every line that may name a folder.
    std::string_view line;
    size_t folderLines = 0;
    while (file.Next(line)) folderLines += line.find(kFolderKey) != std::string_view::npos;
    g_sIBLDirs.Alloc(folderLines);
    file.Rewind();
    while (file.Next(line)) ApplyLine(line, dialog);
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
