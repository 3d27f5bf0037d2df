/*
 * Defines the program-wide settings that windows and commands read and write directly; the numbers
 * start at zero, the flag at false, the strings and folder list empty, and the colours stay
 * default-constructed until SetDefaultInterfaceColours() fills them.
 */
#include "settings/Settings.h"

wxArrayString g_sIBLDirs;
wxString g_fileDialogDir;
wxString g_pluginDir;
wxString g_artnetIp;
int g_artnetUniverse = 0;
int g_artnetSubnet = 0;
bool g_launchBrowserAtStart = false;
const wxString g_pathSeparator = "/";
const wxString g_settingsPathSeparator = "//";

wxColour g_colourWindowFg;
wxColour g_colourWindowBg;
wxColour g_colourInputFg;
wxColour g_colourInputBg;
wxColour g_colourInputSel;
wxColour g_colourElement1Fg;
wxColour g_colourElement1Bg;
wxColour g_colourElement2Fg;
wxColour g_colourElement2Bg;
wxColour g_colourTitleBar;
wxColour g_colourImageBg;

// Each call overwrites all eleven colours, so it also restores the defaults after a theme or
// settings file has changed them.
void SetDefaultInterfaceColours() {
  g_colourWindowBg = wxColour(62, 62, 62, 255);
  g_colourWindowFg = wxColour(180, 180, 180, 255);
  g_colourInputBg = wxColour(79, 79, 79, 255);
  g_colourInputFg = wxColour(230, 230, 230, 255);
  g_colourInputSel = wxColour(240, 170, 30, 255);
  g_colourElement1Bg = wxColour(72, 72, 72, 255);
  g_colourElement1Fg = wxColour(200, 200, 200, 255);
  g_colourElement2Bg = wxColour(90, 90, 90, 255);
  g_colourElement2Fg = wxColour(200, 200, 200, 255);
  g_colourTitleBar = wxColour(23, 23, 23, 255);
  g_colourImageBg = wxColour(30, 30, 30, 255);
}
