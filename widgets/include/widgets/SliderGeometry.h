#pragma once
// Where a slider's track lies and how values, pointer positions and drawn
// shapes map onto it. Plain arithmetic, shared by both slider classes.

/// The track: starts at x = left and is length pixels long.
struct SliderTrack {
  int left;
  int length;
};

/// A rectangle to draw; width 0 means nothing is drawn.
struct SliderShape {
  int x;
  int y;
  int width;
  int height;
};

/// Track of a slider whose own number box, boxWidth pixels, sits at its left end.
SliderTrack BoxedSliderTrack(int width, int boxWidth);
/// Track of a slider without a box, for drawing.
SliderTrack PlainSliderTrack(int width);
/// Track of a slider without a box, for pointer positions: a 24-pixel slider
/// counts as 25 pixels wide so that its track is not empty.
SliderTrack PlainSliderPointerTrack(int width);

/// (value - minimum) / range, clamped to [0, 1]; NaN gives 0.
double ValueFraction(double value, double minimum, double range);
/// (x - left) / length, clamped to [0, 1]; a track of length 0 or less gives 0.
double PointerFraction(int x, SliderTrack track);
/// minimum + fraction * range.
double FractionValue(double fraction, double minimum, double range);

/// Bar (style 0) or marker (style 1) of a slider with its own box, for a slider
/// height pixels high. Other styles draw nothing.
SliderShape BoxedSliderShape(int style, double fraction, SliderTrack track, int height);
/// Bar (style 0) or marker (style 1) of a slider without a box.
SliderShape PlainSliderShape(int style, double fraction, SliderTrack track, int height);

/// A colour channel brightened for an Alt drag: plus 20, wrapping as an 8-bit value.
unsigned char BrightenedChannel(int channel);
