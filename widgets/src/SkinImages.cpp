/*
 * Loads the program's skin bitmaps from a data folder into global pointers, one table row per
 * global, and reads the world map only when it is first asked for. LoadSkinImages must run first:
 * it gives every global a bitmap, which stays empty when its file is missing. FreeSkinImages
 * deletes them all and drops the map. The drawing helpers fall back, for a missing picture, to a
 * box of the shipped size with a short label.
 */
#include <wx/wx.h>

#include "widgets/SkinImages.h"

#include <wx/log.h>

#include "settings/Settings.h"
#include "imageloader/FreeImageIO.h"
#include "widgets/ProgramFont.h"

// Each global is owned here: it is null before LoadSkinImages, set for every row by it, and
// deleted by FreeSkinImages.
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

// Owned FreeImage bitmap, filled lazily by EarthMap and unloaded by FreeSkinImages.
FIBITMAP* g_earthMap = nullptr;

namespace {

// The skin folder whose world map is still to be read; empty once read.
wxString& PendingEarthMapFolder() {
  static wxString folder;
  return folder;
}

struct SkinFile {
  const char* name;
  wxBitmap** global;
  wxSize size;        // the shipped picture's: controls keep it when the file is missing
  const char* label;  // what the plain stand-in shows instead of the picture
};

// Loading order; each file name belongs to one global.
const SkinFile kSkinFiles[] = {
    {"popupbutton.png", &g_skinPopupButton, {15, 15}, "v"},
    {"popupbutton_mo.png", &g_skinPopupButtonMo, {15, 15}, "v"},
    {"filebutton.png", &g_skinFileButton, {15, 15}, "..."},
    {"filebutton_mo.png", &g_skinFileButtonMo, {15, 15}, "..."},
    {"cboxon.png", &g_skinCboxOn, {15, 15}, "x"},
    {"cboxoff.png", &g_skinCboxOff, {15, 15}, ""},
    {"cboxneg.png", &g_skinCboxNeg, {15, 15}, "-"},
    {"cboxpos.png", &g_skinCboxPos, {15, 15}, "+"},
    {"lbuttonauto.png", &g_skinAutoLight, {15, 15}, "A"},
    {"butok.png", &g_skinButOk, {36, 18}, "OK"},
    {"butok_mo.png", &g_skinButOkMo, {36, 18}, "OK"},
    {"butcancel.png", &g_skinButCancel, {36, 18}, "Cancel"},
    {"butcancel_mo.png", &g_skinButCancelMo, {36, 18}, "Cancel"},
    {"butimport_mo.png", &g_skinImportMo, {15, 15}, "..."},
    {"apply_mo.png", &g_skinApplyMo, {15, 15}, ">"},
    {"geobg.png", &g_skinGeoBg, {24, 16}, ""},
    {"setbutton.png", &g_skinSetButton, {15, 15}, ">"},
    {"no1.png", &g_skinNo1, {15, 15}, "1"},
    {"no1_mo.png", &g_skinNo1Mo, {15, 15}, "1"},
    {"BWRIGHTThumb.png", &g_skinIconOverlay, {128, 128}, ""},
    {"but_autoarea_mo.png", &g_skinAutoAreaMo, {15, 15}, "A"},
    {"but_autotexturesize_mo.png", &g_skinAutoTextureSizeMo, {15, 15}, "T"},
    {"but_generateicon_mo.png", &g_skinGenerateIconMo, {15, 15}, ">"},
    {"but_generateobject_mo.png", &g_skinGenerateObjectMo, {15, 15}, ">"},
    {"but_generatemask_mo.png", &g_skinGenerateMaskMo, {15, 15}, ">"},
    {"but_plus.png", &g_skinPlus, {15, 15}, "+"},
    {"but_plus_mo.png", &g_skinPlusMo, {15, 15}, "+"},
    {"but_minus.png", &g_skinMinus, {15, 15}, "-"},
    {"but_minus_mo.png", &g_skinMinusMo, {15, 15}, "-"},
    {"but_calibrate.png", &g_skinCalibrate, {15, 15}, "C"},
    {"but_calibrate_mo.png", &g_skinCalibrateMo, {15, 15}, "C"},
    {"map_sphere.png", &g_skinMapSphere, {16, 16}, "S"},
    {"map_sphere_mo.png", &g_skinMapSphereMo, {16, 16}, "S"},
    {"map_rect_mo.png", &g_skinMapRectMo, {16, 16}, "R"},
    {"map_cyl.png", &g_skinMapCyl, {16, 16}, "C"},
    {"map_ang.png", &g_skinMapAng, {16, 16}, "A"},
    {"map_rect.png", &g_skinMapRect, {16, 16}, "R"},
    {"dmx_off.png", &g_skinDmxOff, {56, 22}, "DMX"},
    {"dmx_off_mo.png", &g_skinDmxOffMo, {56, 22}, "DMX"},
    {"dmx_on.png", &g_skinDmxOn, {56, 22}, "DMX on"},
    {"dmx_on_mo.png", &g_skinDmxOnMo, {56, 22}, "DMX on"},
    {"bedit_val.png", &g_skinEditValue, {15, 15}, "..."},
    {"bedit_val_mo.png", &g_skinEditValueMo, {15, 15}, "..."},
};
// Adding a skin global needs a row here and this count raised.
static_assert(sizeof(kSkinFiles) / sizeof(kSkinFiles[0]) == 43, "one row per skin global");

// Matches by pointer against the current globals, so a null pointer, or one left over from before
// a reload, finds no row.
const SkinFile* FindSkin(const wxBitmap* skin) {
  if (!skin) return nullptr;
  for (const SkinFile& file : kSkinFiles)
    if (*file.global == skin) return &file;
  return nullptr;
}

bool Loaded(const wxBitmap* skin) { return skin && skin->IsOk(); }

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
    // The bitmap is made even when loading fails, so no global is null after this loop. A missing
    // file leaves the bitmap empty, with IsOk false.
    wxImage image;
    if (image.LoadFile(skinFolder + skin.name, wxBITMAP_TYPE_PNG)) *bitmap = wxBitmap(image);
    delete *skin.global;  // only a second call (tests) finds one
    *skin.global = bitmap;
  }

  // The map is only noted here; EarthMap reads it on first use.
  PendingEarthMapFolder() = skinFolder;
}

FIBITMAP* EarthMap() {
  wxString& folder = PendingEarthMapFolder();
  // An empty folder means the map was already tried, never set or freed. The cached map, possibly
  // null, is then returned without touching the disk.
  if (folder.empty()) return g_earthMap;
  wxLogNull noLog;
  if (FreeImagePtr map = LoadImageThroughIO(folder + "earthmap.jpg", 0)) {
    if (g_earthMap) FreeImage_Unload(g_earthMap);
    // release hands ownership of the bitmap to the global.
    g_earthMap = map.release();
  }
  // A failed read keeps any earlier map, and the folder is still cleared, so the read is not
  // retried.
  folder.clear();
  return g_earthMap;
}

int MissingSkinCount() {
  int missing = 0;
  // Before LoadSkinImages every global is null, so all 43 count as missing.
  for (const SkinFile& skin : kSkinFiles)
    if (!*skin.global || !(*skin.global)->IsOk()) ++missing;
  return missing;
}

wxString MissingSkinsText(const wxString& dataFolder) {
  const int missing = MissingSkinCount();
  if (missing == 0) return wxString();
  const int all = static_cast<int>(sizeof(kSkinFiles) / sizeof(kSkinFiles[0]));
  // For example, 3 missing gives "3 of 43 skin images could not be loaded from" followed by the
  // img folder path. Calling EarthMap here reads the map if it is still pending.
  return wxString::Format("%d of %d skin images could not be loaded from\n", missing, all) +
         dataFolder + g_pathSeparator + "img" + g_pathSeparator +
         "\nButtons whose skin is missing are drawn as plain labelled boxes and still work." +
         (EarthMap() ? "" : "\nThe set browser shows no location map.");
}

void FreeSkinImages() {
  for (const SkinFile& skin : kSkinFiles) {
    delete *skin.global;
    *skin.global = nullptr;
  }
  if (g_earthMap) FreeImage_Unload(g_earthMap);
  g_earthMap = nullptr;
  // Clearing the pending folder stops a later EarthMap from reading the map again after a free.
  PendingEarthMapFolder().clear();
}

// Null gives wxNullBitmap, so callers always get a reference.
const wxBitmap& Skin(const wxBitmap* skin) { return skin ? *skin : wxNullBitmap; }

wxSize SkinImageSize(const wxBitmap* bitmap) {
  // Size of the picture actually loaded; a missing one is 0 x 0, unlike in SkinButtonSize.
  if (!bitmap || !bitmap->IsOk()) return wxSize(0, 0);
  return bitmap->GetSize();
}

wxSize SkinButtonSize(const wxBitmap* skin) {
  if (Loaded(skin)) return skin->GetSize();
  const SkinFile* file = FindSkin(skin);
  // A missing skin keeps its table size, such as 36 x 18 for g_skinButCancel. A pointer not in the
  // table, null included, gets 15 x 15.
  return file ? file->size : wxSize(15, 15);
}

wxString SkinFallbackLabel(const wxBitmap* skin) {
  const SkinFile* file = FindSkin(skin);
  // Pointers not in the table get no label.
  return file ? wxString(file->label) : wxString();
}

void DrawSkinOrFallback(wxDC& dc, const wxBitmap* skin, wxPoint at, bool useMask, bool hovered,
                        const wxString& label) {
  if (Loaded(skin)) {
    dc.DrawBitmap(*skin, at, useMask);
    return;
  }
  const wxSize size = SkinButtonSize(skin);
  // A caller's label wins over the table's. A missing g_skinButOk drawn with no label becomes a 36
  // x 18 box reading OK.
  DrawSkinStandIn(dc, wxRect(at, size), label.empty() ? SkinFallbackLabel(skin) : label, hovered);
}

void DrawSkinStandIn(wxDC& dc, const wxRect& rect, const wxString& label, bool hovered) {
  // The input colours are the pair every theme keeps readable; hover swaps them.
  const wxColour& fill = hovered ? g_colourInputFg : g_colourInputBg;
  const wxColour& text = hovered ? g_colourInputBg : g_colourInputFg;
  // The frame uses the input foreground colour whether hovered or not.
  dc.SetPen(wxPen(g_colourInputFg, 1));
  dc.SetBrush(wxBrush(fill));
  dc.DrawRectangle(rect);
  // An empty label, as for cboxoff.png, draws the box alone. Otherwise boxes under 16 pixels high
  // start from 7-point text and others from 8, with 2 pixels kept free on each side.
  if (label.empty()) return;
  // The caller's text keeps its own font and colour. A label longer than the box (Cancel
  // in its 36 x 18) is drawn smaller, inside the frame, rather than cut.
  wxDCFontChanger font(dc, FitFontToRoom(dc, ProgramFont(rect.height < 16 ? 7 : 8), {label},
                                         wxSize(rect.width - 4, rect.height)));
  // Both changers restore the DC's font and text colour when they go out of scope.
  wxDCTextColourChanger colour(dc, text);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const wxSize extent = dc.GetTextExtent(label);
  // Centred with integer halves of the spare room: a 15-wide box with 7-wide text starts the text
  // 4 pixels in.
  dc.DrawText(label, rect.x + (rect.width - extent.x) / 2, rect.y + (rect.height - extent.y) / 2);
}
