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
