/*
 * Plots the row's own spectrum lists, with the band shown even when there are no samples.
 */
#include <wx/wx.h>
#include "channels/MYSpectrumDisplay.h"

#include "channels/SpectrumPainter.h"

void MYSpectrumDisplay::DrawSpectrum(wxDC& dc, wxPoint pos, wxSize size,
                                     const wxColour& /*foreground*/, const wxColour& background) {
  PaintSpectrum(dc, m_wavelengths, m_values, pos, size, background, EmptySpectrum::ShowBand);
}

void MYSpectrumDisplay::Draw(wxDC& dc) {
  // The foreground is ignored and the background is fully transparent.
  const wxColour clear(0, 0, 0, 0);
  DrawSpectrum(dc, wxPoint(0, 0), dc.GetSize(), clear, clear);
}
