#include <wx/wx.h>

#include "widgets/DialogPlacement.h"

DialogPlacement::DialogPlacement(wxDialog* dialog) : m_dialog(dialog) {
  // Bound handlers run before the dialog's own table, which still sees the events.
  m_dialog->Bind(wxEVT_SIZE, &DialogPlacement::OnSize, this);
  m_dialog->Bind(wxEVT_SHOW, &DialogPlacement::OnShow, this);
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

void DialogPlacement::OnSize(wxSizeEvent& event) {
  Place();
  // What is painted from the client size (the band behind OK) must follow it too.
  m_dialog->Refresh(false);
  event.Skip();
}

void DialogPlacement::OnShow(wxShowEvent& event) {
  if (event.IsShown()) Place();
  event.Skip();
}
