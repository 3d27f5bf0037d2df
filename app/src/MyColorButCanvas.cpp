/*
 * Shows one colour swatch for each interface colour, with labels and a theme drop-down, so the
 * configuration dialog can edit the colours. SwatchColour maps a swatch index to the global colour
 * it stands for, and the constructor, the drop-down handler and the dialog all go through it, so
 * the swatch order, the kThemes columns and that table must agree. Choosing "Current" reloads the
 * swatches from the globals, and choosing a theme fills them from kThemes. Nothing in this file
 * writes a global: the owner copies the swatches back. Painting only clears the background,
 * because every visible part is a child window.
 */
#include <wx/wx.h>

#include "app/MyColorButCanvas.h"

#include <algorithm>

#include <wx/dcmemory.h>

#include "settings/Settings.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/ProgramFont.h"

namespace {
// One theme colour as three 8-bit channels; ThemeColour adds full opacity.
struct Rgb {
  unsigned char r, g, b;
};

// Columns in swatch order 337..347.
const Rgb kThemes[MyColorButCanvas::kThemeCount][MyColorButCanvas::kSwatchCount] = {
    // "Ordevo new": the start-up colours
    {{180, 180, 180}, {62, 62, 62}, {230, 230, 230}, {79, 79, 79}, {240, 170, 30},
     {200, 200, 200}, {72, 72, 72}, {200, 200, 200}, {90, 90, 90}, {23, 23, 23}, {30, 30, 30}},
    // "Ordevo old"
    {{180, 180, 180}, {0, 0, 0}, {200, 200, 200}, {29, 29, 29}, {240, 170, 30},
     {200, 200, 200}, {15, 15, 15}, {200, 200, 200}, {40, 40, 40}, {23, 23, 23}, {30, 30, 30}},
    // "Ordevo bright"
    {{0, 0, 0}, {168, 168, 168}, {0, 0, 0}, {192, 192, 192}, {104, 121, 166},
     {72, 72, 72}, {177, 177, 177}, {72, 72, 72}, {218, 218, 218}, {130, 130, 130},
     {158, 158, 158}},
};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(MyColorButCanvas, wxScrolledWindow);

// The drop-down is matched by its fixed id; all mouse events are passed on unhandled.
wxBEGIN_EVENT_TABLE(MyColorButCanvas, wxScrolledWindow)
  EVT_PAINT(MyColorButCanvas::OnPaint)
  EVT_COMBOBOX(MyColorButCanvas::kThemePopupId, MyColorButCanvas::OnThemeSelect)
  EVT_MOUSE_EVENTS(MyColorButCanvas::OnMouse)
wxEND_EVENT_TABLE()

wxColour& MyColorButCanvas::SwatchColour(int index) {
  // The index is the swatch order used everywhere else: 0 and 1 are the window text and
  // background, and 10 is the image background. The pointers alias the globals, so a write through
  // the returned reference recolours the whole program. The index is not checked and must be 0 to
  // kSwatchCount - 1.
  static wxColour* const kColours[kSwatchCount] = {
      &g_colourWindowFg,   &g_colourWindowBg,   &g_colourInputFg,   &g_colourInputBg,
      &g_colourInputSel,   &g_colourElement1Fg, &g_colourElement1Bg, &g_colourElement2Fg,
      &g_colourElement2Bg, &g_colourTitleBar,   &g_colourImageBg};
  return *kColours[index];
}

// theme is 0-based here, one less than the drop-down entry that names it; alpha is always 255.
wxColour MyColorButCanvas::ThemeColour(int theme, int index) {
  const Rgb& c = kThemes[theme][index];
  return wxColour(c.r, c.g, c.b, 255);
}

// Three rows, 17 pixels apart (y 20, 37 and 54). A pair of swatches sits 15 pixels apart, so the
// left and right swatches touch.
MyColorButCanvas::MyColorButCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size, long style)
    : wxScrolledWindow(parent, id, pos, size, style, "test canvas") {
  m_labelHeading = AddLabel("Interface Color:", wxPoint(0, 0));
  m_labelWindow = AddLabel("Window", wxPoint(30, 20));
  // The index picks the global, the slot in m_swatches and the window id kFirstSwatchId + index.
  AddSwatch(0, wxPoint(90, 20));
  AddSwatch(1, wxPoint(105, 20));
  m_labelInput = AddLabel("Input", wxPoint(145, 20));
  AddSwatch(2, wxPoint(205, 20));
  AddSwatch(3, wxPoint(220, 20));
  m_labelSelect = AddLabel("Select", wxPoint(260, 20));
  AddSwatch(4, wxPoint(320, 20));
  m_labelElement1 = AddLabel("Element1", wxPoint(30, 37));
  AddSwatch(5, wxPoint(90, 37));
  AddSwatch(6, wxPoint(105, 37));
  m_labelElement2 = AddLabel("Element2", wxPoint(145, 37));
  AddSwatch(7, wxPoint(205, 37));
  AddSwatch(8, wxPoint(220, 37));
  m_labelTitleBar = AddLabel("Title Bar", wxPoint(260, 37));
  AddSwatch(9, wxPoint(320, 37));
  m_labelImageBg = AddLabel("Image BG", wxPoint(30, 54));
  AddSwatch(10, wxPoint(90, 54));

  // Entry 0 stands for the globals as they are now, and entries 1 to 3 are kThemes rows 0 to 2 in
  // this order, which OnThemeSelect relies on.
  const wxString themes[] = {"Current", "Ordevo new", "Ordevo old", "Ordevo bright"};
  wxBitmap blank(15, 15, 32);
  m_themePopup = new MyPopup(this, kThemePopupId, blank, 0, 8, 4, themes, wxPoint(190, 54),
                             wxSize(100, 15), wxBORDER_NONE, wxDefaultValidator, wxEmptyString);
  m_themePopup->SetFont(ProgramFont(7));
  m_themePopup->SetForegroundColour(g_colourInputFg);
  m_themePopup->SetBackgroundColour(g_colourInputBg);
  m_themePopup->SetFgColour(g_colourInputFg);
  m_themePopup->SetBgColour(g_colourInputBg);
  m_themePopup->SetSelColour(g_colourInputSel);
  // Starts on "Current", which matches the swatches because AddSwatch filled them from the
  // globals.
  m_themePopup->SetSelection(0);
  m_themePopup->SetLabel(wxEmptyString);
  // Labels and native fields take their colours when made, so part of what is open keeps
  // the old theme until the program starts again.
  // Two lines: one does not fit beside the theme field. Right of the swatch column, so it
  // covers no swatch; drawn smaller if the rest of the row cannot hold it.
  constexpr int kNoteX = 340;
  // The note gets the client width less kNoteX: a canvas 400 pixels wide, as the configuration
  // dialog makes it, leaves 60 pixels.
  const wxString note = "Applied whole\nat next start";
  m_themeNote = new ProgramLabel(
      this, note, wxPoint(kNoteX, 47),
      FitFontToRoom(*this, ProgramFont(6), {note}, wxSize(GetClientSize().x - kNoteX, 0)),
      g_colourWindowFg, g_colourWindowBg);
  // Where a row has two swatches, the left is its text colour and the right its
  // background. The themes are of the interface colours.
  LabelFields(this, {{m_swatches[0], m_labelWindow, " Text Color"},
                     {m_swatches[1], m_labelWindow, " Background Color"},
                     {m_swatches[2], m_labelInput, " Text Color"},
                     {m_swatches[3], m_labelInput, " Background Color"},
                     {m_swatches[4], m_labelSelect, " Color"},
                     {m_swatches[5], m_labelElement1, " Text Color"},
                     {m_swatches[6], m_labelElement1, " Background Color"},
                     {m_swatches[7], m_labelElement2, " Text Color"},
                     {m_swatches[8], m_labelElement2, " Background Color"},
                     {m_swatches[9], m_labelTitleBar, " Color"},
                     {m_swatches[10], m_labelImageBg, " Color"},
                     {m_themePopup, m_labelHeading}});
}

MyColorButCanvas::~MyColorButCanvas() = default;

// Every label uses the same 8-point font and window colours, and this window is its parent.
ProgramLabel* MyColorButCanvas::AddLabel(const wxString& text, wxPoint pos) {
  return new ProgramLabel(this, text, pos, ProgramFont(8), g_colourWindowFg, g_colourWindowBg);
}

// A colour that is not yet valid shows as black instead of reading its channels.
void MyColorButCanvas::AddSwatch(int index, wxPoint pos) {
  const wxColour& colour = SwatchColour(index);
  const bool ok = colour.IsOk();
  auto* swatch = new MyColorButton(this, kFirstSwatchId + index, ok ? colour.Red() : 0,
                                   ok ? colour.Green() : 0, ok ? colour.Blue() : 0, 0, pos,
                                   wxSize(15, 15), wxBORDER_NONE, wxDefaultValidator,
                                   wxEmptyString);
  swatch->SetBackgroundColour(g_colourWindowBg);
  m_swatches[index] = swatch;
}

// Only the background: the labels, swatches and drop-down are child windows that paint themselves.
void MyColorButCanvas::Render(wxDC& dc) {
  dc.SetBackground(wxBrush(g_colourWindowBg, wxBRUSHSTYLE_SOLID));
  dc.Clear();
}

// The buffer covers the larger of the virtual and client size in each dimension: a 400×50 virtual
// size in a 400×70 client gives 400×70, so no strip is left unpainted.
void MyColorButCanvas::OnPaint(wxPaintEvent&) {
  wxSize size = GetVirtualSize();
  const wxSize client = GetClientSize();
  size.x = std::max(size.x, client.x);
  size.y = std::max(size.y, client.y);
  wxPaintDC dc(this);
  // The paint DC already exists, as wx requires for every paint event, before a zero-sized window
  // returns without making an invalid bitmap.
  if (size.x <= 0 || size.y <= 0) return;
  wxBitmap buffer(size.x, size.y);
  wxMemoryDC memory(buffer);
  Render(memory);
  dc.Blit(0, 0, size.x, size.y, &memory, 0, 0);
}

// Only the swatches change. The globals change when the dialog's OK copies the swatches back.
void MyColorButCanvas::OnThemeSelect(wxCommandEvent&) {
  const int selection = m_themePopup->m_selection;
  if (selection == 0) {
    for (int i = 0; i < kSwatchCount; ++i) m_swatches[i]->SetColour(SwatchColour(i));
  } else if (selection >= 1 && selection <= kThemeCount) {
    for (int i = 0; i < kSwatchCount; ++i)
      m_swatches[i]->SetColour(ThemeColour(selection - 1, i));
  } else {
    // Any other selection, such as none at all, leaves the swatches as they are and skips the
    // refresh.
    return;
  }
  Refresh(true);
}

// Skipped so the default handling and the child controls still get every mouse event.
void MyColorButCanvas::OnMouse(wxMouseEvent& event) { event.Skip(); }
