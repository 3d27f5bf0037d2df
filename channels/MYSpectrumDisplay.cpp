/*
 * Draws a channel's spectrum from the display's own wavelength and value lists. The constructor
 * ignores its bitmap and only forwards to StripDisplay, and both drawing calls end in
 * PaintSpectrum with those lists.
 */
#include <wx/wx.h>
#include "channels/MYSpectrumDisplay.h"


#include "channels/SpectrumPainter.h"

MYSpectrumDisplay::MYSpectrumDisplay(wxWindow* parent, wxWindowID id, const wxBitmap& /*bitmap*/,
                                     const wxPoint& pos, const wxSize& size, long style,
                                     const wxValidator& validator, const wxString& name)
    : StripDisplay(parent, id, pos, size, style, validator, name) {}

MYSpectrumDisplay::~MYSpectrumDisplay() = default;

void MYSpectrumDisplay::DrawSpectrum(wxDC& dc, wxPoint pos, wxSize size,
                                     const wxColour& /*foreground*/, const wxColour& background) {
  PaintSpectrum(dc, m_wavelengths, m_values, pos, size, background, EmptySpectrum::ShowBand);
}

void MYSpectrumDisplay::Draw(wxDC& dc) {
  // Black with zero alpha, passed as both colours. DrawSpectrum hands only the second on, as the
  // background.
  const wxColour clear(0, 0, 0, 0);
  DrawSpectrum(dc, wxPoint(0, 0), dc.GetSize(), clear, clear);
}
