#pragma once
#include <wx/wx.h>

#include "channels/StripDisplay.h"
#include "model/ChannellArray.h"

/// The colour strip of one channel row: a colour-temperature strip for Kelvin channels
/// (mode 0), a hue strip for colour channels (mode 1), nothing for any other mode. It paints
/// itself completely and ignores the mouse.
class MyChannelDisplay : public StripDisplay {
 public:
  using StripDisplay::StripDisplay;

  /// Paints the strip of the current mode over the DC's whole size; other modes draw nothing.
  void Draw(wxDC& dc) override;

  /// A hue strip centred on hue b, with a black marker at b and a grey one at hue a.
  static void DrawHueStrip(wxDC& dc, double a, double b, double saturation, double value,
                           wxPoint pos, wxSize size, const wxColour& foreground,
                           const wxColour& background);
  /// A strip from 2000 K at the left edge towards 13000 K at the right, with a black marker
  /// at Kelvin a and a grey one at Kelvin b, each on the column that shows its temperature.
  static void DrawKelvinStrip(wxDC& dc, double a, double b, wxPoint pos, wxSize size,
                              const wxColour& foreground, const wxColour& background);

  /// Hue fraction wrapped into [0, 1): 1 itself becomes 0.
  static double WrapUnit(double value);
  /// Left column of the 3-pixel Kelvin marker for a temperature, centred on the strip
  /// column that shows it.
  static int KelvinMarkerColumn(double kelvin, int x, int width);

  double m_colorValue = 0;  ///< Kelvin of a Kelvin channel, hue 0..1 of a colour channel
  double m_hue = 0;         ///< the channel's second colour value
  int m_mode = 0;           ///< the channel type: 0 Kelvin strip, 1 hue strip, else nothing

 protected:
  /// Other modes leave the erased background alone.
  bool HasPicture() const override { return m_mode == kChannelKelvin || m_mode == kChannelColor; }
};
