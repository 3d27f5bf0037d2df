#include <wx/wx.h>
#include <wx/display.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>

#include "widgets/DialogPlacement.h"

DialogPlacement::DialogPlacement(wxDialog* dialog)
    : m_dialog(dialog), m_size(dialog->GetSize()) {
  // Bound handlers run before the dialog's own table, which still sees the events.
  m_dialog->Bind(wxEVT_SIZE, &DialogPlacement::OnSize, this);
  m_dialog->Bind(wxEVT_SHOW, &DialogPlacement::OnShow, this);
  // Placed before it is first mapped, a window manager takes the position as given.
  m_centring = true;
  Centre();
}

DialogPlacement::~DialogPlacement() {
  m_dialog->Unbind(wxEVT_SIZE, &DialogPlacement::OnSize, this);
  m_dialog->Unbind(wxEVT_SHOW, &DialogPlacement::OnShow, this);
}

wxPoint DialogPlacement::AnchoredPosition(wxSize client, wxPoint current, int fromRight,
                                          int fromBottom) {
  return wxPoint(fromRight == kFree ? current.x : client.x - fromRight,
                 fromBottom == kFree ? current.y : client.y - fromBottom);
}

void DialogPlacement::Anchor(wxWindow* control, int fromRight, int fromBottom) {
  if (!control) return;
  m_controls.push_back({control, fromRight, fromBottom});
  control->Move(AnchoredPosition(m_dialog->GetClientSize(), control->GetPosition(), fromRight,
                                 fromBottom));
}

void DialogPlacement::Place() {
  const wxSize client = m_dialog->GetClientSize();
  for (const Anchored& a : m_controls) {
    const wxPoint at = AnchoredPosition(client, a.control->GetPosition(), a.fromRight,
                                        a.fromBottom);
    if (at != a.control->GetPosition()) a.control->Move(at);
  }
}

namespace {
// GTK reports a placeholder allocation of a pixel or two while a top-level window waits
// for its frame extents; a size read then is no size at all.
bool Settled(const wxWindow& window) {
  const wxSize client = window.GetClientSize();
  return client.x > 2 && client.y > 2;
}

// The window with its frame as the X server has it, once a window manager that tells its
// frames has framed it (or at once on a screen without one); empty until then.
wxSize FramedSize(wxWindow& window) {
  GtkWidget* widget = window.GetHandle();
  GdkWindow* gdkWindow = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow) || !gdk_window_is_viewable(gdkWindow))
    return wxSize();
  GdkAtom extents = gdk_atom_intern_static_string("_NET_FRAME_EXTENTS");
  if (gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(gdkWindow), extents)) {
    GdkAtom type = GDK_NONE;
    gint format = 0, length = 0;
    guchar* data = nullptr;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    const bool told = gdk_property_get(gdkWindow, extents, GDK_NONE, 0, 4, FALSE, &type,
                                       &format, &length, &data);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_free(data);
    if (!told) return wxSize();
  }
  GdkRectangle outer{};
  gdk_window_get_frame_extents(gdkWindow, &outer);
  return wxSize(outer.width, outer.height);
}
}  // namespace

wxSize DialogPlacement::SizeToCentre(wxSize framed, wxSize asked) {
  return framed.x > 2 && framed.y > 2 ? framed : asked;
}

wxPoint DialogPlacement::CentredPosition(const wxRect& around, wxSize size, const wxRect& area) {
  wxPoint at(around.x + (around.width - size.x) / 2, around.y + (around.height - size.y) / 2);
  // The title bar stays on the screen when the parent hangs over its edge.
  at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - size.x));
  at.y = std::max(area.y, std::min(at.y, area.GetBottom() + 1 - size.y));
  return at;
}

void DialogPlacement::Centre() {
  wxWindow* parent = m_dialog->GetParent() ? wxGetTopLevelParent(m_dialog->GetParent()) : nullptr;
  if (parent && !parent->IsShown()) parent = nullptr;  // not on the screen yet: the screen
  if (parent && !Settled(*parent)) return;  // again at the dialog's next size change
  const int display = wxDisplay::GetFromWindow(parent ? parent : m_dialog);
  const wxRect area = wxDisplay(static_cast<unsigned>(std::max(0, display))).GetClientArea();
  // What the window manager made of the size asked for, once it has framed the dialog.
  const wxSize framed = FramedSize(*m_dialog);
  m_centredSize = SizeToCentre(framed, m_size);
  const wxPoint at =
      CentredPosition(parent ? parent->GetScreenRect() : area, m_centredSize, area);
  m_centring = false;
  if (at != m_dialog->GetPosition()) m_dialog->Move(at);
}

void DialogPlacement::OnSize(wxSizeEvent& event) {
  if (!m_dialog->IsShown()) m_size = m_dialog->GetSize();
  if (m_dialog->IsShown()) {
    // Framed other than the size asked for (a frame GTK guessed wrong): centred again.
    const wxSize framed = FramedSize(*m_dialog);
    if (framed.x > 0 && framed != m_centredSize) m_centring = true;
  }
  if (m_centring) Centre();
  Place();
  // What is painted from the client size (the band behind OK) must follow it too.
  m_dialog->Refresh(false);
  event.Skip();
}

void DialogPlacement::OnShow(wxShowEvent& event) {
  if (event.IsShown()) {
    // The parent may have moved since the dialog was last placed.
    m_centring = true;
    Centre();
    Place();
  }
  event.Skip();
}
