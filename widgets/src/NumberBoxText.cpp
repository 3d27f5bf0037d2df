#include <wx/wx.h>

#include "widgets/NumberBoxText.h"

#include "model/Number.h"

namespace {
// What a GTK entry keeps free of text around it, even in the compact field style.
constexpr int kEntryMargin = 4;


template <class Measure>
wxString Fit(const Measure& measure, int room, double value, int decimals) {
  wxString text = FormatFixedWx(value, decimals);
  for (int d = decimals - 1; d >= 0 && measure(text) > room; --d)
    text = FormatFixedWx(value, d);
  return text;
}
}  // namespace

wxString FitNumberText(const wxWindow& box, double value, int decimals) {
  return Fit([&box](const wxString& t) { return box.GetTextExtent(t).x; },
             box.GetClientSize().x - kEntryMargin, value, decimals);
}

wxString FitNumberText(const wxDC& dc, int width, double value, int decimals) {
  return Fit([&dc](const wxString& t) { return dc.GetTextExtent(t).x; }, width - kEntryMargin,
             value, decimals);
}
