/*
 * Clears the DC to the background, then draws a slider shape as a black-outlined rectangle in the
 * given colour, brightened through BrightenedChannel when asked.
 */
#include "widgets/SliderPainting.h"

#include <wx/brush.h>
#include <wx/pen.h>

void PaintSliderBar(wxDC& dc, const wxColour& background, const SliderShape& shape, int red,
                    int green, int blue, bool brightened) {
  dc.SetBackground(wxBrush(background));
  dc.Clear();
  // An empty shape leaves only the cleared background.
  if (shape.width <= 0 || shape.height <= 0) return;

  wxColour fill(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                static_cast<unsigned char>(blue));
  if (brightened)
    fill = wxColour(BrightenedChannel(red), BrightenedChannel(green), BrightenedChannel(blue));
  dc.SetPen(wxPen(*wxBLACK, 1));
  dc.SetBrush(wxBrush(fill));
  dc.DrawRectangle(shape.x, shape.y, shape.width, shape.height);
}
