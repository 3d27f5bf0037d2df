#pragma once

class ChannellArray;

// The Measurement row's value slider edits a different field by channel type; the row,
// the slider's handler and the calibration write-back all go through these.

/// True for the channel types whose row shows the value slider (Intensity, Control).
bool HasSliderValue(int type);

/// What the slider shows: the DMX correction of a Control channel, else the radiance.
double SliderValue(const ChannellArray& channel);

/// Stores a slider value: radiance of an Intensity channel, DMX correction of a Control
/// channel. Other types keep their fields; false then.
bool SetSliderValue(ChannellArray& channel, double value);
