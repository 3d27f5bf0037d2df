#include <wx/wx.h>

#include "widgets/NumberBoxText.h"

#include "model/Number.h"

#include <gtk/gtk.h>

namespace {
// What a box drawn by code keeps free of text around it.
constexpr int kEntryMargin = 4;


// The width a box draws text in: a GTK entry keeps its padding and border free, which its
// style sets (the compact field style keeps little, a plain entry more).
int TextRoom(const wxWindow& box) {
  GtkWidget* widget = box.GetHandle();
  if (!widget || !GTK_IS_ENTRY(widget)) return box.GetClientSize().x - kEntryMargin;
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  const GtkStateFlags state = gtk_style_context_get_state(style);
  GtkBorder padding{}, border{};
  gtk_style_context_get_padding(style, state, &padding);
  gtk_style_context_get_border(style, state, &border);
  return box.GetSize().x - padding.left - padding.right - border.left - border.right;
}

template <class Measure, class Format>
wxString Fit(const Measure& measure, int room, int decimals, const Format& format) {
  wxString text = format(decimals);
  for (int d = decimals - 1; d >= 0 && measure(text) > room; --d) text = format(d);
  return text;
}
}  // namespace

wxString FitNumberText(const wxWindow& box, double value, int decimals) {
  return FitDecimalsText(box, decimals, [value](int d) { return FormatFixedWx(value, d); });
}

wxString FitNumberText(const wxDC& dc, int width, double value, int decimals) {
  return Fit([&dc](const wxString& t) { return dc.GetTextExtent(t).x; }, width - kEntryMargin,
             decimals, [value](int d) { return FormatFixedWx(value, d); });
}

wxString FitDecimalsText(const wxWindow& box, int decimals,
                         const std::function<wxString(int decimals)>& format) {
  return Fit([&box](const wxString& t) { return box.GetTextExtent(t).x; }, TextRoom(box),
             decimals, format);
}
