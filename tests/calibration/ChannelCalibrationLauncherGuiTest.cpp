/*
 * Runs the channel calibration dialog from a measure page's channel rows. The fixture installs
 * LaunchChannelCalibration as the page's launcher and adds four channels of types 0, 1, 4 and 5,
 * all with the same nonzero lux, distance, radiance, DMX correction and spectrum. Calibrate
 * replaces each modal run with a scripted one: the test's action gets the live dialog, then the
 * run reports OK only when the dialog's m_accepted is 1. The tests check what the dialog is filled
 * with, that Cancel and the close box change nothing, that OK writes back into both the channel
 * and its row, and that each run makes and destroys its own dialog.
 */
#include "calibration/ChannelCalibrationLauncher.h"

#include <functional>
#include <string>
#include <vector>

#include "calibration/MyCalibDialog.h"
#include "calibration/MyCalibview.h"
#include "channels/MYSpectrumDisplay.h"
#include "channels/MeasureLaunchers.h"
#include "channels/MeasurePageFixture.h"
#include "channels/MyChannelDisplay.h"
#include "model/HsvConversion.h"
#include "model/KelvinToRgb.h"
#include "model/Number.h"
#include "model/sIBLLamp.h"
#include "widgets/ApplyButton.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"

namespace {
using guitest::PumpEvents;
using guitest::ScriptedDialogs;
using guitest::WaitUntil;

/// Everything the launcher may write into a channel, for before/after comparisons.
struct ChannelFields {
  // A snapshot of a channel's writable fields. operator== compares them exactly, spectra included,
  // so any write at all shows up as a difference.
  int type;
  double colorValue, hue, saturationValue, saturation, intensity, radiance, lux, distance,
      dmxCorrection;
  std::vector<double> wavelengths, values;
  bool operator==(const ChannelFields& o) const {
    return type == o.type && colorValue == o.colorValue && hue == o.hue &&
           saturationValue == o.saturationValue && saturation == o.saturation &&
           intensity == o.intensity && radiance == o.radiance && lux == o.lux &&
           distance == o.distance && dmxCorrection == o.dmxCorrection &&
           wavelengths == o.wavelengths && values == o.values;
  }
};
ChannelFields Fields(const ChannellArray& c) {
  return {c.type,     c.colorValue, c.hue,           c.saturationValue,     c.saturation,
          c.intensity, c.radiance,  c.lux,           c.distance,            c.dmxCorrection,
          c.spectrumWavelengths, c.spectrumValues};
}

class LauncherTest : public MeasurePageTest {
 protected:
  void SetUp() override {
    MeasurePageTest::SetUp();
    // The launcher is installed here and cleared in TearDown, so later tests on the measure page
    // do not inherit it.
    SetMeasureLaunchers(MeasureLaunchers{LaunchChannelCalibration, {}});
    Light().areaWidth = 0.25;
    Light().areaHeight = 0.5;
    const ChannelSetup setups[] = {{"warm", 0, 3200, 3200, 0.5, 1},
                                   {"red", 1, 0.0, 0.0, 1.0, 2},
                                   {"master", 4, 0, 0.25, 0.5, 3},
                                   {"strobe", 5, 0, 0.5, 0.25, 4}};
    for (const ChannelSetup& setup : setups) {
      ChannellArray& c = AddTestChannel(setup);
      // Every channel gets the same values, so a write-back lands visibly and a write into the
      // wrong channel shows as a changed lux.
      c.lux = 1200;
      c.distance = 2.5;
      c.radiance = 0.75;
      c.dmxCorrection = 0.125;
      c.saturationValue = 0.9;
      c.spectrumWavelengths = {400, 500, 600};
      c.spectrumValues = {0.25, 1.0, 0.5};
      // Each channel gets its row as it is added; Rows() is then indexed by channel index.
      m_page->AddChannelRow();
    }
    m_page->LayoutRows();
    PumpEvents();
  }
  void TearDown() override {
    SetMeasureLaunchers({});
    MeasurePageTest::TearDown();
  }

  /// Runs the calibration of channel index; during the run, act gets the dialog.
  void Calibrate(int index, const std::function<void(MyCalibDialog&)>& act) {
    // The hook captures act by reference, so it is cleared right after the run and can never
    // outlive this call.
    m_dialogs.onModal = [&](wxDialog& dialog) {
      auto& d = static_cast<MyCalibDialog&>(dialog);
      act(d);
      m_lastAccepted = d.m_accepted;
      // Any m_accepted other than 1, including 0 after Cancel or the close box, ends the run as
      // wxID_CANCEL.
      return d.m_accepted == 1 ? wxID_OK : wxID_CANCEL;
    };
    m_page->CalibrateChannel(index);
    m_dialogs.onModal = nullptr;
  }
  static void PressOk(MyCalibDialog& d) {
    // The press at (3, 3) lands inside the button; the pump then lets its handler run before the
    // scripted run returns.
    guitest::Click(d.m_okButton, wxPoint(3, 3));
    PumpEvents();
  }
  static void PressCancel(MyCalibDialog& d) {
    guitest::Click(d.m_cancelButton, wxPoint(3, 3));
    PumpEvents();
  }

  OwnedList<ControlArray>& Rows() { return m_page->m_rows; }

  ScriptedDialogs m_dialogs;
  int m_lastAccepted = -1;  ///< the last run's m_accepted
};

TEST_F(LauncherTest, FillsTheDialogFromTheChannel) {
  // Channel 1 is the colour channel; its hue 0.25 and saturation 0.5 must reach the dialog's
  // colour fields and its button.
  Light().channels[1]->hue = 0.25;
  Light().channels[1]->saturation = 0.5;
  bool checked = false;
  Calibrate(1, [&](MyCalibDialog& d) {
    checked = true;
    EXPECT_EQ(d.GetTitle(), "Calibrate Channel");
    EXPECT_EQ(d.GetName(), "Calin");
    EXPECT_EQ(d.GetSize(), wxSize(1200, 880));
    EXPECT_EQ(d.GetParent(), m_page);
    EXPECT_EQ(d.GetBackgroundColour(), g_colourWindowBg);
    EXPECT_EQ(d.m_channelIndex, 1);
    EXPECT_EQ(d.m_lightWidth, 0.25);
    EXPECT_EQ(d.m_lightHeight, 0.5);
    EXPECT_EQ(d.m_lux, 1200);
    EXPECT_EQ(d.m_meterDistance, 2.5);
    EXPECT_EQ(d.m_channelType, 1);
    EXPECT_EQ(d.m_channelTypePopup->m_selection, 1);
    EXPECT_EQ(d.m_dmxCorrection, 0.125);
    EXPECT_EQ(d.m_colorValue, 0.25);
    EXPECT_EQ(d.m_saturation, 0.5);
    EXPECT_EQ(d.m_realIntensity, 0.75);
    float r = 0, g = 0, b = 0;
    // The expected colour is the channel's hue and saturation at full value.
    HsvToRgb(0.25f, 0.5f, 1.0f, r, g, b);
    EXPECT_FLOAT_EQ(d.m_channelColor[0], r);
    EXPECT_FLOAT_EQ(d.m_channelColor[1], g);
    EXPECT_FLOAT_EQ(d.m_colorButton->m_blue, b);
    // The boxes show each number with six decimals.
    EXPECT_EQ(d.m_colorValueText->GetValue(), "0.250000");
    EXPECT_EQ(d.m_realIntensityText->GetValue(), "0.750000");
    EXPECT_EQ(d.m_luxText->GetValue(), "1200.000000");
    EXPECT_EQ(d.m_meterDistanceText->GetValue(), "2.500000");
    // The narrow Light Size boxes show what fits of the area; the dialog keeps it whole.
    double shownWidth = 0, shownHeight = 0;
    EXPECT_TRUE(d.m_lightWidthText->GetValue().ToCDouble(&shownWidth));
    EXPECT_TRUE(d.m_lightHeightText->GetValue().ToCDouble(&shownHeight));
    EXPECT_EQ(shownWidth, 0.25);
    EXPECT_EQ(shownHeight, 0.5);
    EXPECT_EQ(d.m_lightWidth, 0.25);
    EXPECT_EQ(d.m_lightHeight, 0.5);
    EXPECT_EQ(d.m_realSaturationSlider->m_value, 0.5);
    EXPECT_EQ(d.m_dmxOffsetSlider->m_value, 0.125);
    // Patch 21 starts black because no photo has been sampled yet.
    EXPECT_EQ(d.m_view->m_patchColors[21][0], 0.0);
    EXPECT_TRUE(d.m_colorValueText->IsShown());  // the rows fit the channel's type
    EXPECT_EQ(d.m_workChannels[0]->spectrumWavelengths, (std::vector<double>{400, 500, 600}));
    EXPECT_EQ(d.m_workChannels[0]->spectrumValues, (std::vector<double>{0.25, 1.0, 0.5}));
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(m_dialogs.modalDialogs, (std::vector<wxString>{"Calibrate Channel"}));
}

// The colour button opens in the channel's own colour: a Kelvin channel's temperature
// (whose hue field holds kelvins, no hue), the hue and saturation of the others.
TEST_F(LauncherTest, OpensInTheColourOfTheChannelsType) {
  Light().channels[0]->saturation = 0.25;
  Light().channels[2]->hue = 2.0 / 3;
  struct Case {
    int index;
    double red, green, blue;
  } cases[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0.5, 0.5, 1}};
  KelvinToRgb(3200, cases[0].red, cases[0].green, cases[0].blue);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Calibrate(c.index, [&](MyCalibDialog& d) {
      EXPECT_NEAR(d.m_colorButton->m_red, c.red, 1e-6);
      EXPECT_NEAR(d.m_colorButton->m_green, c.green, 1e-6);
      EXPECT_NEAR(d.m_colorButton->m_blue, c.blue, 1e-6);
      EXPECT_NEAR(d.m_channelColor[0], c.red, 1e-6);
      EXPECT_NEAR(d.m_channelColor[1], c.green, 1e-6);
      EXPECT_NEAR(d.m_channelColor[2], c.blue, 1e-6);
      PressCancel(d);
    });
  }
}

// Whatever happened in the dialog, Cancel and the close box change nothing.
TEST_F(LauncherTest, CancelAndTheCloseBoxLeaveTheChannel) {
  // edit changes every field that the dialog could write back, both through a text box and
  // directly.
  const auto edit = [](MyCalibDialog& d) {
    d.m_luxText->SetValue("5");
    d.m_channelType = 4;
    d.m_colorValue = 0.9;
    d.m_saturation = 0.1;
    d.m_realIntensity = 9;
    d.m_dmxCorrection = 0.9;
    d.m_channelColor[1] = 0.1;
    d.m_workChannels[0]->spectrumWavelengths = {700};
    d.m_workChannels[0]->spectrumValues = {1};
  };
  // The row's spectrum is captured once; neither run may change what the row shows.
  const std::vector<double> rowValues = Rows()[1]->m_spectrumDisplay->m_values;
  for (int run = 0; run < 2; ++run) {
    const ChannelFields before = Fields(*Light().channels[1]);
    Calibrate(1, [&](MyCalibDialog& d) {
      edit(d);
      if (run == 0) {
        PressCancel(d);
      } else {
        // The real thing: a modal run that the window's close request ends.
        d.CallAfter([&d] { d.Close(); });
        d.ShowModal();
      }
    });
    // Both ways of leaving the dialog must leave m_accepted at 0.
    EXPECT_EQ(m_lastAccepted, 0) << run;
    EXPECT_TRUE(Fields(*Light().channels[1]) == before) << run;
    EXPECT_EQ(Rows()[1]->m_typePopup->m_selection, 1);
    EXPECT_EQ(Rows()[1]->m_spectrumDisplay->m_values, rowValues);
  }
}

TEST_F(LauncherTest, OkWithoutChangesKeepsTheChannelsValues) {
  ChannellArray& c = *Light().channels[1];
  c.hue = 0.5;
  c.colorValue = 0.75;  // replaced by the hue
  c.saturation = 0.5;
  Calibrate(1, PressOk);
  EXPECT_EQ(c.colorValue, 0.5);
  EXPECT_EQ(c.hue, 0.5);
  // saturationValue is the HSV saturation of the dialog's colour. Hue 0.5 at saturation 0.5 gives
  // a colour whose saturation is again 0.5, compared with a float tolerance.
  EXPECT_FLOAT_EQ(c.saturationValue, 0.5);
  EXPECT_EQ(c.lux, 1200);
  EXPECT_EQ(c.distance, 2.5);
  EXPECT_EQ(c.radiance, 0.75);
  EXPECT_EQ(c.spectrumWavelengths, (std::vector<double>{400, 500, 600}));
  EXPECT_EQ(c.spectrumValues, (std::vector<double>{0.25, 1.0, 0.5}));
}

// The colour value box starts from the stored temperature of a Kelvin channel, in either
// field layout, so OK without a change keeps it; other types start from the hue.
TEST_F(LauncherTest, OkWithoutChangesKeepsAKelvinChannelsTemperature) {
  struct Case {
    int type;
    double colorValue, hue;  // as read from MSColor
    const char* shown;
    double after;  // both colour values after OK
  } cases[] = {
      {kChannelKelvin, 3200, 0, "3200.000000", 3200},
      {kChannelKelvin, 3200, 3200, "3200.000000", 3200},
      {kChannelKelvin, 5600, 3200, "5600.000000", 5600},
      {kChannelKelvin, 0, 4500, "4500.000000", 4500},  // only the older field holds it
      {kChannelColor, 0.75, 0.5, "0.500000", 0.5},
      {kChannelColor, 3200, 0, "0.000000", 0},
      {kChannelIntensity, 0.25, 0.5, "0.500000", 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.colorValue << "," << c.hue);
    ChannellArray& ch = *Light().channels[0];
    ch.type = c.type;
    ch.colorValue = c.colorValue;
    ch.hue = c.hue;
    std::string shown;
    Calibrate(0, [&](MyCalibDialog& d) {
      shown = d.m_colorValueText->GetValue().ToStdString();
      PressOk(d);
    });
    // OK writes the shown value into both colour fields, so colorValue and hue agree afterwards.
    EXPECT_EQ(m_lastAccepted, 1);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(ch.colorValue, c.after);
    EXPECT_EQ(ch.hue, c.after);
    EXPECT_EQ(ch.type, c.type);
  }
}

// OK writes the results back, and the row's displays follow.
TEST_F(LauncherTest, OkWritesBackIntoChannelAndRow) {
  struct Case {
    int index;
    int newType;
    double colorValue;
    // An intensity channel's slider shows the radiance, 3.5; a control channel's shows the DMX
    // correction, 0.25. Kelvin and colour channels hide the slider.
    double sliderValue;  // what the row's value slider shows afterwards, -1 when hidden
  };
  const Case cases[] = {
      {0, 0, 5600, -1},     // Kelvin channel
      {1, 1, 0.625, -1},    // colour channel
      {2, 4, 0.375, 3.5},   // intensity channel: radiance
      {3, 5, 0.125, 0.25},  // control channel: DMX correction
      {1, 4, 0.5, 3.5},     // a colour channel that becomes an intensity channel
  };
  for (const Case& c : cases) {
    Calibrate(c.index, [&](MyCalibDialog& d) {
      // Lux and distance are set by typing, so the test also covers parsing the boxes' text into
      // the channel.
      d.m_luxText->SetValue("250.5");
      d.m_meterDistanceText->SetValue("3.25");
      d.m_dmxCorrection = 0.25;
      d.m_channelType = c.newType;
      d.m_colorValue = c.colorValue;
      d.m_saturation = 0.375;
      d.m_realIntensity = 3.5;
      d.m_channelColor[0] = 1.0;
      d.m_channelColor[1] = 0.5;
      d.m_channelColor[2] = 0.25;
      d.m_workChannels[0]->spectrumWavelengths = {450, 550};
      d.m_workChannels[0]->spectrumValues = {1.0, 0.5};
      PressOk(d);
    });
    const ChannellArray& ch = *Light().channels[c.index];
    const ControlArray& row = *Rows()[c.index];
    const std::string at = "channel " + std::to_string(c.index);
    EXPECT_EQ(ch.lux, 250.5) << at;
    EXPECT_EQ(ch.distance, 3.25) << at;
    EXPECT_EQ(ch.dmxCorrection, 0.25) << at;
    EXPECT_EQ(ch.type, c.newType) << at;
    EXPECT_EQ(ch.hue, c.colorValue) << at;
    EXPECT_EQ(ch.colorValue, c.colorValue) << at;
    EXPECT_EQ(ch.saturation, 0.375) << at;
    EXPECT_EQ(ch.radiance, 3.5) << at;
    EXPECT_FLOAT_EQ(ch.saturationValue, 0.75) << at;  // of (1, 0.5, 0.25)
    EXPECT_EQ(ch.spectrumWavelengths, (std::vector<double>{450, 550})) << at;
    EXPECT_EQ(ch.spectrumValues, (std::vector<double>{1.0, 0.5})) << at;

    EXPECT_EQ(row.m_typePopup->m_selection, c.newType) << at;
    EXPECT_EQ(row.m_channelDisplay->m_mode, c.newType) << at;
    EXPECT_EQ(row.m_channelDisplay->m_hue, c.colorValue) << at;
    EXPECT_EQ(row.m_channelDisplay->m_colorValue, c.colorValue) << at;
    EXPECT_EQ(row.m_spectrumDisplay->m_wavelengths, ch.spectrumWavelengths) << at;
    EXPECT_EQ(row.m_spectrumDisplay->m_values, ch.spectrumValues) << at;
    EXPECT_EQ(row.m_valueSlider->IsShown(), c.sliderValue >= 0) << at;
    if (c.sliderValue >= 0) {
      EXPECT_EQ(row.m_valueSlider->m_value, c.sliderValue) << at;
      SCOPED_TRACE(at);
      // The slider's text box must show the rounded value as well as holding it.
      guitest::ExpectShowsRounded(row.m_valueSlider->m_text, {c.sliderValue});
    }
    // The other channels are untouched.
    for (size_t i = 0; i < Light().channels.size(); ++i)
      if (int(i) != c.index) {
        EXPECT_NE(Light().channels[i]->lux, 250.5) << i;
      }
    // Every lux is reset to 1200, so the next case's check that untouched channels differ from
    // 250.5 is not satisfied by an earlier case's write.
    for (auto& other : Light().channels) other->lux = 1200;
  }
}

// The row's calibrate button opens the dialog; a new dialog for every run, each gone
// afterwards (LeakSanitizer checks the runs at exit).
TEST_F(LauncherTest, TheRowsButtonOpensANewDialogEachTime) {
  std::vector<int> indices;
  std::vector<wxDialog*> dialogs;
  // The hook records each run's channel index and cancels at once, without waiting for the dialog.
  m_dialogs.onModal = [&](wxDialog& dialog) {
    indices.push_back(static_cast<MyCalibDialog&>(dialog).m_channelIndex);
    dialogs.push_back(&dialog);
    return wxID_CANCEL;
  };
  for (int i = 0; i < 4; ++i) {
    guitest::Click(Rows()[i]->m_calibrateButton, wxPoint(3, 3));
    // The click's run may happen after Click returns, so the test waits until run i has been
    // recorded.
    ASSERT_TRUE(WaitUntil([&] { return dialogs.size() == size_t(i + 1); }));
    EXPECT_EQ(indices.back(), i);
  }
  PumpEvents();
  // Each run's dialog was destroyed when the run ended.
  for (wxWindow* top : wxTopLevelWindows) EXPECT_EQ(dynamic_cast<MyCalibDialog*>(top), nullptr);
  m_dialogs.onModal = nullptr;
}

// Screenshots of the dialog on a Kelvin channel and on an intensity channel.
TEST_F(LauncherTest, LooksRightOnKelvinAndIntensityChannels) {
  const struct {
    int index;
    const char* file;
  } shots[] = {{0, "calibration-dialog-kelvin.png"}, {2, "calibration-dialog-intensity.png"}};
  for (const auto& shot : shots) {
    Calibrate(shot.index, [&](MyCalibDialog& d) {
      d.Show();
      ASSERT_TRUE(WaitUntil([&] { return d.IsShownOnScreen(); }));
      const wxImage image = guitest::GrabWindow(&d);
      guitest::KeepScreenshot(image, shot.file);
      // Nothing of the output panel is clipped by the panel's edge.
      EXPECT_LT(d.m_dmxOffsetSlider->GetRect().GetRight(), 1180);
      EXPECT_EQ(d.m_realIntensityText->IsShown(), true);
      // The colour value box is shown for the Kelvin channel (index 0) and hidden for the
      // intensity channel.
      EXPECT_EQ(d.m_colorValueText->IsShown(), shot.index == 0);
      PressCancel(d);
    });
  }
}

}  // namespace
