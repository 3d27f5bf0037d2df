/*
 * Drives the whitepoint calibration dialog with four channels and two whitepoints, covering
 * layout, whitepoint editing, the DMX on/off pair, the ways of ending, painting, and a screenshot.
 * Tests act either through real clicks via the X server or by setting values and sending events
 * directly. They then read the dialog's members and the global working light. Text boxes write
 * back into the selected whitepoint of g_workingLight as their text events fire, so the checks
 * read the model.
 */
#include "whitepoint/WhitepointFixture.h"

#include <wx/settings.h>

#include "widgets/ApplyButton.h"
#include "widgets/MyCheckbox.h"
#include "widgets/MyPopup.h"
#include "widgets/MySlider.h"
#include "widgets/MyXIcns.h"

namespace {

using namespace guitest;

class MywpdlgTest : public WhitepointTest {
 protected:
  // Each channel's DMX number is its position plus one, so Red to White get 1 to 4. Each
  // whitepoint has one level per channel.
  void SetUp() override {
    WhitepointTest::SetUp();
    for (const char* name : {"Red", "Green", "Blue", "White"})
      AddChannel(g_workingLight, name, static_cast<int>(g_workingLight.channels.size()) + 1);
    AddWhitepoint(g_workingLight, "Daylight", 5400, {1.0, 0.5, 0.25, 0.0}, "Cam A", "lut1");
    AddWhitepoint(g_workingLight, "Tungsten", 3200, {0.1, 0.2, 0.3, 0.4}, "Cam B", "lut2");
  }

  /// Client point of a whitepoint block, away from its minus icon.
  static wxPoint Block(int k) { return wxPoint(100, 72 * k + 30); }
};

TEST_F(MywpdlgTest, ControlsSitAtTheirPlacesAndStartWithNoWhitepointShown) {
  Mywpdlg& d = OpenDialog();
  EXPECT_EQ(d.GetTitle(), "Calibrate Whitepoint");
  EXPECT_EQ(d.GetName(), "Calin");
  EXPECT_EQ(d.GetSize(), wxSize(1000, 880));

  // Each entry gives name, control, id, position, size and whether the control starts shown. The
  // whitepoint boxes, the DMX off button and the channel list start hidden.
  ExpectPlacements(d, {
      {"camera popup", d.m_cameraPopup, 300, {100, 2}, {100, 15}, true},
      {"camera value", d.m_cameraValueText, 302, {220, 2}, {48, 15}, true},
      {"camera slider", d.m_cameraValueSlider, 301, {270, 2}, {150, 15}, true},
      {"target Kelvin", d.m_targetKelvinText, 303, {100, 510}, {120, 15}, true},
      {"WP name", d.m_wpNameText, 306, {100, 530}, {200, 15}, false},
      {"WP Kelvin", d.m_wpKelvinText, 307, {100, 547}, {200, 15}, false},
      {"WP camera", d.m_wpCameraText, 308, {100, 564}, {200, 15}, false},
      {"WP LUT", d.m_wpLutText, 309, {100, 581}, {200, 15}, false},
      {"auto", d.m_autoWhitepointButton, 386, {450, 510}, {200, 15}, true},
      {"live view", d.m_liveViewCheck, 387, {420, 2}, {-1, -1}, true},
      {"DMX on", d.m_dmxOnButton, 391, {380, 510}, {56, 22}, true},
      {"DMX off", d.m_dmxOffButton, 390, {380, 510}, {56, 22}, false},
      {"whitepoint list", d.m_wpList, 304, {660, 510}, {300, 300}, true},
      {"channel list", d.m_channelList, 305, {660, 20}, {300, 480}, false},
  });

  struct Label {
    wxStaticText* label;
    const char* text;
    wxPoint pos;
  } labels[] = {
      {d.m_cameraSelectLabel, "Camera Select", {10, 2}}, {d.m_targetKelvinLabel, "Target Kelvin", {10, 510}},
      {d.m_wpNameLabel, "WP Name", {10, 530}},           {d.m_wpKelvinLabel, "WP Kelvin", {10, 547}},
      {d.m_wpCameraLabel, "WP Camera", {10, 564}},       {d.m_wpLutLabel, "WP Lut", {10, 581}},
      {d.m_pickLabel, "Pick:", {450, 530}},              {d.m_redCaption, "r", {530, 550}},
      {d.m_greenCaption, "g", {530, 567}},               {d.m_blueCaption, "b", {530, 584}},
      {d.m_redValue, "r", {550, 550}},                   {d.m_greenValue, "g", {550, 567}},
      {d.m_blueValue, "b", {550, 584}},                  {d.m_hueCaption, "h", {530, 610}},
      {d.m_saturationCaption, "s", {530, 627}},          {d.m_valueCaption, "v", {530, 644}},
      {d.m_hueValue, "h", {550, 610}},                   {d.m_saturationValue, "s", {550, 627}},
      {d.m_valueValue, "v", {550, 644}},
  };
  for (const Label& l : labels) {
    SCOPED_TRACE(l.text);
    ASSERT_NE(l.label, nullptr);
    EXPECT_EQ(l.label->GetLabel(), l.text);
    EXPECT_EQ(l.label->GetPosition(), l.pos);
    EXPECT_TRUE(l.label->IsShown()) << "the labels stay while their boxes are hidden";
    EXPECT_EQ(l.label->GetForegroundColour(), g_colourWindowFg);
  }

  // OK and Cancel: skin-sized, near the lower right corner of the client area.
  const wxSize client = d.GetClientSize();
  const wxSize ok = SkinImageSize(g_skinButOk);
  ASSERT_GT(ok.x, 0) << "skins not loaded";
  EXPECT_EQ(d.m_okButton->GetId(), 304);
  // OK sits 50 in from the right and 38 up from the bottom of the client area. Cancel sits 90 in,
  // at the same height.
  EXPECT_EQ(d.m_okButton->GetPosition(), wxPoint(client.x - 50, client.y - 38));
  EXPECT_EQ(d.m_okButton->GetSize(), ok);
  EXPECT_EQ(d.m_cancelButton->GetId(), 305);
  EXPECT_EQ(d.m_cancelButton->GetPosition(), wxPoint(client.x - 90, client.y - 38));

  // No camera: the popup says "none", nothing was found, nothing runs.
  EXPECT_EQ(d.m_cameraPopup->m_text->GetValue(), "none");
  EXPECT_EQ(d.m_cameraPopup->m_count, 1);
  EXPECT_EQ(d.m_cameraCount, 0);
  // Every camera slot stays unfound.
  for (int found : d.m_cameraFound) EXPECT_EQ(found, 0);
  // The slider's range is 10, and its buddy is the camera value box.
  EXPECT_EQ(d.m_cameraValueSlider->m_range, 10);
  EXPECT_EQ(d.m_cameraValueSlider->m_buddyText, d.m_cameraValueText);
  EXPECT_FALSE(d.m_cameraTimer->IsRunning());
  EXPECT_FALSE(d.m_dmxTimer->IsRunning());
  // -1 means no whitepoint and no channel row is chosen.
  EXPECT_EQ(d.m_wpList->m_selection, -1);
  EXPECT_EQ(d.m_channelList->m_currentRow, -1);
  EXPECT_EQ(d.m_accepted, 0);
  EXPECT_EQ(d.m_dmxOutputOn, 0);
  EXPECT_EQ(d.m_artnetNode, nullptr);
}

TEST_F(MywpdlgTest, ClickingAWhitepointShowsItAndTheBoxesWriteBack) {
  Mywpdlg& d = OpenDialog();
  // Block(1) is Tungsten. The wait ends once the whitepoint boxes are shown.
  ASSERT_TRUE(RealClick(d.m_wpList, Block(1), [&] { return d.m_wpNameText->IsShown(); }));
  EXPECT_EQ(d.m_wpList->m_selection, 1);
  EXPECT_EQ(d.m_wpNameText->GetValue(), "Tungsten");
  // Kelvin is shown with six decimals.
  EXPECT_EQ(d.m_wpKelvinText->GetValue(), "3200.000000");
  EXPECT_EQ(d.m_wpCameraText->GetValue(), "Cam B");
  EXPECT_EQ(d.m_wpLutText->GetValue(), "lut2");
  EXPECT_TRUE(d.m_channelList->IsShown());
  EXPECT_EQ(d.m_channelList->m_whitepointIndex, 1);

  WPArray& wp = *g_workingLight.whitepoints[1];
  // Each SetValue fires the box's text event at once, and the lambda checks the selected
  // whitepoint. "6500K" stores 6500 from its leading number. "warm" has no number, so 6500 stays.
  struct Edit {
    wxTextCtrl* box;
    const char* text;
    std::function<bool()> stored;
  } edits[] = {
      {d.m_wpKelvinText, "6500K", [&] { return wp.kelvin == 6500; }},
      {d.m_wpKelvinText, "warm", [&] { return wp.kelvin == 6500; }},  // no number: kept
      {d.m_wpKelvinText, "2700.5", [&] { return wp.kelvin == 2700.5; }},
      {d.m_wpNameText, "", [&] { return wp.name.empty(); }},
      {d.m_wpCameraText, "Cam C", [&] { return wp.camera == "Cam C"; }},
      {d.m_wpLutText, "lut9", [&] { return wp.lut == "lut9"; }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.text);
    e.box->SetValue(e.text);
    EXPECT_TRUE(e.stored());
  }
  EXPECT_EQ(g_workingLight.whitepoints[0]->name, "Daylight") << "only the selected one changes";

  // Selecting the other whitepoint shows its values; its own fields are untouched.
  ASSERT_TRUE(RealClick(d.m_wpList, Block(0), [&] { return d.m_wpList->m_selection == 0; }));
  EXPECT_EQ(d.m_wpNameText->GetValue(), "Daylight");
  EXPECT_EQ(d.m_wpKelvinText->GetValue(), "5400.000000");
  EXPECT_EQ(g_workingLight.whitepoints[0]->kelvin, 5400);
  EXPECT_EQ(g_workingLight.whitepoints[1]->camera, "Cam C");
}

TEST_F(MywpdlgTest, AddingAndDeletingLeaveNoWhitepointShown) {
  Mywpdlg& d = OpenDialog();
  ASSERT_TRUE(RealClick(d.m_wpList, Block(0), [&] { return d.m_wpNameText->IsShown(); }));

  // The Add row below the last block.
  ASSERT_TRUE(RealClick(d.m_wpList, wxPoint(60, 72 * 2 + 8),
                        [&] { return g_workingLight.whitepoints.size() == 3; }));
  // The added whitepoint has no name, 5400 K, and one zero level and one index per channel, 0 to
  // 3.
  const WPArray& added = *g_workingLight.whitepoints[2];
  EXPECT_EQ(added.name, "");
  EXPECT_EQ(added.kelvin, 5400);
  EXPECT_EQ(added.levels, std::vector<double>(4, 0.0));
  EXPECT_EQ(added.channelIndices, (std::vector<int>{0, 1, 2, 3}));
  // Adding clears the selection, which hides the whitepoint boxes and the channel list.
  EXPECT_EQ(d.m_wpList->m_selection, -1);
  EXPECT_FALSE(d.m_wpNameText->IsShown());
  EXPECT_FALSE(d.m_channelList->IsShown());

  // The minus icon of the first block.
  ASSERT_TRUE(RealClick(d.m_wpList, wxPoint(267, 6),
                        [&] { return g_workingLight.whitepoints.size() == 2; }));
  // Daylight is removed, so Tungsten moves to index 0, and the selection stays cleared.
  EXPECT_EQ(g_workingLight.whitepoints[0]->name, "Tungsten");
  EXPECT_EQ(d.m_wpList->m_selection, -1);
  EXPECT_FALSE(d.m_wpKelvinText->IsShown());
}

TEST_F(MywpdlgTest, TextEventsWithoutASelectionChangeNothing) {
  Mywpdlg& d = OpenDialog();
  // No whitepoint is chosen, so these text events must leave both whitepoints as the fixture made
  // them.
  d.m_wpNameText->SetValue("stray");
  d.m_wpKelvinText->SetValue("1000");
  EXPECT_EQ(g_workingLight.whitepoints[0]->name, "Daylight");
  EXPECT_EQ(g_workingLight.whitepoints[0]->kelvin, 5400);
  EXPECT_EQ(g_workingLight.whitepoints[1]->kelvin, 3200);
}

TEST_F(MywpdlgTest, WithoutACameraLiveViewStaysOff) {
  Mywpdlg& d = OpenDialog();
  int presses = 0;
  // Counts presses of the live-view box. The Skip lets the dialog's own handler run as well.
  d.Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
    if (e.GetId() == Mywpdlg::kLiveViewId) ++presses;
    e.Skip();
  });
  ASSERT_TRUE(RealClick(d.m_liveViewCheck, wxPoint(5, 7), [&] { return presses == 1; }));
  // Without a camera the press leaves the box unchecked and the timer stopped.
  EXPECT_EQ(d.m_liveViewCheck->m_state, 0);
  EXPECT_FALSE(d.m_cameraTimer->IsRunning());

  // The camera value box feeds the slider.
  d.m_cameraValueText->SetValue("7.5");
  // Setting the value box moves the slider to the same number.
  EXPECT_EQ(d.m_cameraValueSlider->m_value, 7.5);
}

TEST_F(MywpdlgTest, TheShownDmxButtonSwapsThePairEachTime) {
  Mywpdlg& d = OpenDialog();
  // The middle of the 56 by 22 button.
  const wxPoint middle(28, 11);
  ASSERT_TRUE(RealClick(d.m_dmxOnButton, middle, [&] { return d.m_dmxOutputOn == 1; }));
  EXPECT_TRUE(d.m_dmxTimer->IsRunning());
  // Armed for 100 ms; on a loaded machine a tick may already have re-armed it for what is
  // left to the next deadline.
  EXPECT_GT(d.m_dmxTimer->GetInterval(), 0);
  EXPECT_LE(d.m_dmxTimer->GetInterval(), 100);
  // One-shot, re-armed at each tick for the next 100 ms deadline.
  EXPECT_TRUE(d.m_dmxTimer->IsOneShot());
  EXPECT_EQ(d.m_dmxBusy, 0);
  EXPECT_FALSE(d.m_dmxOnButton->IsShown());
  EXPECT_TRUE(d.m_dmxOffButton->IsShown());

  // The same place now holds the off button.
  ASSERT_TRUE(RealClick(d.m_dmxOffButton, middle, [&] { return d.m_dmxOutputOn == 0; }));
  EXPECT_FALSE(d.m_dmxTimer->IsRunning());
  // Busy is 0 while output runs and 1 once it is switched off. The on and off buttons swap in the
  // same place.
  EXPECT_EQ(d.m_dmxBusy, 1);
  EXPECT_TRUE(d.m_dmxOnButton->IsShown());
  EXPECT_FALSE(d.m_dmxOffButton->IsShown());
}

TEST_F(MywpdlgTest, OkCancelAndTheCloseBoxEndTheRunWithBothTimersStopped) {
  struct Case {
    const char* how;
    int accepted;
  };
  for (const Case& c : {Case{"OK", 1}, Case{"Cancel", 0}, Case{"close box", 0}}) {
    SCOPED_TRACE(c.how);
    Mywpdlg& d = OpenDialog();
    // 7 is neither outcome, so the check after the run proves the ending wrote 1 or 0.
    d.m_accepted = 7;
    int result = -1;
    m_dialogs.onModal = [&](wxDialog&) {
      // Inside a real modal loop, so ending it is what is tested.
      wxTheApp->CallAfter([&] {
        // DMX output and the camera timer are started first, so each way of ending has to stop
        // both.
        wxCommandEvent on(wxEVT_BUTTON, Mywpdlg::kDmxOnId);
        d.GetEventHandler()->ProcessEvent(on);
        d.m_cameraTimer->Start(100);
        if (c.how == std::string("close box")) {
          d.Close();  // as the window manager's close asks
        } else {
          ApplyButton* button = c.accepted ? d.m_okButton : d.m_cancelButton;
          Click(button, wxPoint(3, 3));
        }
      });
      return d.ShowModal();
    };
    result = GetModalDialogs().RunModal(d);
    m_dialogs.onModal = nullptr;
    EXPECT_NE(result, 0);
    EXPECT_EQ(d.m_accepted, c.accepted);
    EXPECT_FALSE(d.m_dmxTimer->IsRunning());
    EXPECT_FALSE(d.m_cameraTimer->IsRunning());
    EXPECT_FALSE(d.IsShown());
    d.Destroy();
    // This dialog is already destroyed, so m_dialog is cleared and the pump lets the deletion run
    // before the next case.
    m_dialog = nullptr;
    PumpEvents();
  }
}

TEST_F(MywpdlgTest, PaintsTheBackgroundAndTheCornerBehindOkAndCancel) {
  Mywpdlg& d = OpenDialog();
  wxImage shot = GrabWindow(&d);
  ASSERT_TRUE(shot.IsOk());
  const wxSize client = d.GetClientSize();
  // 640,700 is clear of every control and shows the plain background.
  EXPECT_EQ(PixelAt(shot, 640, 700), g_colourWindowBg);
  // The rounded rectangle begins 100 in from the right and 30 up from the bottom.
  EXPECT_EQ(PixelAt(shot, client.x - 3, client.y - 3), g_colourTitleBar);
  EXPECT_EQ(PixelAt(shot, client.x - 60, client.y - 10), g_colourTitleBar);
  // 105 in from the right lies outside the rectangle. 99 in and 29 up is inside its bounds but in
  // the rounded-off corner. 95 in and 5 up is inside.
  EXPECT_EQ(PixelAt(shot, client.x - 105, client.y - 10), g_colourWindowBg);
  EXPECT_EQ(PixelAt(shot, client.x - 99, client.y - 29), g_colourWindowBg) << "rounded corner";
  EXPECT_EQ(PixelAt(shot, client.x - 95, client.y - 5), g_colourTitleBar);
}

}  // namespace

namespace {

// Three whitepoints and four channels, the second whitepoint chosen with a real click and
// the pointer on the second channel row. LUMAVAR_WHITEPOINT_SCREENSHOT=<file> keeps a
// picture of it for a person to look at.
TEST_F(MywpdlgTest, ChosenWhitepointAndHoveredChannelOnScreen) {
  // The path is optional; without it the selection and the grab are still checked.
  const char* path = std::getenv("LUMAVAR_WHITEPOINT_SCREENSHOT");
  AddWhitepoint(g_workingLight, "Cool white", 6500, {0.3, 0.6, 1.0, 0.8}, "Cam C", "lut3");
  g_workingLight.channels[0]->name = "Red";
  Mywpdlg& d = OpenDialog();
  ASSERT_TRUE(RealClick(d.m_wpList, Block(1), [&] { return d.m_wpNameText->IsShown(); }));
  wxUIActionSimulator sim;
  // y 63 lands in the second channel row, as the wait for row 1 confirms.
  sim.MouseMove(d.m_channelList->ClientToScreen(wxPoint(20, 53 + 10)));
  ASSERT_TRUE(WaitUntil([&] { return d.m_channelList->m_currentRow == 1; }));
  EXPECT_EQ(d.m_wpList->m_selection, 1);
  const wxImage shown = GrabWindow(&d);
  EXPECT_TRUE(shown.IsOk());
  // The picture is written as PNG only when the variable is set.
  if (path) shown.SaveFile(path, wxBITMAP_TYPE_PNG);
}

}  // namespace
