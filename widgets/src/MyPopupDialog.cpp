#include <wx/wx.h>
#include "widgets/MyPopupDialog.h"

#include <gtk/gtk.h>

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/weakref.h>

#include "settings/Settings.h"
#include "widgets/SkinImages.h"
#include "widgets/ProgramFont.h"
#include "widgets/ReadableColour.h"

int PopupRowFromY(int y, int fontSize) {
  int rowHeight = fontSize + 8;
  if (rowHeight < 1) rowHeight = 1;  // a silly font size must not divide by zero
  int offset = y - kPopupHeaderHeight;
  // Floor, not truncation: the header band (offset -1 .. -16) must give no row.
  int row = offset / rowHeight;
  if (offset % rowHeight != 0 && offset < 0) --row;
  return row;
}

namespace {

// While the list is open it holds GTK's grab, so the keys come to its own GTK window,
// which has no focused child to report them through: they are caught here.
gboolean OnListKeyPress(GtkWidget*, GdkEventKey* key, gpointer list) {
  return static_cast<MyPopupDialog*>(list)->TakeKey(key->keyval) ? TRUE : FALSE;
}

}  // namespace

wxBEGIN_EVENT_TABLE(MyPopupDialog, wxPopupWindow)
  EVT_PAINT(MyPopupDialog::OnPaint)
  EVT_MOUSE_EVENTS(MyPopupDialog::OnMouse)
  EVT_MOUSE_CAPTURE_LOST(MyPopupDialog::OnCaptureLost)
wxEND_EVENT_TABLE()

MyPopupDialog::MyPopupDialog(wxWindow* field) : wxPopupWindow(field, wxBORDER_NONE) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  g_signal_connect(GetHandle(), "key-press-event", G_CALLBACK(OnListKeyPress), this);
}

MyPopupDialog::~MyPopupDialog() {
  g_signal_handlers_disconnect_by_data(GetHandle(), this);
  ReleasePointer();
}

void MyPopupDialog::Open() {
  Show();
  Raise();
  // A modal dialog holds GTK's grab, which hands every event of another window of the
  // program to the dialog: the list would never see the release that chooses a row,
  // and the pointer it holds would never be given back. So the list takes the grab
  // over while it is open, as well as the pointer.
  GtkWidget* widget = GetHandle();
  if (!gtk_widget_has_grab(widget)) gtk_grab_add(widget);
  if (!HasCapture()) CaptureMouse();
  Refresh();
}

void MyPopupDialog::PointAtRow(int row) {
  m_mouseY = kPopupHeaderHeight + row * (m_fontSize + 8);
  Refresh();
}

bool MyPopupDialog::TakeKey(unsigned keyval) {
  const int count = static_cast<int>(m_items.GetCount());
  const int row = PopupRowFromY(m_mouseY, m_fontSize);
  switch (keyval) {
    case GDK_KEY_Escape:
      Close();
      return true;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      if (count > 0) PointAtRow(row < 0 ? 0 : std::min(row + 1, count - 1));
      return true;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      if (count > 0) PointAtRow(row <= 0 ? 0 : std::min(row - 1, count - 1));
      return true;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_space:
      // The same as a release on the row: on the header band nothing is chosen.
      if (row >= 0 && row < count) ChooseRow(row);
      return true;
    default:
      return false;
  }
}

void MyPopupDialog::ReleasePointer() {
  if (HasCapture()) ReleaseMouse();
  GtkWidget* widget = GetHandle();
  if (widget && gtk_widget_has_grab(widget)) gtk_grab_remove(widget);
}

void MyPopupDialog::Close() {
  ReleasePointer();
  Hide();
}

void MyPopupDialog::Render(wxDC& dc) {
  const int w = dc.GetSize().x;
  const int r = m_fontSize + 8;
  const int count = static_cast<int>(m_items.GetCount());

  dc.SetBackground(wxBrush(g_colourInputBg));
  dc.Clear();
  dc.SetFont(ProgramFont(m_fontSize));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

  dc.SetPen(wxPen(g_colourWindowBg, 1));
  dc.DrawLine(0, 15, w, 15);
  // An owner may refill fewer items than the old highlight: draw only a real item.
  if (m_highlight >= 0 && m_highlight < count) {
    dc.SetTextForeground(ReadableOn(g_colourInputBg, g_colourInputSel));
    dc.DrawText(m_items[m_highlight], 5, 0);
  }

  for (int j = 0; j < count; ++j) {
    const int top = kPopupHeaderHeight + j * r;
    const bool underPointer = m_mouseY >= top && m_mouseY < top + r;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(underPointer ? g_colourInputSel : g_colourInputBg));
    dc.DrawRectangle(0, top, w, r);
    dc.SetTextForeground(
        underPointer ? ReadableOn(g_colourInputSel, g_colourInputFg) : g_colourInputFg);
    dc.DrawText(m_items[j], 5, top);
    dc.SetPen(wxPen(g_colourWindowBg, 1));
    dc.DrawLine(0, top - 1, w, top - 1);
  }

  if (g_skinPopupButtonMo && g_skinPopupButtonMo->IsOk())
    dc.DrawBitmap(*g_skinPopupButtonMo, w - 14, 0, true);
}

void MyPopupDialog::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  wxSize size = GetClientSize();
  if (size.x <= 0 || size.y <= 0) return;
  // Drawn off screen and copied in one go, so moving over the rows does not flicker.
  wxBitmap buffer(size.x, size.y);
  {
    wxMemoryDC mem(buffer);
    Render(mem);
  }
  dc.DrawBitmap(buffer, 0, 0);
}

void MyPopupDialog::ChooseRow(int row) {
  m_highlight = row;
  if (m_selectionTarget) *m_selectionTarget = row;
  // Hidden before the field hears of it: the owner's handler may rebuild the field.
  Close();
  wxCommandEvent choice(wxEVT_BUTTON, kPopupTextId);
  choice.SetEventObject(this);
  GetParent()->GetEventHandler()->ProcessEvent(choice);
}

void MyPopupDialog::OnMouse(wxMouseEvent& event) {
  const wxPoint pos = event.GetPosition();
  const bool inList = wxRect(GetClientSize()).Contains(pos);
  wxWindow* field = GetParent();
  const wxPoint screen = ClientToScreen(pos);
  const bool onField = wxRect(field->GetScreenPosition(), field->GetSize()).Contains(screen);

  if (event.ButtonUp()) {
    if (inList) {
      const int row = PopupRowFromY(pos.y, m_fontSize);
      if (row >= 0 && row < static_cast<int>(m_items.GetCount())) {
        wxWeakRef<MyPopupDialog> self(this);
        ChooseRow(row);
        if (!self) return;
      }
    } else if (onField) {
      Close();
    }
  } else if (event.ButtonDown() && !inList && !onField) {
    Close();
  }

  m_mouseY = pos.y;
  Refresh();
}

void MyPopupDialog::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // Another window took the pointer: a list that cannot see the pointer closes, and
  // gives back GTK's grab too, or the window below would stay deaf.
  Close();
}
