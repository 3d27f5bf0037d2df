/*
 * A window that shows the latest camera bitmap stretched to fill it, with the pick square and a
 * corner handle drawn on top. The centre of the pick is kept as fractions of the size, and its
 * half size in pixels. Pressing or dragging with the left button either resizes the square by its
 * handle or moves its centre. The view then repaints and sends a wxEVT_BUTTON with its own id to
 * the parent's handler.
 */
#include "whitepoint/MyCamview.h"

#include <algorithm>

#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(MyCamview, wxWindow)
  EVT_MOUSE_EVENTS(MyCamview::OnMouse)
  EVT_PAINT(MyCamview::OnPaint)
wxEND_EVENT_TABLE()

MyCamview::MyCamview(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name),
      m_capture(NewCameraCapture()),
      m_bitmap(10, 10, 24) {
  // The frame covers the whole view; clearing first would only flicker under live view.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

MyCamview::~MyCamview() {
  // Closes the camera before the window goes.
  m_capture.reset();
}

void MyCamview::OnMouse(wxMouseEvent& event) {
  // Skip first, so other handlers still see every mouse event.
  event.Skip();
  // LeftIsDown holds both for the press and for motion while dragging.
  if (!event.LeftIsDown()) return;
  const wxSize client = GetClientSize();
  if (client.x <= 0 || client.y <= 0) return;
  const float mx = static_cast<float>(event.GetX());
  const float my = static_cast<float>(event.GetY());
  const float cw = static_cast<float>(client.x);
  const float ch = static_cast<float>(client.y);

  // The handle is the square's lower-right corner, hit within 10 px. With client width 400, pickX
  // 0.5 and half size 10, cornerX is 210 and a press hits when 200 < mx < 220.
  const float cornerX = cw * m_pickX + m_pickHalfSize;
  const float cornerY = ch * m_pickY + m_pickHalfSize;
  if (cornerX - 10 < mx && mx < cornerX + 10 && cornerY - 10 < my && my < cornerY + 10) {
    // Dragging the handle towards the centre must not turn the square inside out.
    m_pickHalfSize = std::max(1.0f, std::min(mx - cw * m_pickX, my - ch * m_pickY));
  } else {
    m_pickX = mx / cw;
    m_pickY = my / ch;
  }
  Refresh();

  // Sent after every handled press or drag step, not only when it ends.
  wxCommandEvent changed(wxEVT_BUTTON, GetId());
  changed.SetEventObject(this);
  if (wxWindow* parent = GetParent()) parent->GetEventHandler()->ProcessEvent(changed);
}

void MyCamview::Render(wxDC& dc) {
  const wxSize size = dc.GetSize();
  dc.SetClippingRegion(wxPoint(0, 0), size);
  const int bw = m_bitmap.IsOk() ? m_bitmap.GetWidth() : 0;
  const int bh = m_bitmap.IsOk() ? m_bitmap.GetHeight() : 0;
  // The frame fills the whole view, whatever its aspect ratio.
  dc.SetUserScale(bw >= 1 ? double(size.x) / bw : 1.0, bh >= 1 ? double(size.y) / bh : 1.0);
  if (m_bitmap.IsOk()) dc.DrawBitmap(m_bitmap, 0, 0, false);

  dc.SetPen(wxPen(wxColour(255, 255, 255, 128), 1, wxPENSTYLE_SOLID));
  // These are bitmap pixels, because the user scale maps them onto the view.
  const float cx = bw * m_pickX;
  const float cy = bh * m_pickY;
  const float r = m_pickHalfSize;
  const int left = static_cast<int>(cx - r);
  const int right = static_cast<int>(cx + r);
  const int top = static_cast<int>(cy - r);
  const int bottom = static_cast<int>(cy + r);
  dc.DrawLine(left, top, right, top);
  dc.DrawLine(left, bottom, right, bottom);
  dc.DrawLine(left, top, left, bottom);
  dc.DrawLine(right, top, right, bottom);
  // The 10 by 10 handle is centred on the corner.
  dc.DrawRectangle(static_cast<int>(cx + r - 5), static_cast<int>(cy + r - 5), 10, 10);
  // The scale and clip are reset so the DC is left as Render found it.
  dc.SetUserScale(1.0, 1.0);
  dc.DestroyClippingRegion();
}

void MyCamview::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Render(dc);
}
