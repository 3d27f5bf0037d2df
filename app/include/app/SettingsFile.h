#pragma once
#include <string>

#include <wx/colour.h>
#include <wx/string.h>

// The settings file "bwE.ini" beside the executable: sIBL folders, plug-in folder,
// Art-Net output and the eleven interface colours, one "key = value" line each.
// No window is needed; the configuration dialog and start-up call these.

/// The configuration dialog's own copies of four settings. The reader fills them
/// next to the program-wide settings; the writer takes these four from here and
/// everything else from the program-wide settings.
struct ConfigDialogValues {
  wxString pluginDir;   ///< "plugDir"
  wxString artnetIp;    ///< "ArtnetIP"
  int artnetUniverse = 0;  ///< "ArtnetUni"
  int artnetSubnet = 0;    ///< "ArtnetSub"
};

enum class SettingsReadResult {
  Read,        ///< the file was read into the settings
  NotThere,    ///< nothing at the path; no setting was touched
  Unreadable,  ///< something is there but could not be read: folder list emptied, rest kept
};

/// GetExecutableFolder() + g_settingsPathSeparator + "bwE.ini", built afresh each call.
wxString GetSettingsFilePath();

/// The colour on one settings line: the text after the first "=" holds red, green
/// and blue separated by commas; each component is the integer part taken modulo 256,
/// alpha 255. A missing comma lets the last text found serve for the components after
/// it. Returns an invalid colour (IsOk() false) when a component is not a number or
/// lies outside the 32-bit range.
wxColour ParseColourValue(const wxString& line);

/// Reads the file at path (any encoding the text-file class detects, any line end)
/// into the program-wide settings and dialog. Values that are not numbers, or out of
/// range, leave their setting unchanged. With exactly one folder read, g_fileDialogDir
/// becomes that folder. Never shows or logs a message: a file refused for its size (as it
/// is opened or as it grows while read) or a line's is Unreadable, and refusal (when
/// given) says why.
SettingsReadResult ReadSettingsFile(const wxString& path, ConfigDialogValues& dialog,
                                    std::string* refusal = nullptr);

/// Writes the whole file at path in UTF-8 without byte-order mark, CR LF line ends,
/// in the fixed key order, ending with one empty line. The new content goes to a
/// temporary file in the same folder that then replaces the old file, so on failure
/// the old file stays as it was. Returns false unless the complete file is in place.
bool WriteSettingsFile(const wxString& path, const ConfigDialogValues& dialog);
