#include <wx/wx.h>

#include "widgets/ProgramFont.h"

#include <algorithm>

wxFont ProgramFont(int points) {
  return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
}

void FitLabelToText(wxStaticText* label) {
  const wxSize best = label->GetBestSize();
  const wxSize extent = label->GetTextExtent(label->GetLabel());
  label->SetSize(wxSize(std::max(best.x, extent.x), std::max(best.y, extent.y)));
}

wxTextCtrl* NewStyledTextField(wxWindow* parent, wxWindowID id, const wxString& value,
                               wxPoint pos, wxSize size, const wxFont& font,
                               const wxColour& foreground, const wxColour& background) {
  auto* field = new wxTextCtrl();
  // The base class's setters only record the values: the field's own would reach for a
  // widget that does not exist yet. Create applies all three in one style.
  field->wxWindowBase::SetFont(font);
  field->wxWindowBase::SetForegroundColour(foreground);
  field->wxWindowBase::SetBackgroundColour(background);
  field->Create(parent, id, value, pos, size, wxBORDER_NONE | wxTE_PROCESS_ENTER);
  // The field's own setters also give text written later these colours.
  field->SetDefaultStyle(wxTextAttr(foreground, background));
  return field;
}
