#include <wx/wx.h>

#include "widgets/NumberBoxText.h"

#include "model/Number.h"

namespace {
// What a GTK entry keeps free of text around it, even in the compact field style.
constexpr int kEntryMargin = 4;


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
  return Fit([&box](const wxString& t) { return box.GetTextExtent(t).x; },
             box.GetClientSize().x - kEntryMargin, decimals, format);
}
