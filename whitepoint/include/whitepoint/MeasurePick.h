#pragma once

class wxImage;

/// The mean colour of the pick square of a frame.
struct PickMeasurement {
  bool hasImage = false;  ///< the frame had pixels at all; nothing else is set otherwise
  int pixels = 0;         ///< pixels inside both the square and the frame
  double red = 0, green = 0, blue = 0;  ///< means, 0..255; 0 when no pixel was inside
  bool clipped = false;   ///< some sampled pixel has a channel at 255
};

/// The square is centred at (width * pickX, height * pickY) with half side halfSize, in
/// frame pixels and single precision as the view stores them; it is cut at the frame's
/// edges.
PickMeasurement MeasurePick(const wxImage& frame, float pickX, float pickY, float halfSize);
