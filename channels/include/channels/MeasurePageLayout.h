#pragma once
#include <vector>
#include <wx/gdicmn.h>

// Geometry of the Measurement page, in page coordinates (origin at the top left of the
// scrollable area). The painted blocks and the row widgets share the row pitch.

constexpr int kMeasureBlockWidth = 485;
constexpr int kMeasureHeaderHeight = 71;
constexpr int kMeasureWhitepointBarTop = 72;
constexpr int kMeasureBarHeight = 19;
constexpr int kMeasureFirstBlockTop = 95;
constexpr int kMeasureBlockHeight = 186;
constexpr int kMeasureRowPitch = 189;
constexpr int kMeasureCornerRadius = 5;

/// Top of channel block i; for i = the channel count, the top of the Add Channel bar.
inline int ChannelBlockTop(int index) { return kMeasureFirstBlockTop + kMeasureRowPitch * index; }
/// The scrollable height for a channel count: down to the end of the Add Channel bar.
inline int MeasureVirtualHeight(int channelCount) { return ChannelBlockTop(channelCount) + 22; }

/// What lies under a point: the channel row (or -1) and the kind: -1 for the header and the
/// lines between blocks, the channel's type inside a block, 6 below the last block.
struct MeasureHit {
  int row;
  int kind;
};
/// Only y matters; a block's exact top line belongs to no block.
MeasureHit HitTestMeasureRows(int y, const std::vector<int>& channelTypes);

/// Where LayoutRows puts the widgets of one row, for the window position of the page's
/// logical origin.
struct RowWidgetPositions {
  wxPoint calibrateButton;
  wxPoint channelDisplay;
  wxPoint deleteButton;
  wxPoint colorButton;
  wxPoint namePopup;
  wxPoint typePopup;
  wxPoint dmxChannelText;
  wxPoint valueSlider;
  wxPoint spectrumDisplay;
};
RowWidgetPositions MeasureRowPositions(wxPoint origin, int row);
wxPoint EditWhitepointButtonPosition(wxPoint origin);
/// The header's four fields, one under the other beside their labels.
struct HeaderWidgetPositions {
  wxPoint commentText;
  wxPoint measureDistanceSlider;
  wxPoint burnTimeSlider;
  wxPoint lightTypePopup;
};
HeaderWidgetPositions MeasureHeaderPositions(wxPoint origin);
/// The Add Channel button follows the last row.
wxPoint AddChannelButtonPosition(wxPoint origin, int rowCount);

/// The row index a row widget's window name holds, -1 when it holds no number. Decimal,
/// truncated toward zero.
int RowFromWindowName(const wxString& name);
