#pragma once
// A browser dialog as Browse builds it, over a temporary folder of sets written here.
#include <cstdlib>
#include <string>

#include <wx/uiaction.h>

#include "settings/Settings.h"
#include "browser/BrowseTestFiles.h"
#include "browser/MyBrowseCanvas.h"
#include "browser/MyBrowseDialog.h"
#include "support/GuiTest.h"
#include "widgets/MyPopup.h"
#include "widgets/SkinImages.h"

namespace browsetest {

inline std::string SourceDir() {
  const char* dir = std::getenv("LUMAVAR_SOURCE_DIR");
  return dir ? dir : ".";
}

// "full": every detail, a preview (1000 x 500), a location, two images (a 1000 x 400
// background and a float environment); "plain": nothing but a name; "geo": a location
// only; "nomonth": a date without month. A second folder holds one set, "other".
class SetTree {
 public:
  SetTree() {
    WriteFile(root, "full", "full.ibl",
              "[Header]\r\nName = \"Full Set\"\r\nAuthor = \"Ada\"\r\nLocation = \"Lisbon\"\r\n"
              "Comment = \"Harbour at dusk\"\r\nLink = \"example.org\"\r\nDate = 2012:7:4\r\n"
              "Time = 18:30:5\r\nGEOlat = 38.7\r\nGEOlong = -9.1\r\nICOfile = \"icon.png\"\r\n"
              "PREVIEWfile = \"preview.png\"\r\n"
              "[Background]\r\nBGfile = \"bg.png\"\r\nBGmap = 1\r\n"
              "[Enviroment]\r\nEVfile = \"env.exr\"\r\nEVmap = 2\r\nEVmulti = 1.0\r\nEVgamma = 0\r\n");
    SaveSolid(root.File("full/icon.png"), FIF_PNG, 128, 128, 200, 40, 40);
    SaveSolid(root.File("full/preview.png"), FIF_PNG, 1000, 500, 30, 160, 60);
    SaveSolid(root.File("full/bg.png"), FIF_PNG, 1000, 400, 20, 40, 220);
    SaveFloat(root.File("full/env.exr"), 64, 32, 0.25f);
    WriteFile(root, "plain", "plain.ibl", SetText("Plain", "nothing more"));
    WriteFile(root, "geo", "geo.ibl", SetText("Geo", "", "", "GEOlat = 0\r\nGEOlong = 10\r\n"));
    WriteFile(root, "nomonth", "nomonth.ibl",
              SetText("No Month", "", "", "Date = 2012:0:4\r\nTime = 1:2:3\r\n"));
    WriteFile(second, "other", "other.ibl", SetText("Other", "second folder", "icon.png"));
    SaveSolid(second.File("other/icon.png"), FIF_PNG, 64, 64, 250, 250, 0);
  }
  TempDir root;
  TempDir second;
};

/// The program-wide state a browser needs: colours, skins, the world map, two folders.
inline void PrepareProgramState(const SetTree& tree) {
  SetDefaultInterfaceColours();
  g_colourTitleBar = wxColour(23, 23, 23);
  LoadSkinImages(wxString::FromUTF8(SourceDir()));
  g_sIBLDirs.Clear();
  g_sIBLDirs.Add(W(tree.root.str()));
  g_sIBLDirs.Add(W(tree.second.str()));
}

/// The index of the set with the given name in the list, -1 when there is none.
inline int SetIndex(const MyBrowseCanvas& list, const wxString& name) {
  for (size_t i = 0; i < list.m_sets.size(); ++i)
    if (list.m_sets[i]->name == name) return static_cast<int>(i);
  return -1;
}

/// Moves the real pointer to a point of a window and clicks there.
inline void RealClick(wxWindow* window, wxPoint client) {
  wxUIActionSimulator sim;
  sim.MouseMove(window->ClientToScreen(client));
  guitest::PumpEvents();
  sim.MouseClick();
}

}  // namespace browsetest
