/*
 * Turns the page's fixed geometry into hit tests and widget positions, and reads row numbers back
 * from widget window names.
 */
#include <wx/wx.h>
#include "channels/MeasurePageLayout.h"

#include <cmath>

#include "model/Number.h"

MeasureHit HitTestMeasureRows(int y, const std::vector<int>& channelTypes) {
  // Strict comparisons: y = 95 is header, y = 96 is row 0, and y = 284 (a block top) belongs to no
  // row.
  if (y <= kMeasureFirstBlockTop) return {-1, -1};
  int top = kMeasureFirstBlockTop;
  const int count = static_cast<int>(channelTypes.size());
  for (int i = 0; i < count; ++i) {
    // A row spans the full pitch, so the three gap lines below a painted block count as that
    // block.
    if (y > top && y < top + kMeasureRowPitch) return {i, channelTypes[i]};
    top += kMeasureRowPitch;
  }
  // For two channels, y = 473 (the Add Channel bar's top) gives -1 and y = 474 gives kind 6.
  return {-1, y > top ? 6 : -1};
}

RowWidgetPositions MeasureRowPositions(wxPoint origin, int row) {
  // One pixel below the top of the row's painted block.
  const int x = origin.x;
  // The extra 1 keeps widgets off the block's top line, which hit testing gives to no row.
  const int y = origin.y + ChannelBlockTop(row) + 1;
  RowWidgetPositions p;
  p.calibrateButton = wxPoint(x, y);
  p.channelDisplay = wxPoint(x + 120, y);
  p.deleteButton = wxPoint(x + 465, y);
  p.colorButton = wxPoint(x + 25, y + 19);
  p.namePopup = wxPoint(x + 200, y + 19);
  p.typePopup = wxPoint(x + 200, y + 36);
  p.dmxChannelText = wxPoint(x + 200, y + 53);
  p.valueSlider = wxPoint(x + 200, y + 70);
  p.spectrumDisplay = wxPoint(x + 120, y + 138);
  return p;
}

wxPoint EditWhitepointButtonPosition(wxPoint origin) { return origin + wxPoint(465, 76); }

HeaderWidgetPositions MeasureHeaderPositions(wxPoint origin) {
  return {origin + wxPoint(120, 2), origin + wxPoint(120, 19), origin + wxPoint(120, 36),
          origin + wxPoint(120, 53)};
}

wxPoint AddChannelButtonPosition(wxPoint origin, int rowCount) {
  return wxPoint(origin.x + 465, origin.y + ChannelBlockTop(rowCount) + 1);
}

int RowFromWindowName(const wxString& name) {
  double number = 0;
  // A failed parse or NaN gives -1, and a negative number is also rejected below.
  if (!ParseLeadingNumber(name, number) || std::isnan(number)) return -1;
  const int row = SaturateToInt(number);
  return row < 0 ? -1 : row;
}
