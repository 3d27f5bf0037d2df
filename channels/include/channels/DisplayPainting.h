#pragma once
#include <wx/wx.h>

// Small drawing helpers the channel displays and the Measurement page share.

/// Keeps a DC's pen, brush and text colours and puts them back when it goes.
class SavedDrawingTools {
 public:
  explicit SavedDrawingTools(wxDC& dc);
  ~SavedDrawingTools();
  SavedDrawingTools(const SavedDrawingTools&) = delete;
  SavedDrawingTools& operator=(const SavedDrawingTools&) = delete;

 private:
  wxDC& m_dc;
  wxPen m_pen;
  wxBrush m_brush;
  wxColour m_text;
  wxColour m_textBackground;
};

/// Components 0..1 to bytes by truncating c * 255 (clamped to the byte range).
wxColour ColourFromUnit(double red, double green, double blue, unsigned char alpha = 255);

/// A coordinate truncated toward zero, kept within a range every DC can take; NaN is 0.
int PixelCoordinate(double value);

/// Fills exactly the pixels of a rectangle with a solid colour.
void FillBox(wxDC& dc, const wxColour& colour, int x, int y, int width, int height);
