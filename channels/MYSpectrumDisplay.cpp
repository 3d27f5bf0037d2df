#include <wx/wx.h>
#include "channels/MYSpectrumDisplay.h"

#include <wx/dcmemory.h>

#include "channels/SpectrumPainter.h"

wxBEGIN_EVENT_TABLE(MYSpectrumDisplay, wxWindow)
  EVT_MOUSE_EVENTS(MYSpectrumDisplay::OnMouse)
  EVT_PAINT(MYSpectrumDisplay::OnPaint)
wxEND_EVENT_TABLE()

MYSpectrumDisplay::MYSpectrumDisplay(wxWindow* parent, wxWindowID id, const wxBitmap& /*bitmap*/,
                                     const wxPoint& pos, const wxSize& size, long style,
                                     const wxValidator& validator, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name) {
  SetValidator(validator);
}

MYSpectrumDisplay::~MYSpectrumDisplay() = default;

void MYSpectrumDisplay::DrawSpectrum(wxDC& dc, wxPoint pos, wxSize size,
                                     const wxColour& /*foreground*/, const wxColour& background) {
  PaintSpectrum(dc, m_wavelengths, m_values, pos, size, background, EmptySpectrum::ShowBand);
}

void MYSpectrumDisplay::Draw(wxDC& dc) {
  const wxColour clear(0, 0, 0, 0);
  DrawSpectrum(dc, wxPoint(0, 0), dc.GetSize(), clear, clear);
}

void MYSpectrumDisplay::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxSize size = GetClientSize();
  if (size.x <= 0 || size.y <= 0) return;
  wxBitmap bitmap(size);
  wxMemoryDC memory(bitmap);
  // The painter's background is transparent: it shows the bitmap's black.
  memory.SetBackground(*wxBLACK_BRUSH);
  memory.Clear();
  Draw(memory);
  dc.Blit(0, 0, size.x, size.y, &memory, 0, 0);
}

void MYSpectrumDisplay::OnMouse(wxMouseEvent&) {
  // Consumed: the plot neither reacts to the mouse nor reports clicks.
}
