#pragma once
#include <vector>
#include <wx/wx.h>

#include "channels/StripDisplay.h"

/// The spectrum plot of one channel row: a band of wavelength colours from 350 to 750 nm
/// with one vertical stroke per sample, brighter below its value than above. It keeps its
/// own copy of the spectrum, paints itself completely and ignores the mouse.
class MYSpectrumDisplay : public StripDisplay {
 public:
  using StripDisplay::StripDisplay;

  /// Plots the display's own lists at pos, size, with the painter every spectrum plot
  /// shares; the band shows without samples too.
  void DrawSpectrum(wxDC& dc, wxPoint pos, wxSize size, const wxColour& foreground,
                    const wxColour& background);
  /// What a paint draws, over the DC's whole size.
  void Draw(wxDC& dc) override;

  std::vector<double> m_wavelengths;  ///< nm
  std::vector<double> m_values;       ///< relative value, parallel to m_wavelengths
};
