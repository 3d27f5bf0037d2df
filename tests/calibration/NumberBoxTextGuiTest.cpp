// The calibration dialog's number boxes as the launcher fills them, read back from GTK:
// each shows its number rounded to what fits, while the dialog computes with all digits.
#include "calibration/ChannelCalibrationLauncher.h"

#include <cmath>
#include <vector>

#include "calibration/MyCalibDialog.h"
#include "channels/MeasureLaunchers.h"
#include "channels/MeasurePageFixture.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"

namespace {

using guitest::PumpEvents;
using guitest::ReadShownText;
using guitest::ShownText;

// Puts the channel calibration launcher in place for each test and clears it afterwards, before
// the base teardown, so the page's calibrate action opens the real dialog and later tests start
// without it.
class CalibrationBoxes : public MeasurePageTest {
 protected:
  void SetUp() override {
    MeasurePageTest::SetUp();
    SetMeasureLaunchers(MeasureLaunchers{LaunchChannelCalibration, {}});
  }
  void TearDown() override {
    SetMeasureLaunchers({});
    MeasurePageTest::TearDown();
  }
  // Its onModal handler receives the dialog that would run modally, and the code it returns is the
  // dialog's result.
  guitest::ScriptedDialogs m_dialogs;
};

TEST_F(CalibrationBoxes, ShowWhatFitsAndKeepTheNumbers) {
  // Each value has more digits than a box shows, so rounding is visible. For example, 0.123456 and
  // 12345.678901 must be cut while 2.5 and 12.5 need not be.
  Light().areaWidth = 0.123456;
  Light().areaHeight = 12.5;
  ChannellArray& c = AddTestChannel({"warm", 1, 0.0, 0.0, 1.0, 2});
  c.lux = 12345.678901;
  c.distance = 2.5;
  c.dmxCorrection = 0.123456;
  // Row 0 is added, laid out and its events handled before the dialog is opened for it.
  m_page->AddChannelRow();
  m_page->LayoutRows();
  PumpEvents();
  bool ran = false;
  m_dialogs.onModal = [&](wxDialog& dialog) {
    auto& d = static_cast<MyCalibDialog&>(dialog);
    // Waiting until the dialog is shown on screen lets GTK realise the boxes before their text and
    // widths are read.
    d.Show();
    guitest::WaitUntil([&] { return d.IsShownOnScreen(); });
    ran = true;
    const struct {
      const char* what;
      wxTextCtrl* box;
      double value;
    } boxes[] = {{"Lux", d.m_luxText, 12345.678901},
                 {"Meter Distance", d.m_meterDistanceText, 2.5},
                 {"Light Size width", d.m_lightWidthText, 0.123456},
                 {"Light Size height", d.m_lightHeightText, 12.5},
                 {"DMX Offset", d.m_dmxOffsetSlider->m_text, 0.123456}};
    // SCOPED_TRACE names the box whose shown text failed.
    for (const auto& b : boxes) {
      SCOPED_TRACE(b.what);
      guitest::ExpectShowsRounded(b.box, {b.value});
    }
    const ShownText nd = ReadShownText(d.m_ndFilterPopup->m_text);
    EXPECT_EQ(nd.text, "ND 0.0 F 0.0");
    // The ND popup's text must fit within the width it has.
    EXPECT_LE(nd.width, nd.room);
    // The dialog computes with the whole numbers, not the shown digits.
    EXPECT_EQ(d.m_lightWidth, 0.123456);
    EXPECT_EQ(d.m_lux, 12345.678901);
    d.Hide();
    return wxID_CANCEL;
  };
  m_page->CalibrateChannel(0);
  // Clearing the handler keeps it from running after its captured locals are gone; ran proves it
  // ran at all.
  m_dialogs.onModal = nullptr;
  EXPECT_TRUE(ran);
}

}  // namespace
