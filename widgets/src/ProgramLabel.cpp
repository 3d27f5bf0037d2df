#include "widgets/ProgramLabel.h"

#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include "widgets/AccessibleRoles.h"

ProgramLabel::ProgramLabel(wxWindow* parent, const wxString& text, wxPoint pos,
                           const wxFont& font, const wxColour& foreground,
                           const wxColour& background, wxWindowID id, const wxString& name)
    : m_text(text) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Create(parent, id, pos, wxSize(1, 1), wxBORDER_NONE, name);
  // Recorded only: GTK gets no style sheet for a window that paints all of itself. The
  // font is given once: comparing it with an inherited one of the same size would measure
  // both.
  wxWindowBase::SetFont(font);
  wxWindowBase::SetForegroundColour(foreground);
  wxWindowBase::SetBackgroundColour(background);
  Bind(wxEVT_PAINT, &ProgramLabel::OnPaint, this);
  m_made = true;
  SizeToText();
  SetAccessibleRole(this, AccessibleRole::Label, m_text);
}

void ProgramLabel::SetLabel(const wxString& text) {
  if (text == m_text) return;
  m_text = text;
  SizeToText();
  SetAccessibleName(this, m_text);
  Refresh();
}

bool ProgramLabel::SetFont(const wxFont& font) {
  // While it is made, the window would take its parent's font: the constructor gives its own.
  if (!m_made) return false;
  if (!wxWindowBase::SetFont(font)) return false;
  SizeToText();
  Refresh();
  return true;
}

bool ProgramLabel::SetForegroundColour(const wxColour& colour) {
  if (!wxWindowBase::SetForegroundColour(colour)) return false;
  Refresh();
  return true;
}

bool ProgramLabel::SetBackgroundColour(const wxColour& colour) {
  if (!wxWindowBase::SetBackgroundColour(colour)) return false;
  Refresh();
  return true;
}

wxSize ProgramLabel::DoGetBestSize() const { return m_textSize; }

void ProgramLabel::GTKHandleRealized() {
  wxWindow::GTKHandleRealized();
  // Clicks, wheel turns and hovering go to the window under the label, as they do under a
  // native label, which has no window of its own.
  if (GdkWindow* window = gtk_widget_get_window(m_widget)) {
    gdk_window_set_pass_through(window, TRUE);
  }
}

PangoLayout* ProgramLabel::NewLayout() const {
  PangoLayout* layout = gtk_widget_create_pango_layout(m_widget, m_text.utf8_str());
  const wxNativeFontInfo* info = GetFont().GetNativeFontInfo();
  if (info) pango_layout_set_font_description(layout, info->description);
  return layout;
}

void ProgramLabel::SizeToText() {
  PangoLayout* layout = NewLayout();
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  // A native label asks for one pixel more than its text, so GTK never wraps it.
  m_textSize = wxSize(logical.width + 1, logical.height);
  InvalidateBestSize();
  SetSize(m_textSize);
}

void ProgramLabel::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  wxGraphicsContext* graphics = dc.GetGraphicsContext();
  auto* cr = graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
  if (!cr) return;
  PangoLayout* layout = NewLayout();
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  const wxColour& c = GetForegroundColour();
  cairo_save(cr);
  cairo_set_source_rgba(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0,
                        c.Alpha() / 255.0);
  cairo_move_to(cr, -logical.x, 0);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  g_object_unref(layout);
}
