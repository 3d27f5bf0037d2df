/*
 * Shows the loaded photo at a zoom inside a scrolling window, with a four-corner outline and the
 * checker's patch grid drawn over it. Corners are kept in photo pixels and drawn at zoom times
 * that. Dragging one moves it, and releasing the button resamples the patches into m_patchColors
 * and sends EVT_CALIBVIEW_CHANGED. After m_photo, m_zoom or m_gamma changes, RebuildBitmap has to
 * run before a paint shows the new state.
 */
#include <wx/wx.h>
#include "calibration/MyCalibview.h"

#include <cmath>
#include <wx/dcbuffer.h>

wxDEFINE_EVENT(EVT_CALIBVIEW_CHANGED, wxCommandEvent);

namespace {
constexpr double kWheelStep = 0.1;
constexpr double kWheelMin = 0.1;
constexpr double kWheelMax = 1.0;
constexpr int kCornerReach = 10;  // pixels either side of a corner that grab it

// NaN, infinities and magnitudes of 1e9 or more give 0, so the int cast cannot overflow. Other
// values truncate toward zero: 2.7 gives 2 and -2.7 gives -2.
int Truncate(double value) {
  if (!(std::fabs(value) < 1e9)) return 0;
  return static_cast<int>(value);
}
}  // namespace

wxBEGIN_EVENT_TABLE(MyCalibview, wxScrolledWindow)
  EVT_MOUSE_EVENTS(MyCalibview::OnMouse)
  EVT_PAINT(MyCalibview::OnPaint)
wxEND_EVENT_TABLE()

MyCalibview::MyCalibview(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxScrolledWindow(parent, id, pos, size, style, "test canvas") {
  SetScrollRate(10, 10);
  SetVirtualSize(size);
  // Every pixel is painted; an erase first would flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  wxImage blank(10, 10);  // black until a photo arrives
  m_bitmap = wxBitmap(blank);
}

MyCalibview::~MyCalibview() = default;

void MyCalibview::RebuildBitmap() {
  if (!m_photo) return;
  if (m_gamma == 0) m_gamma = 1.0;
  const wxImage image = MakeCalibviewImage(m_photo.get(), m_zoom, m_gamma);
  if (!image.IsOk()) return;
  m_bitmap = wxBitmap(image);
  SetVirtualSize(image.GetWidth(), image.GetHeight());
}

void MyCalibview::SamplePatches() {
  if (!m_photo) return;
  if (m_gamma == 0) m_gamma = 1.0;
  m_patchMax = SampleCheckerPatches(m_photo.get(), m_corners, m_gamma, m_patchColors);
}

void MyCalibview::OnMouse(wxMouseEvent& event) {
  const int rotation = event.GetWheelRotation();
  if (event.GetEventType() == wxEVT_MOUSEWHEEL && rotation != 0) {
    // The wheel clamps zoom to 0.1..1.0 in steps of 0.1: 0.15 turned down gives 0.1, and a fitted
    // zoom of 1.5 turned up gives 1.0.
    if (rotation < 0) {
      m_zoom -= kWheelStep;
      if (m_zoom < kWheelMin) m_zoom = kWheelMin;
    } else {
      m_zoom += kWheelStep;
      if (m_zoom > kWheelMax) m_zoom = kWheelMax;
    }
    RebuildBitmap();
    Refresh();
  }

  if (event.LeftIsDown()) {
    const wxPoint mouse = CalcUnscrolledPosition(event.GetPosition());
    const double mx = mouse.x, my = mouse.y;
    // m_heldCorner holds the corner index plus one, or -1 for none. The search does not stop at a
    // hit, so where reaches overlap, the highest-index corner is taken.
    if (m_heldCorner == -1) {
      for (int i = 0; i < 4; ++i) {
        const double cx = m_zoom * m_corners[i].x, cy = m_zoom * m_corners[i].y;
        if (cx - kCornerReach < mx && mx < cx + kCornerReach && cy - kCornerReach < my &&
            my < cy + kCornerReach) {
          m_heldCorner = i + 1;
          m_lastMouse = mouse;
        }
      }
    }
    if (m_heldCorner != -1) {
      wxPoint& corner = m_corners[m_heldCorner - 1];
      // The mouse's move in screen pixels is divided by zoom to move the corner in photo pixels.
      // At zoom 0.5 a 3-pixel move shifts it by 6; at 0.3, a 1-pixel move gives 3.33, truncated to
      // 3.
      corner.x = Truncate((mx - m_lastMouse.x) / m_zoom + corner.x);
      corner.y = Truncate((my - m_lastMouse.y) / m_zoom + corner.y);
      m_lastMouse = mouse;
      Refresh();
    }
  }

  // Every left release resamples and notifies, even one that moved no corner.
  if (event.LeftUp()) {
    m_heldCorner = -1;
    SamplePatches();
    wxCommandEvent changed(EVT_CALIBVIEW_CHANGED, GetId());
    changed.SetEventObject(this);
    ProcessWindowEvent(changed);
  }
}

void MyCalibview::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  DoPrepareDC(dc);
  const wxSize client = GetClientSize();
  if (client.x <= 0 || client.y <= 0) return;
  // A buffer of the visible part only: a photo at full size would need one as large as
  // the photo on every paint.
  wxBitmap buffer(client);
  wxMemoryDC memory(buffer);
  memory.SetBackground(*wxBLACK_BRUSH);
  memory.Clear();
  const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
  // Render draws in scrolled coordinates. Shifting the memory origin by the scroll offset puts the
  // visible part at the buffer's top left, and blitting at that offset places it where the
  // prepared paint DC expects.
  memory.SetDeviceOrigin(-origin.x, -origin.y);
  Render(memory);
  memory.SetDeviceOrigin(0, 0);
  dc.Blit(origin.x, origin.y, client.x, client.y, &memory, 0, 0);
}

void MyCalibview::Render(wxDC& dc) {
  dc.DrawBitmap(m_bitmap, 0, 0, false);
  const wxSize size = dc.GetSize();
  const int bw = m_bitmap.GetWidth(), bh = m_bitmap.GetHeight();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxBLACK_BRUSH);
  dc.DrawRectangle(bw, 0, size.x, size.y);
  dc.DrawRectangle(0, bh, size.x, size.y);

  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(wxPen(*wxWHITE, 2, wxPENSTYLE_SOLID));
  const auto scaled = [this](const wxRealPoint& p) {
    return wxPoint(Truncate(p.x * m_zoom), Truncate(p.y * m_zoom));
  };
  for (int i = 0; i < 4; ++i) {
    const wxPoint& a = m_corners[i];
    const wxPoint& b = m_corners[(i + 1) % 4];
    dc.DrawLine(scaled(wxRealPoint(a.x, a.y)), scaled(wxRealPoint(b.x, b.y)));
  }
  for (int i = 0; i < kCheckerRows; ++i) {
    for (int j = 0; j < kCheckerColumns; ++j) {
      const PatchBox box = CheckerPatchBox(i, j);
      const wxPoint lt = scaled(OutlinePoint(m_corners, box.left, box.top));
      const wxPoint rt = scaled(OutlinePoint(m_corners, box.right, box.top));
      const wxPoint rb = scaled(OutlinePoint(m_corners, box.right, box.bottom));
      const wxPoint lb = scaled(OutlinePoint(m_corners, box.left, box.bottom));
      dc.DrawLine(lt, rt);
      dc.DrawLine(rt, rb);
      dc.DrawLine(lb, rb);
      dc.DrawLine(lb, lt);
    }
  }
}
