#pragma once
#include "imageloader/FreeImageHeader.h"
#include <wx/bitmap.h>
#include <wx/string.h>

class wxDC;

// The skin bitmaps, loaded once by LoadSkinImages and shared by every control.
// After loading none is null; a skin whose file did not load is an empty bitmap.
extern wxBitmap* g_skinPopupButton;
extern wxBitmap* g_skinPopupButtonMo;
extern wxBitmap* g_skinFileButton;
extern wxBitmap* g_skinFileButtonMo;
extern wxBitmap* g_skinCboxOn;
extern wxBitmap* g_skinCboxOff;
extern wxBitmap* g_skinCboxNeg;
extern wxBitmap* g_skinCboxPos;
extern wxBitmap* g_skinAutoLight;
extern wxBitmap* g_skinButOk;
extern wxBitmap* g_skinButOkMo;
extern wxBitmap* g_skinButCancel;
extern wxBitmap* g_skinButCancelMo;
extern wxBitmap* g_skinImportMo;
extern wxBitmap* g_skinApplyMo;
extern wxBitmap* g_skinGeoBg;
extern wxBitmap* g_skinSetButton;
extern wxBitmap* g_skinNo1;
extern wxBitmap* g_skinNo1Mo;
extern wxBitmap* g_skinIconOverlay;
extern wxBitmap* g_skinAutoAreaMo;
extern wxBitmap* g_skinAutoTextureSizeMo;
extern wxBitmap* g_skinGenerateIconMo;
extern wxBitmap* g_skinGenerateObjectMo;
extern wxBitmap* g_skinGenerateMaskMo;
extern wxBitmap* g_skinPlus;
extern wxBitmap* g_skinPlusMo;
extern wxBitmap* g_skinMinus;
extern wxBitmap* g_skinMinusMo;
extern wxBitmap* g_skinCalibrate;
extern wxBitmap* g_skinCalibrateMo;
extern wxBitmap* g_skinMapSphere;
extern wxBitmap* g_skinMapSphereMo;
extern wxBitmap* g_skinMapRectMo;
extern wxBitmap* g_skinMapCyl;
extern wxBitmap* g_skinMapAng;
extern wxBitmap* g_skinMapRect;
extern wxBitmap* g_skinDmxOff;
extern wxBitmap* g_skinDmxOffMo;
extern wxBitmap* g_skinDmxOn;
extern wxBitmap* g_skinDmxOnMo;
extern wxBitmap* g_skinEditValue;
extern wxBitmap* g_skinEditValueMo;

/// The world map for the browser's location view; null until read or when it cannot be.
/// Read it through EarthMap().
extern FIBITMAP* g_earthMap;

/// Loads every skin from "<dataFolder>/img/". Missing files give empty bitmaps, silently.
/// The world map is only read when it is first asked for (EarthMap).
void LoadSkinImages(const wxString& dataFolder);

/// The world map: read from the skin folder of the last LoadSkinImages the first time it is
/// asked for after that call (decoding it cost start-up time, and only the browser's
/// location view shows it). The map there was is kept when earthmap.jpg does not load;
/// null without one.
FIBITMAP* EarthMap();

/// How many skins hold no picture (none loaded yet counts as all).
int MissingSkinCount();

/// The start-up message for skins that did not load from "<dataFolder>/img/": it names
/// the folder. Empty when every skin loaded.
wxString MissingSkinsText(const wxString& dataFolder);

/// A skin to hand to a control: the skin itself, or an empty bitmap while skins are not
/// loaded (a test that loads none must not dereference null).
const wxBitmap& Skin(const wxBitmap* skin);

/// The size of a skin, 0 x 0 for an empty or missing one (wxBitmap::GetSize would
/// assert and answer -1, which a window takes for "default size").
wxSize SkinImageSize(const wxBitmap* bitmap);

/// The size a control gives a skin: its picture's, or, when the picture did not load, the
/// size the shipped picture has (15 x 15 for an unknown skin), so nothing shrinks to 0 x 0.
wxSize SkinButtonSize(const wxBitmap* skin);
/// The short text that stands in for a skin's picture ("OK", "+", ...); empty for none.
wxString SkinFallbackLabel(const wxBitmap* skin);
/// Draws a loaded skin at at; for one that did not load, its plain labelled stand-in at
/// SkinButtonSize (label, when not empty, replaces the skin's own).
void DrawSkinOrFallback(wxDC& dc, const wxBitmap* skin, wxPoint at, bool useMask = true,
                        bool hovered = false, const wxString& label = wxString());
/// The stand-in itself: a framed box in the input colours with the label centred.
void DrawSkinStandIn(wxDC& dc, const wxRect& rect, const wxString& label, bool hovered);

/// Deletes every skin (the globals become null again) and the world map. The program
/// keeps its skins for its whole run; tests use this to start from nothing.
void FreeSkinImages();
