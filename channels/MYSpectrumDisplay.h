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

  /// Plots the display's own lists at pos, size.
  void DrawSpectrum(wxDC& dc, wxPoint pos, wxSize size, const wxColour& foreground,
                    const wxColour& background);
  /// The same painter for any two parallel lists (nm, relative value); pairs stop at the
  /// shorter list.
  static void DrawSpectrum(wxDC& dc, const std::vector<double>& wavelengths,
                           const std::vector<double>& values, wxPoint pos, wxSize size,
                           const wxColour& foreground, const wxColour& background);
  /// What a paint draws, over the DC's whole size.
  void Draw(wxDC& dc) override;

  /// Hue and saturation of a wavelength's colour (grey outside the colour-matching table).
  static void WavelengthHueSaturation(double wavelength, float& hue, float& saturation);

  std::vector<double> m_wavelengths;  ///< nm
  std::vector<double> m_values;       ///< relative value, parallel to m_wavelengths
};
