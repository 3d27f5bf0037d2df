#pragma once
#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/string.h>

// Program-wide settings, read and written directly by the windows and commands.

extern wxArrayString g_sIBLDirs;        ///< configured sIBL folders ("sIBLDir")
extern wxString g_fileDialogDir;        ///< folder the file dialogs open in
extern wxString g_pluginDir;            ///< "plugDir"; stored and edited only
extern wxString g_artnetIp;             ///< "ArtnetIP"; empty means no Art-Net output
extern int g_artnetUniverse;            ///< "ArtnetUni"
extern int g_artnetSubnet;              ///< "ArtnetSub"
extern bool g_launchBrowserAtStart;     ///< "Bstart"; read, never acted on
extern const wxString g_pathSeparator;          ///< joins folders and names: "/"
extern const wxString g_settingsPathSeparator;  ///< joins the program folder and "bwE.ini": "//"

// The eleven interface colours, invalid until SetDefaultInterfaceColours().
extern wxColour g_colourWindowFg;    ///< "Cfg"
extern wxColour g_colourWindowBg;    ///< "Cbg"
extern wxColour g_colourInputFg;     ///< "Cinputfg"
extern wxColour g_colourInputBg;     ///< "Cinputbg"
extern wxColour g_colourInputSel;    ///< "Cinputsel"
extern wxColour g_colourElement1Fg;  ///< "CE1fg"
extern wxColour g_colourElement1Bg;  ///< "CE1bg"
extern wxColour g_colourElement2Fg;  ///< "CE2fg"
extern wxColour g_colourElement2Bg;  ///< "CE2bg"
extern wxColour g_colourTitleBar;    ///< "COk"
extern wxColour g_colourImageBg;     ///< "Cbut"

/// Gives the eleven interface colours their defaults, alpha 255.
void SetDefaultInterfaceColours();
