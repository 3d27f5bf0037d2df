/*
 * Forwards mouse events that reach one window to another, as though they happened there, so an
 * owner can follow the pointer over a child.
 */
#include "widgets/PointerHandOn.h"

#include <wx/event.h>
#include <wx/window.h>

namespace {
const wxEventTypeTag<wxMouseEvent> kMouseEvents[] = {
    wxEVT_LEFT_DOWN,    wxEVT_LEFT_UP,      wxEVT_LEFT_DCLICK,   wxEVT_MIDDLE_DOWN,
    wxEVT_MIDDLE_UP,    wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN,   wxEVT_RIGHT_UP,
    wxEVT_RIGHT_DCLICK, wxEVT_AUX1_DOWN,    wxEVT_AUX1_UP,       wxEVT_AUX1_DCLICK,
    wxEVT_AUX2_DOWN,    wxEVT_AUX2_UP,      wxEVT_AUX2_DCLICK,   wxEVT_MOTION,
    wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL,    wxEVT_MAGNIFY};
}  // namespace

void HandPointerOn(wxWindow* from, wxWindow* owner) {
  for (const auto& type : kMouseEvents)
    from->Bind(type, [from, owner](wxMouseEvent& event) {
      wxMouseEvent handed(event);
      // A click at (3, 4) in a child placed at (10, 20) reaches the owner at (13, 24); the
      // original is never skipped, so it stops here.
      handed.SetPosition(from->GetPosition() + event.GetPosition());
      handed.SetEventObject(owner);
      handed.SetId(owner->GetId());
      owner->GetEventHandler()->ProcessEvent(handed);
    });
}
