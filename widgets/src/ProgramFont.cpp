#include <wx/wx.h>

#include "widgets/FocusRing.h"
#include "widgets/ProgramFont.h"

#include <algorithm>

#include <gtk/gtk.h>

namespace {
// Screen pixels per 96-dpi pixel of text: GDK_DPI_SCALE (or the desktop's font
// resolution) scales every font by it.
double TextScale() {
  GdkScreen* screen = gdk_screen_get_default();
  if (!screen) return 1.0;  // no display yet: nothing is drawn
  const double resolution = gdk_screen_get_resolution(screen);
  return resolution > 0 ? resolution / 96.0 : 1.0;
}

constexpr double kSmallestPoints = 4.0;
}  // namespace

wxFont ProgramFont(double points) {
  return wxFont(wxFontInfo(static_cast<float>(points / TextScale())).Family(wxFONTFAMILY_SWISS));
}

wxFont FitFontToRoom(const wxFont& font, const std::vector<wxString>& texts, wxSize room,
                     const std::function<wxSize(const wxString&, const wxFont&)>& extent) {
  // The text that did not fit is tried first at the next size: each size usually costs
  // one measurement until the longest fits.
  size_t widest = 0;
  const auto fitsOne = [&](const wxString& text, const wxFont& f) {
    const wxSize size = extent(text, f);
    return size.x <= room.x && (room.y <= 0 || size.y <= room.y);
  };
  const auto fits = [&](const wxFont& f) {
    if (texts.empty()) return true;
    if (!fitsOne(texts[widest], f)) return false;
    for (size_t i = 0; i < texts.size(); ++i)
      if (i != widest && !fitsOne(texts[i], f)) {
        widest = i;
        return false;
      }
    return true;
  };
  wxFont fitted = font;
  while (!fits(fitted) && fitted.GetFractionalPointSize() - 0.5 >= kSmallestPoints)
    fitted.SetFractionalPointSize(fitted.GetFractionalPointSize() - 0.5);
  return fitted;
}

wxFont FitFontToRoom(const wxDC& dc, const wxFont& font, const std::vector<wxString>& texts,
                     wxSize room) {
  return FitFontToRoom(font, texts, room, [&dc](const wxString& text, const wxFont& f) {
    wxCoord width = 0, height = 0;
    dc.GetTextExtent(text, &width, &height, nullptr, nullptr, &f);
    return wxSize(width, height);
  });
}

wxFont FitFontToRoom(const wxWindow& window, const wxFont& font,
                     const std::vector<wxString>& texts, wxSize room) {
  return FitFontToRoom(font, texts, room, [&window](const wxString& text, const wxFont& f) {
    int width = 0, height = 0;
    window.GetTextExtent(text, &width, &height, nullptr, nullptr, &f);
    return wxSize(width, height);
  });
}

void FitLabelToText(wxStaticText* label) {
  const wxSize extent = label->GetTextExtent(label->GetLabel());
  // As wide as the text (and the pixel the framework adds against needless wrapping): a
  // label kept as wide as a larger creation font made it paints its background over the
  // start of the control beside it. As high as the text: kept as high, it would centre
  // its text lower than the row it labels, and reach into the row below.
  label->SetSize(wxSize(extent.x + 1, extent.y));
}

wxTextCtrl* NewStyledTextField(wxWindow* parent, wxWindowID id, const wxString& value,
                               wxPoint pos, wxSize size, const wxFont& font,
                               const wxColour& foreground, const wxColour& background,
                               long style) {
  auto* field = new wxTextCtrl();
  // The base class's setters only record the values: the field's own would reach for a
  // widget that does not exist yet. Create applies all three in one style.
  field->wxWindowBase::SetFont(font);
  field->wxWindowBase::SetForegroundColour(foreground);
  field->wxWindowBase::SetBackgroundColour(background);
  field->Create(parent, id, value, pos, size, style);
  // The field's own setters also give text written later these colours.
  field->SetDefaultStyle(wxTextAttr(foreground, background));
  // GTK's own mark, one thin line, shows on few backgrounds.
  ShowTextBoxFocus(field, background);
  return field;
}
