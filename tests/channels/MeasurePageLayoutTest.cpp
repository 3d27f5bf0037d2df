#include <gtest/gtest.h>

#include "channels/MeasurePageLayout.h"

namespace {

TEST(MeasurePageLayout, HitTestIntervals) {
  // Two channels: a Kelvin block from 95 and an Intensity block from 284; bar from 473.
  const std::vector<int> types = {0, 4};
  struct Case {
    int y;
    int row;
    int kind;
  } cases[] = {
      {0, -1, -1},    {94, -1, -1},  {95, -1, -1},  // header, and the first block's top line
      {96, 0, 0},     {100, 0, 0},   {283, 0, 0},   // row 0, up to the next top line
      {284, -1, -1},                                // block 1's top line belongs to no block
      {285, 1, 4},    {300, 1, 4},   {472, 1, 4},
      {473, -1, -1},                                // top line of the Add Channel area
      {474, -1, 6},   {500, -1, 6},  {5000, -1, 6},
  };
  for (const Case& c : cases) {
    const MeasureHit hit = HitTestMeasureRows(c.y, types);
    EXPECT_EQ(hit.row, c.row) << c.y;
    EXPECT_EQ(hit.kind, c.kind) << c.y;
  }
  // No channels: everything below the header line is the Add Channel area.
  EXPECT_EQ(HitTestMeasureRows(96, {}).kind, 6);
  EXPECT_EQ(HitTestMeasureRows(95, {}).kind, -1);
  EXPECT_EQ(HitTestMeasureRows(96, {}).row, -1);
}

TEST(MeasurePageLayout, RowWidgetsStandBesideTheirBlockAndScrollWithIt) {
  struct Case {
    wxPoint origin;
    int row;
    int top;  // window y of the row's first line
  } cases[] = {{{0, 0}, 0, 96}, {{0, 0}, 2, 474}, {{0, -200}, 2, 274}, {{-30, -1000}, 1, -715}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const RowWidgetPositions p = MeasureRowPositions(c.origin, c.row);
    const int x = c.origin.x;
    EXPECT_EQ(p.calibrateButton, wxPoint(x, c.top));
    EXPECT_EQ(p.channelDisplay, wxPoint(x + 120, c.top));
    EXPECT_EQ(p.deleteButton, wxPoint(x + 465, c.top));
    EXPECT_EQ(p.colorButton, wxPoint(x + 25, c.top + 19));
    EXPECT_EQ(p.namePopup, wxPoint(x + 200, c.top + 19));
    EXPECT_EQ(p.typePopup, wxPoint(x + 200, c.top + 36));
    EXPECT_EQ(p.dmxChannelText, wxPoint(x + 200, c.top + 53));
    EXPECT_EQ(p.valueSlider, wxPoint(x + 200, c.top + 70));
    EXPECT_EQ(p.spectrumDisplay, wxPoint(x + 120, c.top + 138));
  }
  EXPECT_EQ(EditWhitepointButtonPosition({0, 0}), wxPoint(465, 76));
  EXPECT_EQ(EditWhitepointButtonPosition({0, -50}), wxPoint(465, 26));
  EXPECT_EQ(AddChannelButtonPosition({0, 0}, 0), wxPoint(465, 96));
  EXPECT_EQ(AddChannelButtonPosition({0, 0}, 3), wxPoint(465, 663));
  EXPECT_EQ(AddChannelButtonPosition({0, -100}, 3), wxPoint(465, 563));
}

TEST(MeasurePageLayout, VirtualHeightEndsBelowTheAddChannelBar) {
  EXPECT_EQ(MeasureVirtualHeight(0), 117);
  EXPECT_EQ(MeasureVirtualHeight(3), 684);
}

TEST(MeasurePageLayout, RowFromWindowName) {
  struct Case {
    const char* name;
    int row;
  } cases[] = {{"0", 0}, {"12", 12}, {" 3", 3}, {"7.9", 7}, {"text", -1}, {"button", -1},
               {"", -1}, {"-1", -1}, {"4x", 4}, {"1e99", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(RowFromWindowName(c.name), c.row) << c.name;
}

}  // namespace
