#pragma once
#include <vector>
#include <wx/string.h>

class ChannellArray;

/// One text the Measurement page paints, at its page position.
struct PageText {
  wxString text;
  int x;
  int y;
};

/// The label painted beside a channel's value slider; empty for a type without one.
wxString ChannelValueLabel(int type);

/// What a screen reader calls a channel's value slider: its painted label, or for a type
/// that paints none (Saturation, or a type the program does not know) what it stands for.
wxString ValueSliderName(int type);

/// The labels and numbers painted in a channel's block whose top line is at top. Numbers
/// are written "%f"; the widgets of the row show name, type, DMX channel and slider value.
std::vector<PageText> ChannelBlockTexts(const ChannellArray& channel, int top);

/// The numbers painted in a channel's block with the labels beside them, as a screen
/// reader is told them: "Intensity: 1.000000, Lux: 0.000000, ...".
wxString ChannelBlockValues(const ChannellArray& channel);
