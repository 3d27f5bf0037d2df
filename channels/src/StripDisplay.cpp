#include "channels/StripDisplay.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

wxBEGIN_EVENT_TABLE(StripDisplay, wxWindow)
  EVT_MOUSE_EVENTS(StripDisplay::OnMouse)
  EVT_PAINT(StripDisplay::OnPaint)
wxEND_EVENT_TABLE()

StripDisplay::StripDisplay(wxWindow* parent, wxWindowID id, const wxBitmap& /*bitmap*/,
                           const wxPoint& pos, const wxSize& size, long style,
                           const wxValidator& validator, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name) {
  SetValidator(validator);
}

StripDisplay::~StripDisplay() = default;

void StripDisplay::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (!HasPicture()) return;
  const wxSize size = GetClientSize();
  if (size.x <= 0 || size.y <= 0) return;
  wxBitmap bitmap(size);
  wxMemoryDC memory(bitmap);
  // A transparent background in the painter shows this black.
  memory.SetBackground(*wxBLACK_BRUSH);
  memory.Clear();
  Draw(memory);
  dc.Blit(0, 0, size.x, size.y, &memory, 0, 0);
}

void StripDisplay::OnMouse(wxMouseEvent& event) {
  // Consumed: a display neither reacts to the mouse nor reports clicks. The wheel goes on
  // to the scrolled page around it, which scrolls as over its background.
  if (event.GetEventType() == wxEVT_MOUSEWHEEL) event.Skip();
}
