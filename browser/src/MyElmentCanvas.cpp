/*
 * Draws a horizontally scrolled strip of tabs, one per element, whose attributes sit in six
 * parallel vectors that AddElement appends to and ClearElements empties. Element i is drawn at x =
 * kPitch * i. m_hover holds the index under the pointer or the keys, or -1 for none. The mouse and
 * key handlers move it and redraw. A click, Space or Return on an element sends a wxEVT_BUTTON
 * command event carrying the window's id. Each paint resizes the virtual area, renders through
 * PaintScrolledView and passes the hovered element's description to DescribeSelectedRow.
 */
#include "browser/MyElmentCanvas.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <utility>

#include "widgets/AccessibleRoles.h"
#include "widgets/FocusRing.h"
#include "widgets/ListFocus.h"
#include "widgets/ScrolledPaint.h"
#include "widgets/SkinImages.h"
#include "widgets/ProgramFont.h"

namespace {

// Tabs are 25 wide on a pitch of 28, leaving a 3-pixel gap. OnMouse maps x / kPitch to an index,
// so a gap counts as the tab on its left: x = 26 gives index 0.
constexpr int kPitch = 28;
constexpr int kCellWidth = 25;
constexpr int kCellHeight = 35;

// Each role has a base colour and a lighter one used while its tab is hovered.
const wxColour kPreviewColour(103, 118, 130), kPreviewHover(114, 133, 148);
const wxColour kGeoColour(89, 137, 85), kGeoHover(97, 161, 92);
const wxColour kBackground(154, 114, 74), kBackgroundHover(177, 127, 78);
const wxColour kEnvironment(100, 126, 106), kEnvironmentHover(110, 142, 118);
const wxColour kReflection(105, 103, 130), kReflectionHover(116, 114, 148);

// Positions from halves of the width are worked out in reals and truncated.
int Trunc(double value) { return static_cast<int>(value); }

// Pen and brush share the colour, so every shape is drawn without a contrasting outline.
void Fill(wxDC& dc, const wxColour& colour) {
  dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
}

void DrawSkin(wxDC& dc, const wxBitmap* skin, int x, int y) {
  if (skin && skin->IsOk()) dc.DrawBitmap(*skin, x, y, false);
}

// The dark header band is always drawn at the strip's top (y 0), whatever y is. The plain
// rectangle over its lower half squares off the rounded rectangle's bottom corners. The icon goes
// wherever the caller puts it, and the label is drawn at x + 2, y.
void DrawHeaderAndLabel(wxDC& dc, int x, int y, int w, const wxBitmap* icon, wxPoint iconAt,
                        const wxString& label, int hovered) {
  Fill(dc, wxColour(10, 10, 10));
  dc.DrawRoundedRectangle(x, 0, w, 10, 3);
  dc.DrawRectangle(x, 5, w, 5);
  DrawSkin(dc, icon, iconAt.x, iconAt.y);
  dc.SetFont(ProgramFont(6));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(hovered ? wxColour(255, 255, 255) : wxColour(200, 200, 200));
  dc.DrawText(label, x + 2, y);
}

void Whole(wxDC& dc, int x, int y, int w, int h, const wxColour& colour) {
  Fill(dc, colour);
  dc.DrawRoundedRectangle(x, y, w, h, 3);
}

// For w = 25: half is 12.5. The rounded part spans x..x+13 (width 13), and the rectangle from x+4
// with width 9 squares its right corners where it meets the right half.
void LeftHalf(wxDC& dc, int x, int y, int w, int h, const wxColour& colour) {
  const double half = w / 2.0;
  Fill(dc, colour);
  dc.DrawRoundedRectangle(x, y, Trunc(half + 1), h, 3);
  dc.DrawRectangle(x + 4, y, Trunc(half - 3), h);
}

// For w = 25: both shapes start at x+13. The rounded part is 12 wide, and the 4-wide rectangle
// squares its left corners against the left half.
void RightHalf(wxDC& dc, int x, int y, int w, int h, const wxColour& colour) {
  const double half = w / 2.0;
  Fill(dc, colour);
  dc.DrawRoundedRectangle(Trunc(x + half + 1), y, Trunc(half), h, 3);
  dc.DrawRectangle(Trunc(x + half + 1), y, Trunc(half - 8), h);
}

// Packs the three flags into a 3-bit number, background 4, environment 2, reflection 1. For
// example b=1, e=0, r=1 gives 5: background on the left half, reflection on the right. With all
// flags 0 (roles 0), nothing is drawn.
void ImageBody(wxDC& dc, int x, int y, int w, int h, int b, int e, int r, int hovered) {
  const wxColour& bg = hovered ? kBackgroundHover : kBackground;
  const wxColour& env = hovered ? kEnvironmentHover : kEnvironment;
  const wxColour& ref = hovered ? kReflectionHover : kReflection;
  // Only flags of 0 or 1 describe roles; anything else draws no body.
  auto flag = [](int f) { return f == 0 || f == 1; };
  if (!flag(b) || !flag(e) || !flag(r)) return;
  const int roles = b * 4 + e * 2 + r;
  switch (roles) {
    case 4: Whole(dc, x, y, w, h, bg); break;
    case 5: LeftHalf(dc, x, y, w, h, bg); RightHalf(dc, x, y, w, h, ref); break;
    case 6: LeftHalf(dc, x, y, w, h, bg); RightHalf(dc, x, y, w, h, env); break;
    case 7: {
      const double half = w / 2.0;
      Fill(dc, bg);
      dc.DrawRoundedRectangle(x, y, Trunc(half + 1), h, 3);
      Fill(dc, kReflection);  // the reflection band stays unlit under the pointer
      dc.DrawRoundedRectangle(Trunc(x + half), y, Trunc(half), h, 3);
      Fill(dc, env);
      // For w = 25: the environment band starts at x+9 and is 8 wide, drawn last so it lies in the
      // middle over both halves.
      dc.DrawRectangle(Trunc(x + 0.33 * w + 1), y, Trunc(0.33 * w), h);
      break;
    }
    case 2: Whole(dc, x, y, w, h, env); break;
    case 3: LeftHalf(dc, x, y, w, h, env); RightHalf(dc, x, y, w, h, ref); break;
    case 1: Whole(dc, x, y, w, h, ref); break;
    default: break;
  }
}

// Map 1 and anything below it share the sphere icon. Values above 4 get no icon, and DrawSkin then
// draws nothing.
const wxBitmap* MapIcon(int map) {
  if (map <= 1) return g_skinMapSphere;
  if (map == 2) return g_skinMapCyl;
  if (map == 3) return g_skinMapAng;
  if (map == 4) return g_skinMapRect;
  return nullptr;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(MyElmentCanvas, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(MyElmentCanvas, wxScrolledWindow)
  EVT_PAINT(MyElmentCanvas::OnPaint)
  EVT_MOUSE_EVENTS(MyElmentCanvas::OnMouse)
wxEND_EVENT_TABLE()

MyElmentCanvas::MyElmentCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxScrolledWindow(parent, id, pos, size, style, "test canvas") {
  // Scroll units are 10 pixels. ShowElement converts pixel edges with this rate, and the mouse
  // wheel steps 10 units (100 pixels).
  SetScrollRate(10, 10);
  // Starting size only: OnPaint replaces it with one based on the element count.
  SetVirtualSize(GetSize().x, GetSize().y - 2);
  SetCanFocus(false);  // until it has elements
  // Return shows the element under the keys, as Space does, not the dialog's OK.
  SetWindowStyleFlag(GetWindowStyleFlag() | wxWANTS_CHARS);
  Bind(wxEVT_KEY_DOWN, &MyElmentCanvas::OnKey, this);
  RepaintWithTheFocus(this);
}

MyElmentCanvas::~MyElmentCanvas() { ClearElements(); }

// Appends one entry to every vector, so an index means the same element in all six. Focus is
// enabled only once the native window exists.
void MyElmentCanvas::AddElement(int kind, int map, int background, int environment,
                                int reflection, int imageIndex) {
  m_kinds.push_back(kind);
  m_maps.push_back(map);
  m_backgroundFlags.push_back(background);
  m_environmentFlags.push_back(environment);
  m_reflectionFlags.push_back(reflection);
  m_imageIndices.push_back(imageIndex);
  if (GetHandle()) SetCanFocus(true);
}

void MyElmentCanvas::ClearElements() {
  m_kinds.clear();
  m_maps.clear();
  m_backgroundFlags.clear();
  m_environmentFlags.clear();
  m_reflectionFlags.clear();
  m_imageIndices.clear();
  // A strip without elements offers the keyboard nothing.
  if (GetHandle() && !IsBeingDeleted()) SetCanFocus(false);
}

// Indices outside the vectors, including -1, give an empty string, as does an unknown kind. For
// example imageIndex 2 with background and reflection set to 1 gives "Image 3: Background,
// Reflection". Flags other than 1 are left out.
wxString MyElmentCanvas::DescribeElement(int index) const {
  if (index < 0 || index >= static_cast<int>(m_kinds.size())) return wxString();
  switch (m_kinds[index]) {
    case kPreview: return "Preview";
    case kLocation: return "Location";
    case kImage: break;
    default: return wxString();
  }
  wxString text = wxString::Format("Image %d", m_imageIndices[index] + 1);
  const char* separator = ": ";
  const std::pair<int, const char*> roles[] = {{m_backgroundFlags[index], "Background"},
                                               {m_environmentFlags[index], "Environment"},
                                               {m_reflectionFlags[index], "Reflection"}};
  for (const auto& role : roles) {
    if (role.first != 1) continue;
    text << separator << role.second;
    separator = ", ";
  }
  return text;
}

// Takes the same parameters as the other tab painters. The role flags and map are ignored here.
void MyElmentCanvas::DrawPreviewTab(wxDC& dc, int x, int y, int w, int h, int, int, int, int,
                                    int hovered) {
  Whole(dc, x, y, w, h, hovered ? kPreviewHover : kPreviewColour);
  DrawHeaderAndLabel(dc, x, y, w, g_skinMapSphere, wxPoint(Trunc(x + w / 2.0 - 8), y + 12), "PRV",
                     hovered);
}

void MyElmentCanvas::DrawGeoTab(wxDC& dc, int x, int y, int w, int h, int, int, int, int,
                                int hovered) {
  Whole(dc, x, y, w, h, hovered ? kGeoHover : kGeoColour);
  DrawHeaderAndLabel(dc, x, y, w, g_skinGeoBg, wxPoint(Trunc(x + w / 2.0 - 12), y + 15), "GEO",
                     hovered);
}

// The label lists set roles with trailing spaces, e.g. "B R " for background and reflection.
void MyElmentCanvas::DrawImageTab(wxDC& dc, int x, int y, int w, int h, int background,
                                  int environment, int reflection, int map, int hovered) {
  ImageBody(dc, x, y, w, h, background, environment, reflection, hovered);
  wxString label;
  if (background == 1) label += "B ";
  if (environment == 1) label += "E ";
  if (reflection == 1) label += "R ";
  DrawHeaderAndLabel(dc, x, y, w, MapIcon(map), wxPoint(Trunc(x + w / 2.0 - 8), y + 12), label,
                     hovered);
}

// Draws every tab at content coordinates along the strip's top, then the focus ring when
// ShowsFocusRing allows it.
void MyElmentCanvas::Render(wxDC& dc) {
  for (size_t i = 0; i < m_kinds.size(); ++i) {
    const int x = kPitch * static_cast<int>(i);
    const int hovered = static_cast<int>(i) == m_hover ? 1 : 0;
    const int b = m_backgroundFlags[i], e = m_environmentFlags[i], r = m_reflectionFlags[i];
    switch (m_kinds[i]) {
      case kPreview: DrawPreviewTab(dc, x, 0, kCellWidth, kCellHeight, b, e, r, m_maps[i], hovered); break;
      case kLocation: DrawGeoTab(dc, x, 0, kCellWidth, kCellHeight, b, e, r, m_maps[i], hovered); break;
      case kImage: DrawImageTab(dc, x, 0, kCellWidth, kCellHeight, b, e, r, m_maps[i], hovered); break;
      default: break;
    }
  }
  if (ShowsFocusRing(*this)) {
    // Around the element the keys are on, or the whole strip while they are on none. An
    // element's top, and the first one's left side, run along the strip's edge.
    if (m_hover >= 0 && m_hover < static_cast<int>(m_kinds.size()))
      DrawFocusRing(dc, wxRect(kPitch * m_hover, 0, kCellWidth, kCellHeight),
                    CellEdgeColour(m_hover), {GetBackgroundColour(), ColourAround(*this)});
    else
      DrawFocusRing(dc, wxRect(CalcUnscrolledPosition(wxPoint(0, 0)), GetClientSize()),
                    GetBackgroundColour(), ColourAround(*this));
  }
}

// The caller must pass a valid index. Image tabs take the hover colour of their leftmost band,
// background before environment before reflection, matching ImageBody's layout.
wxColour MyElmentCanvas::CellEdgeColour(int index) const {
  // Where the ring's sides run: the tab's body, lit as the element is under the keys.
  switch (m_kinds[index]) {
    case kPreview: return kPreviewHover;
    case kLocation: return kGeoHover;
    default: break;
  }
  const int b = m_backgroundFlags[index], e = m_environmentFlags[index],
            r = m_reflectionFlags[index];
  const auto flag = [](int f) { return f == 0 || f == 1; };
  if (!flag(b) || !flag(e) || !flag(r)) return GetBackgroundColour();
  if (b == 1) return kBackgroundHover;
  if (e == 1) return kEnvironmentHover;
  if (r == 1) return kReflectionHover;
  return GetBackgroundColour();
}

// Every mouse event recomputes m_hover from the pointer, and a wheel turn first scrolls. Only a
// change of hover triggers a redraw.
void MyElmentCanvas::OnMouse(wxMouseEvent& event) {
  const int before = m_hover;
  if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    // A negative rotation scrolls right by 10 units. Scrolling left stops at 0.
    Scroll(event.GetWheelRotation() < 0 ? x + 10 : std::max(0, x - 10), y);
  }
  const wxPoint pos = CalcUnscrolledPosition(event.GetPosition());
  // Converts to content coordinates so a scrolled strip still maps to the right element. Positions
  // past the last tab fall to -1.
  m_hover = pos.x >= 0 ? pos.x / kPitch : -1;
  if (m_hover >= static_cast<int>(m_kinds.size())) m_hover = -1;
  if (event.Leaving()) m_hover = -1;
  // GTK reports the second of two quick presses as a double click: a press all the same.
  if ((event.LeftDown() || event.LeftDClick()) && m_hover != -1) {
    // The chosen event's handler may destroy this window. The weak reference lets the method
    // return before touching members.
    wxWeakRef<wxWindow> self(this);
    SendChosen();
    if (!self) return;
  }
  if (m_hover != before) Refresh(true);
}

// Processed synchronously through the window's own handler chain. As a command event it propagates
// on to the parents.
void MyElmentCanvas::SendChosen() {
  wxCommandEvent chosen(wxEVT_BUTTON, GetId());
  chosen.SetEventObject(this);
  GetEventHandler()->ProcessEvent(chosen);
}

// Modified keys, and any key on an empty strip, are skipped so other handlers get them.
void MyElmentCanvas::OnKey(wxKeyEvent& event) {
  const int count = static_cast<int>(m_kinds.size());
  if (event.HasAnyModifiers() || count == 0) {
    event.Skip();
    return;
  }
  const bool on = m_hover >= 0 && m_hover < count;
  int next = m_hover;
  switch (event.GetKeyCode()) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT: case WXK_UP: case WXK_NUMPAD_UP:
      // With no element under the keys, Left or Up starts at the last tab. From the first tab it
      // stays at 0.
      next = on ? std::max(0, m_hover - 1) : count - 1;
      break;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: case WXK_DOWN: case WXK_NUMPAD_DOWN:
      next = on ? std::min(count - 1, m_hover + 1) : 0;
      break;
    case WXK_HOME: case WXK_NUMPAD_HOME: next = 0; break;
    case WXK_END: case WXK_NUMPAD_END: next = count - 1; break;
    case WXK_SPACE: case WXK_RETURN: case WXK_NUMPAD_ENTER:
      Refresh(false);  // the ring shows from the first key on
      if (on) SendChosen();
      return;
    default:
      event.Skip();
      return;
  }
  if (next != m_hover) {
    m_hover = next;
    ShowElement(next);
  }
  Refresh(false);
}

// Scrolls only as far as needed to bring the tab fully into view. For example rate 10, view start
// 0, width 100, index 5: left 140, right 165 > 100, so it scrolls to (65 + 9) / 10 = 7 units,
// showing 70..170.
void MyElmentCanvas::ShowElement(int index) {
  int unitX = 0;
  int unitY = 0;
  GetScrollPixelsPerUnit(&unitX, &unitY);
  if (unitX <= 0) return;
  int x = 0;
  int y = 0;
  GetViewStart(&x, &y);
  const int left = kPitch * index, right = left + kCellWidth;
  const int width = GetClientSize().x;
  if (left < x * unitX)
    Scroll(left / unitX, y);
  else if (right > x * unitX + width)
    Scroll((right - width + unitX - 1) / unitX, y);
}

void MyElmentCanvas::OnPaint(wxPaintEvent&) {
  // Virtual width follows the element count: four elements give 120 x 38. It is set only when it
  // differs.
  const wxSize wanted(30 * static_cast<int>(m_kinds.size()), 38);
  if (m_virtualSize != wanted) SetVirtualSize(wanted);
  wxPaintDC dc(this);
  // Render draws into the memory DC that PaintScrolledView hands it.
  PaintScrolledView(*this, dc, [this](wxDC& memory) { Render(memory); }, GetBackgroundColour());
  // The owner refills the strip and the pointer moves over it: what is read follows here.
  DescribeSelectedRow(this, DescribeElement(m_hover));
}
