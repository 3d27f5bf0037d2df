#pragma once
#include <vector>
#include <wx/wx.h>

#include "channels/SpectrumColumns.h"

class ChannellArray;

// The one spectrum plot: the channel rows' small display and the calibration dialog's
// graph both draw with it. A band of wavelength colours from 350 to 750 nm, dimmed to
// value 0.3, with one full-height stroke per pixel column that holds samples (for the
// largest of them), brighter below its level, two pixels wide where the next column is free.

/// Hue and saturation of a wavelength's colour (grey outside the colour-matching table).
void WavelengthHueSaturation(double wavelength, float& hue, float& saturation);

/// Whether the band is drawn for a spectrum without samples.
enum class EmptySpectrum { ShowBand, BackgroundOnly };

/// Plots two parallel lists (nm, relative value; pairs stop at the shorter list) into the
/// rectangle at pos, size after filling it with the background. Values are scaled to the
/// largest; one at or below 0 shows no bar. The DC's pen, brush and text colours are
/// restored.
void PaintSpectrum(wxDC& dc, const std::vector<double>& wavelengths,
                   const std::vector<double>& values, wxPoint pos, wxSize size,
                   const wxColour& background, EmptySpectrum empty);

/// A plot kept from paint to paint: the spectrum's columns (see SpectrumColumns::Follow)
/// and, over an opaque background, the picture they make. A repaint of an unchanged
/// spectrum in the same place draws that picture without looking at the samples.
class SpectrumPlot {
 public:
  /// The next paint gathers the samples again: for lists edited in place.
  void Forget() { columns.Forget(); }

  // The painter's own.
  SpectrumColumns columns;
  wxBitmap picture;  ///< what the DC showed of the plot, at pictureRect
  wxRect pictureRect, plotRect;
  wxColour pictureBackground;
  bool pictureBand = false;
};

/// The same through a kept plot.
void PaintSpectrum(wxDC& dc, SpectrumPlot& plot, const std::vector<double>& wavelengths,
                   const std::vector<double>& values, wxPoint pos, wxSize size,
                   const wxColour& background, EmptySpectrum empty);

/// A channel's spectrum as the calibration dialog shows it: only the background while
/// the channel has no samples.
void DrawSpectrumGraph(const ChannellArray& channel, wxDC& dc, wxPoint origin, wxSize size,
                       const wxColour& background);
/// The same through a kept plot.
void DrawSpectrumGraph(const ChannellArray& channel, SpectrumPlot& plot, wxDC& dc,
                       wxPoint origin, wxSize size, const wxColour& background);
