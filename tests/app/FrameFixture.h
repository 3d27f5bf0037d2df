#pragma once
// What the main window's tests share: an executable folder with the skins and a
// settings file of distinctive colours, and the document as start-up leaves it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/colour.h>
#include <wx/string.h>

#include "executable_folder/ExecutableFolder.h"
#include "settings/Settings.h"
#include "model/CurrentSet.h"
#include "support/TempDir.h"
#include "widgets/SkinImages.h"

namespace frametest {

// Colours no default has, so a control that took a default shows.
inline const wxColour kFileWindowFg(200, 190, 180);
inline const wxColour kFileWindowBg(40, 50, 60);
inline const wxColour kFileInputFg(250, 240, 230);
inline const wxColour kFileInputBg(81, 91, 101);

inline std::string SettingsText() {
  return "sIBLDir = /sets/one\r\n"
         "plugDir = /plug\r\n"
         "ArtnetIP = \r\n"
         "ArtnetUni = 0\r\n"
         "ArtnetSub = 0\r\n"
         "Cinputfg = 250,240,230\r\n"
         "Cinputbg = 81,91,101\r\n"
         "Cinputsel = 240,170,30\r\n"
         "Cbg = 40,50,60\r\n"
         "Cfg = 200,190,180\r\n"
         "CE1bg = 72,72,72\r\n"
         "CE1fg = 200,200,200\r\n"
         "CE2bg = 90,90,90\r\n"
         "CE2fg = 200,200,200\r\n"
         "Cbut = 30,30,30\r\n"
         "COk = 23,23,23\r\n"
         "\r\n";
}

inline std::string SourceDir() {
  const char* dir = std::getenv("LUMAVAR_SOURCE_DIR");
  return dir ? dir : ".";
}

/// A temporary executable folder: img/ (the project's skins) and, when asked, bwE.ini.
class ExeFolder {
 public:
  explicit ExeFolder(bool withSettings) : m_scope(wxString::FromUTF8(m_dir.str())) {
    std::filesystem::create_directory_symlink(SourceDir() + "/img", m_dir.File("img"));
    if (withSettings) m_dir.Write("bwE.ini", SettingsText());
  }
  std::string SettingsPath() const { return m_dir.File("bwE.ini"); }
  const TempDir& dir() const { return m_dir; }

 private:
  TempDir m_dir;
  ScopedExecutableFolder m_scope;
};

/// The program-wide state as start-up has it before the main window is built.
inline void ResetProgramState() {
  SetDefaultInterfaceColours();
  g_sIBLDirs.Clear();
  g_fileDialogDir.clear();
  g_pluginDir.clear();
  g_currentSet.Clear();
  g_currentSet.AddLight();
  LoadSkinImages(wxString::FromUTF8(SourceDir()));
}

}  // namespace frametest
