#pragma once
// The painting both slider classes share: the cleared background and the bar.
#include <wx/dc.h>

#include "widgets/SliderGeometry.h"

/// Clears dc with background, then draws shape (when it is not empty) in the bar
/// colour red, green, blue with a one-pixel black outline; brightened lifts each
/// channel as an Alt drag shows it.
void PaintSliderBar(wxDC& dc, const wxColour& background, const SliderShape& shape, int red,
                    int green, int blue, bool brightened);
