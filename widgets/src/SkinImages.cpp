#include <wx/wx.h>

#include "widgets/SkinImages.h"

#include <wx/log.h>

#include "settings/Settings.h"
#include "widgets/FreeImageIO.h"

wxBitmap* g_skinPopupButton = nullptr;
wxBitmap* g_skinPopupButtonMo = nullptr;
wxBitmap* g_skinFileButton = nullptr;
wxBitmap* g_skinFileButtonMo = nullptr;
wxBitmap* g_skinCboxOn = nullptr;
wxBitmap* g_skinCboxOff = nullptr;
wxBitmap* g_skinCboxNeg = nullptr;
wxBitmap* g_skinCboxPos = nullptr;
wxBitmap* g_skinAutoLight = nullptr;
wxBitmap* g_skinButOk = nullptr;
wxBitmap* g_skinButOkMo = nullptr;
wxBitmap* g_skinButCancel = nullptr;
wxBitmap* g_skinButCancelMo = nullptr;
wxBitmap* g_skinImportMo = nullptr;
wxBitmap* g_skinApplyMo = nullptr;
wxBitmap* g_skinGeoBg = nullptr;
wxBitmap* g_skinSetButton = nullptr;
wxBitmap* g_skinNo1 = nullptr;
wxBitmap* g_skinNo1Mo = nullptr;
wxBitmap* g_skinIconOverlay = nullptr;
wxBitmap* g_skinAutoAreaMo = nullptr;
wxBitmap* g_skinAutoTextureSizeMo = nullptr;
wxBitmap* g_skinGenerateIconMo = nullptr;
wxBitmap* g_skinGenerateObjectMo = nullptr;
wxBitmap* g_skinGenerateMaskMo = nullptr;
wxBitmap* g_skinPlus = nullptr;
wxBitmap* g_skinPlusMo = nullptr;
wxBitmap* g_skinMinus = nullptr;
wxBitmap* g_skinMinusMo = nullptr;
wxBitmap* g_skinCalibrate = nullptr;
wxBitmap* g_skinCalibrateMo = nullptr;
wxBitmap* g_skinMapSphere = nullptr;
wxBitmap* g_skinMapSphereMo = nullptr;
wxBitmap* g_skinMapRectMo = nullptr;
wxBitmap* g_skinMapCyl = nullptr;
wxBitmap* g_skinMapAng = nullptr;
wxBitmap* g_skinMapRect = nullptr;
wxBitmap* g_skinDmxOff = nullptr;
wxBitmap* g_skinDmxOffMo = nullptr;
wxBitmap* g_skinDmxOn = nullptr;
wxBitmap* g_skinDmxOnMo = nullptr;
wxBitmap* g_skinEditValue = nullptr;
wxBitmap* g_skinEditValueMo = nullptr;

FIBITMAP* g_earthMap = nullptr;

namespace {

struct SkinFile {
  const char* name;
  wxBitmap** global;
};

// Loading order; each file name belongs to one global.
const SkinFile kSkinFiles[] = {
    {"popupbutton.png", &g_skinPopupButton},
    {"popupbutton_mo.png", &g_skinPopupButtonMo},
    {"filebutton.png", &g_skinFileButton},
    {"filebutton_mo.png", &g_skinFileButtonMo},
    {"cboxon.png", &g_skinCboxOn},
    {"cboxoff.png", &g_skinCboxOff},
    {"cboxneg.png", &g_skinCboxNeg},
    {"cboxpos.png", &g_skinCboxPos},
    {"lbuttonauto.png", &g_skinAutoLight},
    {"butok.png", &g_skinButOk},
    {"butok_mo.png", &g_skinButOkMo},
    {"butcancel.png", &g_skinButCancel},
    {"butcancel_mo.png", &g_skinButCancelMo},
    {"butimport_mo.png", &g_skinImportMo},
    {"apply_mo.png", &g_skinApplyMo},
    {"geobg.png", &g_skinGeoBg},
    {"setbutton.png", &g_skinSetButton},
    {"no1.png", &g_skinNo1},
    {"no1_mo.png", &g_skinNo1Mo},
    {"BWRIGHTThumb.png", &g_skinIconOverlay},
    {"but_autoarea_mo.png", &g_skinAutoAreaMo},
    {"but_autotexturesize_mo.png", &g_skinAutoTextureSizeMo},
    {"but_generateicon_mo.png", &g_skinGenerateIconMo},
    {"but_generateobject_mo.png", &g_skinGenerateObjectMo},
    {"but_generatemask_mo.png", &g_skinGenerateMaskMo},
    {"but_plus.png", &g_skinPlus},
    {"but_plus_mo.png", &g_skinPlusMo},
    {"but_minus.png", &g_skinMinus},
    {"but_minus_mo.png", &g_skinMinusMo},
    {"but_calibrate.png", &g_skinCalibrate},
    {"but_calibrate_mo.png", &g_skinCalibrateMo},
    {"map_sphere.png", &g_skinMapSphere},
    {"map_sphere_mo.png", &g_skinMapSphereMo},
    {"map_rect_mo.png", &g_skinMapRectMo},
    {"map_cyl.png", &g_skinMapCyl},
    {"map_ang.png", &g_skinMapAng},
    {"map_rect.png", &g_skinMapRect},
    {"dmx_off.png", &g_skinDmxOff},
    {"dmx_off_mo.png", &g_skinDmxOffMo},
    {"dmx_on.png", &g_skinDmxOn},
    {"dmx_on_mo.png", &g_skinDmxOnMo},
    {"bedit_val.png", &g_skinEditValue},
    {"bedit_val_mo.png", &g_skinEditValueMo},
};
static_assert(sizeof(kSkinFiles) / sizeof(kSkinFiles[0]) == 43, "one row per skin global");

}  // namespace

void LoadSkinImages(const wxString& dataFolder) {
  // Concatenated, not formatted: a folder name may hold a '%'.
  const wxString skinFolder = dataFolder + g_pathSeparator + "img" + g_pathSeparator;

  // A missing or broken skin is an empty bitmap, not a message box.
  wxLogNull noLog;

  for (const SkinFile& skin : kSkinFiles) {
    // The type is fixed: a file that is not a PNG must not load under a skin's name.
    // (wxBitmap's own loader would let GDK guess the type when the PNG handler refuses.)
    auto* bitmap = new wxBitmap();
    wxImage image;
    if (image.LoadFile(skinFolder + skin.name, wxBITMAP_TYPE_PNG)) *bitmap = wxBitmap(image);
    delete *skin.global;  // only a second call (tests) finds one
    *skin.global = bitmap;
  }

  if (FreeImagePtr map = LoadImageThroughIO(skinFolder + "earthmap.jpg", 0)) {
    if (g_earthMap) FreeImage_Unload(g_earthMap);
    g_earthMap = map.release();
  }
}

int MissingSkinCount() {
  int missing = 0;
  for (const SkinFile& skin : kSkinFiles)
    if (!*skin.global || !(*skin.global)->IsOk()) ++missing;
  return missing;
}

wxString MissingSkinsText(const wxString& dataFolder) {
  const int missing = MissingSkinCount();
  if (missing == 0) return wxString();
  const int all = static_cast<int>(sizeof(kSkinFiles) / sizeof(kSkinFiles[0]));
  return wxString::Format("%d of %d skin images could not be loaded from\n", missing, all) +
         dataFolder + g_pathSeparator + "img" + g_pathSeparator +
         "\nControls without their skin are invisible, but still work.";
}

void FreeSkinImages() {
  for (const SkinFile& skin : kSkinFiles) {
    delete *skin.global;
    *skin.global = nullptr;
  }
  if (g_earthMap) FreeImage_Unload(g_earthMap);
  g_earthMap = nullptr;
}

const wxBitmap& Skin(const wxBitmap* skin) { return skin ? *skin : wxNullBitmap; }

wxSize SkinImageSize(const wxBitmap* bitmap) {
  if (!bitmap || !bitmap->IsOk()) return wxSize(0, 0);
  return bitmap->GetSize();
}
