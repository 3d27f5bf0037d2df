// Every window used with the keyboard alone, under a window manager, with real keys sent
// through the X server: Tab visits the controls that act in reading order, each stop
// shows the focus on screen, Space and Return do what a click does, and Escape and
// Return end each dialog as its Cancel and OK do.
#include "support/GuiTest.h"
#include "support/KeyboardDriving.h"
#include "support/WindowManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/timer.h>

#include "app/FrameFixture.h"
#include "app/MyColorButCanvas.h"
#include "app/MyConfigDialog.h"
#include "app/MyFrame.h"
#include "app/MyTxtCanvas.h"
#include "browser/BrowseDialogFixture.h"
#include "browser/BrowseTestFiles.h"
#include "browser/MyBrowseCanvas.h"
#include "browser/MyBrowseDialog.h"
#include "browser/MyBrowseViewGL.h"
#include "browser/MyElmentCanvas.h"
#include "calibration/MyCalibDialog.h"
#include "channels/ControlArray.h"
#include "channels/MeasureLaunchers.h"
#include "channels/MyMeasureCanvas.h"
#include "editor/MyBWCanvas.h"
#include "model/CurrentSet.h"
#include "model/WhitepointRules.h"
#include "settings/Settings.h"
#include "model/ChannellArray.h"
#include "whitepoint/MyWBCanvas.h"
#include "whitepoint/MyWChanCanvas.h"
#include "whitepoint/Mywpdlg.h"
#include "widgets/ApplyButton.h"
#include "widgets/MyAboutDialog.h"
#include "widgets/MyCheckbox.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"
#include "widgets/MyXIcns.h"

namespace {

using namespace guitest;

constexpr int kStuck = 4242;
constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

// The text box a slider or a drop-down takes the focus in.
wxWindow* Box(MySliderNew* slider) { return slider->m_text; }
wxWindow* Box(MyPopupBase* field) { return field->m_text; }

// Where the ring of a stop lies, in its client coordinates, and how it is read: around
// the selected row of a list that has one, else around what has the focus.
struct Ring {
  wxRect rect;
  RingRead read;
};

Ring RingOf(wxWindow* stop) {
  const wxRect whole(stop->GetClientSize());
  // The set list's rows run to its sides, under its selected one too: read at top and
  // bottom. The details box's text may come close to its inner row.
  if (dynamic_cast<MyBrowseCanvas*>(stop)) return {whole, {kRingTop | kRingBottom}};
  if (dynamic_cast<wxTextCtrl*>(stop) && stop->HasFlag(wxTE_MULTILINE))
    return {whole, {kRingTop | kRingBottom, stop->GetBackgroundColour(), 1, true}};
  if (auto* strip = dynamic_cast<MyElmentCanvas*>(stop))
    return {strip->m_hover >= 0 ? wxRect(strip->CalcScrolledPosition(
                                             wxPoint(28 * strip->m_hover, 0)),
                                         wxSize(25, 35))
                                : whole,
            // The whole strip's sides run past the first element and the empty end.
            {strip->m_hover >= 0 ? kRingLeft | kRingRight : kRingTop | kRingBottom}};
  if (auto* list = dynamic_cast<MyWBCanvas*>(stop); list && list->m_selection >= 0)
    return {wxRect(list->CalcScrolledPosition(wxPoint(0, list->m_rowHeight * list->m_selection)),
                   wxSize(list->m_rowWidth, list->m_rowHeight - 2)),
            {}};
  if (auto* channels = dynamic_cast<MyWChanCanvas*>(stop); channels && channels->m_currentRow >= 0)
    return {wxRect(channels->CalcScrolledPosition(
                       wxPoint(0, channels->m_rowHeight * channels->m_currentRow)),
                   wxSize(channels->m_rowWidth, channels->m_rowHeight - 2)),
            {}};
  // The ring goes round the box left of the label, read at its top.
  if (auto* box = dynamic_cast<MyCheckbox*>(stop))
    return {wxRect(0, 0, box->m_label->GetPosition().x, box->GetClientSize().y), {kRingTop}};
  // A button's picture comes close to its sides, and a button at the end of a field has
  // the field beside it: the ring is read at its top. Text is no colour of the button's.
  if (dynamic_cast<MyXIcns*>(stop)) return {whole, {kRingTop, stop->GetBackgroundColour()}};
  if (dynamic_cast<SkinBitmapButton*>(stop) || dynamic_cast<MyColorButton*>(stop))
    return {whole, {kRingTop}};
  // A text box's text, selected as Tab enters it, covers the ring's inner row where it
  // reaches: the ring stands out from the box's colour. The box of a slider or drop-down
  // is cut short at the bottom, and its text fills it from the left.
  wxWindow* owner = stop->GetParent();
  const wxColour face = stop->GetBackgroundColour();
  if (dynamic_cast<MySliderNew*>(owner) || dynamic_cast<MyPopupBase*>(owner))
    return {whole, {kRingRight, face, 1, true}};
  // The folder field's lower side touches the next line.
  if (dynamic_cast<MyTxtCanvas*>(owner)) return {whole, {kRingTop, face, 1, true}};
  if (dynamic_cast<wxTextCtrl*>(stop)) return {whole, {kRingTop | kRingBottom, face, 1, true}};
  // A native button draws its mark on its face, whose label is no colour of the face's.
  if (dynamic_cast<wxButton*>(stop)) return {whole, {kRingTop | kRingBottom, face}};
  // The folder list's ring lies inside its border.
  if (dynamic_cast<MyTxtCanvas*>(stop)) return {whole, {kRingAll, wxColour(), 2}};
  return {whole, {}};
}

// Whether the screen shows where the focus is: a ring that stands out by 3:1 or more
// both from what it surrounds and from what lies around it, read from the pixels.
void ExpectShowsFocus(wxWindow* stop) {
  const Ring ring = RingOf(stop);
  std::string seen;
  EXPECT_GE(FocusRingContrastOnScreen(stop, ring.rect, ring.read, &seen), 3.0)
      << "outside, ring, inside: " << seen;
}

std::string Name(const std::vector<std::pair<const char*, wxWindow*>>& stops, wxWindow* w) {
  for (const auto& s : stops)
    if (s.second == w) return s.first;
  if (!w) return "nothing";
  return std::string("an unlisted ") + wxString(w->GetClassInfo()->GetClassName()).ToStdString() +
         " at " + std::to_string(w->GetPosition().x) + "," + std::to_string(w->GetPosition().y);
}

// Shift+Tab from the second stop reaches the first, Tab goes from there through the rest
// in order, each showing the focus; Shift+Tab walks back.
void ExpectTabOrder(const std::vector<std::pair<const char*, wxWindow*>>& stops) {
  ASSERT_GE(stops.size(), 2u);
  stops[1].second->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == stops[1].second; }));
  {
    SCOPED_TRACE(std::string("Shift+Tab from ") + stops[1].first);
    wxWindow* first = TabThrough(1, true)[0];
    ASSERT_EQ(first, stops[0].second) << "went to " << Name(stops, first);
    ExpectShowsFocus(first);
  }
  for (size_t i = 1; i < stops.size(); ++i) {
    const std::vector<wxWindow*> now = TabThrough(1);
    SCOPED_TRACE(std::string("Tab from ") + stops[i - 1].first);
    ASSERT_EQ(now[0], stops[i].second) << "went to " << Name(stops, now[0]) << ", not "
                                       << stops[i].first;
    ExpectShowsFocus(now[0]);
  }
  const std::vector<wxWindow*> back = TabThrough(1, true);
  EXPECT_EQ(back[0], stops[stops.size() - 2].second) << "went back to " << Name(stops, back[0]);
}

// Space or Return on the focused control: one click's event from it.
void ExpectKeyClicks(wxWindow* control, int key) {
  EventRecorder clicks(control, wxEVT_BUTTON);
  control->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == control; }));
  PressKey(key);
  EXPECT_TRUE(WaitUntil([&] { return clicks.count() == 1; }, 1000));
  ASSERT_EQ(clicks.count(), 1u);
  EXPECT_EQ(clicks.entries[0].id, control->GetId());
}

// Space or Return on the focused control: the dialog a click opens is asked for.
void ExpectKeyAsks(wxWindow* control, int key, const std::function<bool()>& asked) {
  control->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == control; }));
  PressKey(key);
  EXPECT_TRUE(WaitUntil(asked, 1000));
}

class KeyboardTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_manager.Running()) << "openbox is needed (scripts/install-deps.sh)";
    frametest::ResetProgramState();
    m_frame = new MyFrame("Lumavar");
    m_frame->Show();
    WaitUntilPlaced(*m_frame);
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    PumpEvents();
    SetDefaultInterfaceColours();
  }

  // Runs the dialog modally and drives it with drive once the window manager placed it;
  // returns what the run ended with (kStuck when drive did not end it).
  int RunDriven(wxDialog& dialog, const std::function<void()>& drive) {
    wxTimer start, guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (dialog.IsModal()) dialog.EndModal(kStuck);
    });
    start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      WaitUntilPlaced(dialog);
      drive();
      guard.StartOnce(2000);
    });
    start.StartOnce(50);
    return dialog.ShowModal();
  }

  // Return in box ends a run as OK does, Escape ends the next as Cancel does.
  void ExpectReturnIsOkAndEscapeCancel(wxDialog& dialog, wxWindow* box, const int& accepted) {
    const int result = RunDriven(dialog, [&] {
      box->SetFocus();
      WaitUntil([&] { return wxWindow::FindFocus() == box; });
      PressKey(WXK_RETURN);
    });
    EXPECT_NE(result, kStuck);
    EXPECT_EQ(accepted, 1);
    EXPECT_NE(RunDriven(dialog, [] { PressKey(WXK_ESCAPE); }), kStuck);
    EXPECT_EQ(accepted, 0);
  }

  ScopedWindowManager m_manager;  // before any window, as on a desktop
  frametest::ExeFolder m_exe{true};
  ScriptedDialogs m_dialogs;
  MyFrame* m_frame = nullptr;
};

// The main window's header, in reading order: the stops every page starts with.
std::vector<std::pair<const char*, wxWindow*>> HeaderStops(MyFrame& f) {
  return {{"Generate Icon", f.m_generateIconButton},
          {"Name", f.m_nameText},
          {"Icon File", f.m_iconFileText},
          {"Icon File ...", f.m_iconFileButton},
          {"Preview File", f.m_previewFileText},
          {"Preview File ...", f.m_previewFileButton},
          {"Author", f.m_authorText},
          {"Location", f.m_locationText},
          {"Comment", f.m_commentText},
          {"Link", f.m_linkText},
          {"Set", f.m_setTabButton},
          {"Measure", f.m_measureTabButton}};
}

// The program colours the main window once its controls exist: their rings follow.
TEST_F(KeyboardTest, MainWindowHeaderOnTheWindowColour) {
  MyFrame& f = *m_frame;
  f.SetBackgroundColour(g_colourWindowBg);
  f.Refresh();
  ExpectTabOrder(HeaderStops(f));
}

TEST_F(KeyboardTest, MainWindowAndItsPages) {
  MyFrame& f = *m_frame;
  MyBWCanvas& e = *f.m_editorPage;
  std::vector<std::pair<const char*, wxWindow*>> stops = HeaderStops(f);
  stops.insert(stops.end(), {{"BW Name", e.m_nameText},
                             {"Image File", e.m_imageFileText},
                             {"Image File ...", e.m_imageFileButton},
                             {"Mask File", e.m_maskFileText},
                             {"Mask File ...", e.m_maskFileButton},
                             {"Generate Mask", e.m_generateMaskButton},
                             {"Width", Box(e.m_widthSlider)},
                             {"Height", Box(e.m_heightSlider)},
                             {"Auto Texture Size", e.m_autoTextureSizeButton},
                             {"AreaWidth", Box(e.m_areaWidthSlider)},
                             {"Auto Area Size", e.m_autoAreaSizeButton},
                             {"AreaHeight", Box(e.m_areaHeightSlider)},
                             {"Light Color", e.m_colorText},
                             {"Light Color swatch", e.m_colorSwatch},
                             {"Multiply", e.m_multiplyText},
                             {"Auto Light", e.m_autoLightButton},
                             {"Object File", e.m_objectFileText},
                             {"Object File ...", e.m_objectFileButton},
                             {"Generate Object", e.m_generateObjectButton},
                             {"Object Frame", e.m_frameFileText},
                             {"Object Frame ...", e.m_frameFileButton},
                             {"Frame Color", e.m_frameColorText},
                             {"Frame Color swatch", e.m_frameColorSwatch},
                             {"Scale", Box(e.m_scaleSlider)},
                             {"Shape", Box(e.m_shapePopup)},
                             {"Camera Kelvin", e.m_cameraKelvinText},
                             {"DMX Base", e.m_dmxBaseText},
                             {"DMX Offset", e.m_dmxOffsetText}});
  ExpectTabOrder(stops);

  // The file pickers ask the seam on Space and on Return, as on a click.
  for (ApplyButton* picker : {f.m_iconFileButton, f.m_previewFileButton, e.m_imageFileButton,
                              e.m_maskFileButton, e.m_objectFileButton, e.m_frameFileButton}) {
    for (int key : {WXK_SPACE, WXK_RETURN}) {
      const size_t asked = m_dialogs.files.size();
      ExpectKeyClicks(picker, key);
      EXPECT_EQ(m_dialogs.files.size(), asked + 1);
    }
  }
  // A swatch opens the colour dialog.
  ExpectKeyAsks(e.m_colorSwatch, WXK_SPACE, [&] { return m_dialogs.colours.size() == 1; });

  // The Measure tab from the keyboard shows the Measurement page, whose controls follow.
  f.m_measureTabButton->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == f.m_measureTabButton; }));
  PressKey(WXK_SPACE);
  ASSERT_TRUE(WaitUntil([&] { return f.m_measurePage->IsShown(); }));
  MyMeasureCanvas& m = *f.m_measurePage;
  ExpectTabOrder({{"Measure", f.m_measureTabButton},
                  {"Comment", m.m_commentText},
                  {"Measure Distance", Box(m.m_measureDistanceSlider)},
                  {"Burn Time", Box(m.m_burnTimeSlider)},
                  {"Light Type", Box(m.m_lightTypePopup)},
                  {"Edit Whitepoint", m.m_editWhitepointButton},
                  {"Add Channel", m.m_addChannelButton}});
  const size_t rows = m.m_rows.size();
  ExpectKeyClicks(m.m_addChannelButton, WXK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return m.m_rows.size() == rows + 1; }));
  // The new row's controls come between Edit Whitepoint and Add Channel, each showing
  // the focus.
  m.m_editWhitepointButton->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == m.m_editWhitepointButton; }));
  int rowStops = 0;
  for (; rowStops < 12; ++rowStops) {
    wxWindow* stop = TabThrough(1)[0];
    if (stop == m.m_addChannelButton) break;
    ASSERT_TRUE(stop && (stop->GetParent() == &m || stop->GetParent()->GetParent() == &m));
    ExpectShowsFocus(stop);
  }
  EXPECT_GT(rowStops, 3);
  EXPECT_LT(rowStops, 12) << "Add Channel never came";
  KeepScreenshot(GrabWindow(m_frame), "keyboard-measure.png");
}

TEST_F(KeyboardTest, ConfigurationDialogAndColourEditor) {
  MyConfigDialog dialog(m_frame, wxID_ANY, "Lumavar Config", wxDefaultPosition,
                        wxSize(450, 580), kStyle, "ConfigDialog");
  const int result = RunDriven(dialog, [&] {
    MyColorButCanvas& c = *dialog.m_colourEditor;
    std::vector<std::pair<const char*, wxWindow*>> stops = {
        {"option button", dialog.m_optionButton},
        {"folder list", dialog.m_folderList},
        // The folder list's add mark; remove and choose show on a selected line only.
        {"Add Folder", dialog.m_folderList->m_addMark},
        {"Plugin Dir", dialog.m_pluginDirField},
        {"Plugin Dir ...", dialog.m_folderButton},
        {"PC IP", dialog.m_artnetIpField},
        {"Universe", dialog.m_universeField},
        {"Subnet", dialog.m_subnetField}};
    static const char* const kSwatches[] = {"swatch 1", "swatch 2", "swatch 3", "swatch 4",
                                            "swatch 5", "swatch 6", "swatch 7", "swatch 8",
                                            "swatch 9", "swatch 10", "swatch 11"};
    for (int i = 0; i < MyColorButCanvas::kSwatchCount; ++i)
      stops.push_back({kSwatches[i], c.m_swatches[i]});
    stops.push_back({"theme", Box(c.m_themePopup)});
    stops.push_back({"Cancel", dialog.m_cancelButton});
    stops.push_back({"OK", dialog.m_okButton});
    ExpectTabOrder(stops);
    KeepScreenshot(GrabWindow(&dialog), "keyboard-configuration.png");

    // The option button shows the option fields, on Space and Return as on a click.
    for (int key : {WXK_SPACE, WXK_RETURN}) {
      dialog.m_pluginDirField->Hide();
      ExpectKeyClicks(dialog.m_optionButton, key);
      EXPECT_TRUE(WaitUntil([&] { return dialog.m_pluginDirField->IsShown(); }));
    }
    // The folder button beside Plugin Dir takes the keys a click stands for.
    for (int key : {WXK_SPACE, WXK_RETURN}) ExpectKeyClicks(dialog.m_folderButton, key);
    EXPECT_TRUE(dialog.IsModal());
    ExpectKeyAsks(c.m_swatches[3], WXK_RETURN, [&] { return m_dialogs.colours.size() == 1; });
    dialog.EndModal(wxID_CANCEL);
  });
  EXPECT_NE(result, kStuck);
  ExpectReturnIsOkAndEscapeCancel(dialog, dialog.m_artnetIpField, dialog.m_accepted);
}

// The folder list's lines are selected by keys; the selected line's remove and folder
// marks, its field and the add mark then follow the list in Tab order and act on keys.
TEST_F(KeyboardTest, FolderListLinesFromTheKeyboard) {
  MyConfigDialog dialog(m_frame, wxID_ANY, "Lumavar Config", wxDefaultPosition,
                        wxSize(450, 580), kStyle, "ConfigDialog");
  MyTxtCanvas& list = *dialog.m_folderList;
  const int result = RunDriven(dialog, [&] {
    list.m_lines.Clear();
    list.m_lines.Add("/sets/a");
    list.m_lines.Add("/sets/b");
    list.m_selection = -1;
    list.Refresh();
    list.SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &list; }));
    PressKey(WXK_DOWN);
    PressKey(WXK_DOWN);
    ASSERT_TRUE(WaitUntil([&] { return list.m_selection == 1; }));
    PressKey(WXK_UP);
    ASSERT_TRUE(WaitUntil([&] { return list.m_selection == 0; }));
    EXPECT_TRUE(list.m_editField->IsShown());
    EXPECT_EQ(list.m_editField->GetValue(), "/sets/a");
    ExpectShowsFocus(&list);
    KeepScreenshot(GrabWindow(&dialog), "keyboard-folder-list.png");
    ExpectTabOrder({{"folder list", &list},
                    {"Remove Folder", list.m_removeMark},
                    {"folder field", list.m_editField},
                    {"Choose Folder", list.m_chooseMark},
                    {"Add Folder", list.m_addMark},
                    {"Plugin Dir", dialog.m_pluginDirField}});
    // Shift+Tab from the first mark goes back to the lines.
    list.m_removeMark->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == list.m_removeMark; }));
    EXPECT_EQ(TabThrough(1, true)[0], &list);

    m_dialogs.folderAnswers = {"/chosen"};
    ExpectKeyAsks(list.m_chooseMark, WXK_RETURN, [&] { return m_dialogs.folders.size() == 1; });
    EXPECT_EQ(m_dialogs.folders[0].defaultPath, "/sets/a");
    EXPECT_EQ(list.m_lines[0], "/chosen");
    ExpectKeyAsks(list.m_removeMark, WXK_SPACE, [&] { return list.m_lines.size() == 1; });
    EXPECT_EQ(list.m_lines[0], "/sets/b");
    // Removing the last line takes the mark away; the keyboard stays in the list.
    PressKey(WXK_SPACE);
    ASSERT_TRUE(WaitUntil([&] { return list.m_lines.empty(); }));
    EXPECT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &list; }));
    dialog.EndModal(wxID_CANCEL);
  });
  EXPECT_NE(result, kStuck);
}

TEST_F(KeyboardTest, CalibrationDialog) {
  MyCalibDialog dialog(m_frame, wxID_ANY, "Calibrate Channel", wxDefaultPosition,
                       wxSize(1200, 880), kStyle, "Calin");
  RunDriven(dialog, [&] {
    ExpectTabOrder({{"Load Reference", dialog.m_loadReferenceButton},
                    {"Gen Pseudo Spectrum", dialog.m_pseudoSpectrumButton},
                    {"Exposure", dialog.m_exposureText},
                    {"F-Stop", dialog.m_fNumberText},
                    {"ISO", dialog.m_isoText},
                    {"Filter", Box(dialog.m_ndFilterPopup)},
                    {"Load Spectrum", dialog.m_loadSpectrumButton},
                    {"Gen Color from Spectrum", dialog.m_colorFromSpectrumButton},
                    {"Gen Color from Patch", dialog.m_colorFromPatchButton},
                    {"Lux", dialog.m_luxText},
                    {"Meter Distance", dialog.m_meterDistanceText},
                    {"Light Size width", dialog.m_lightWidthText},
                    {"Light Size height", dialog.m_lightHeightText},
                    {"Gen Intensity from Meter", dialog.m_intensityFromMeterButton},
                    {"Checker Distance", dialog.m_checkerDistanceText},
                    {"Camera Distance", dialog.m_cameraDistanceText},
                    {"Checker Size", dialog.m_checkerSizeText},
                    {"Gen Intensity from Patch", dialog.m_intensityFromPatchButton},
                    {"Channel Type", Box(dialog.m_channelTypePopup)},
                    {"Channel Color swatch", dialog.m_colorButton},
                    {"Channel Color", dialog.m_colorValueText},
                    {"Real Intensity", dialog.m_realIntensityText},
                    {"Dial Intensity", Box(dialog.m_dialIntensitySlider)},
                    {"Real Saturation", Box(dialog.m_realSaturationSlider)},
                    {"Dial Saturation", Box(dialog.m_dialSaturationSlider)},
                    {"DMX Offset", Box(dialog.m_dmxOffsetSlider)},
                    {"Cancel", dialog.m_cancelButton},
                    {"OK", dialog.m_okButton}});
    KeepScreenshot(GrabWindow(&dialog), "keyboard-calibration.png");
    for (MyXIcns* picker : {dialog.m_loadReferenceButton, dialog.m_loadSpectrumButton}) {
      const size_t asked = m_dialogs.files.size();
      ExpectKeyClicks(picker, WXK_SPACE);
      EXPECT_EQ(m_dialogs.files.size(), asked + 1);
    }
    dialog.EndModal(wxID_CANCEL);
  });
  ExpectReturnIsOkAndEscapeCancel(dialog, dialog.m_luxText, dialog.m_accepted);
}

TEST_F(KeyboardTest, WhitepointDialog) {
  g_workingLight.ClearLists();
  for (const char* name : {"Red", "Green"}) {
    auto channel = std::make_unique<ChannellArray>();
    channel->name = name;
    g_workingLight.channels.push_back(std::move(channel));
  }
  for (const char* name : {"A", "B"}) AppendNewWhitepoint(g_workingLight).name = name;
  const auto names = [] {
    std::vector<std::string> all;
    for (const auto& wp : g_workingLight.whitepoints) all.push_back(wp->name.ToStdString());
    return all;
  };
  Mywpdlg dialog(m_frame, wxID_ANY, "Calibrate Whitepoint", wxDefaultPosition,
                 wxSize(1000, 880), kStyle, "Calin");
  MyWBCanvas* list = dialog.m_wpList;
  RunDriven(dialog, [&] {
    ExpectTabOrder({{"camera", Box(dialog.m_cameraPopup)},
                    {"camera value", dialog.m_cameraValueText},
                    {"Live View", dialog.m_liveViewCheck},
                    {"Target Kelvin", dialog.m_targetKelvinText},
                    {"DMX on", dialog.m_dmxOnButton},
                    {"Auto Whitepoint", dialog.m_autoWhitepointButton},
                    {"whitepoints", list},
                    {"Add Whitepoint", list->m_addButton},
                    {"Cancel", dialog.m_cancelButton},
                    {"OK", dialog.m_okButton}});
    KeepScreenshot(GrabWindow(&dialog), "keyboard-whitepoint.png");
    // Back from Cancel the button inside the list comes before the list.
    EXPECT_EQ(TabThrough(2, true), (std::vector<wxWindow*>{list->m_addButton, list}));

    // Down and Up choose a whitepoint, which the dialog's fields then show.
    PressKey(WXK_DOWN);
    EXPECT_EQ(list->m_selection, 0);
    EXPECT_TRUE(dialog.m_wpNameText->IsShown());
    EXPECT_EQ(dialog.m_wpNameText->GetValue(), "A");
    PressKey(WXK_DOWN);
    EXPECT_EQ(dialog.m_wpNameText->GetValue(), "B");
    PressKey(WXK_UP);
    EXPECT_EQ(list->m_selection, 0);
    ExpectShowsFocus(list);
    KeepScreenshot(GrabWindow(&dialog), "keyboard-whitepoint-selected.png");
    // The chosen whitepoint's channel levels come before the list, the list before its
    // editors, which stand on the first channel.
    MyWChanCanvas* channels = dialog.m_channelList;
    ASSERT_TRUE(channels->IsShown());
    EXPECT_EQ(TabThrough(3, true),
              (std::vector<wxWindow*>{channels->m_dmxText, channels->m_levelText, channels}));
    EXPECT_EQ(channels->m_currentRow, 0);
    // Down puts the editors on the next channel; Tab goes through them and on out.
    PressKey(WXK_DOWN);
    EXPECT_EQ(channels->m_currentRow, 1);
    ExpectShowsFocus(channels);
    KeepScreenshot(GrabWindow(&dialog), "keyboard-channel-levels.png");
    EXPECT_EQ(TabThrough(1), std::vector<wxWindow*>{channels->m_levelText});
    EXPECT_EQ(channels->m_levelText->GetPosition().y, channels->m_rowHeight + 17);
    PressKey('A', wxMOD_CONTROL);
    for (const char key : {'0', '.', '5'}) PressKey(key);
    EXPECT_EQ(g_workingLight.whitepoints[0]->levels, (std::vector<double>{0, 0.5}));
    EXPECT_EQ(TabThrough(2), (std::vector<wxWindow*>{channels->m_dmxText, list}));
    // Delete takes the selected one away, as its minus does.
    PressKey(WXK_DELETE);
    EXPECT_EQ(names(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(list->m_selection, -1);
    EXPECT_FALSE(dialog.m_wpNameText->IsShown());
    // Space and Return on Add Whitepoint add one each; Return does not end the dialog.
    EXPECT_EQ(TabThrough(1), std::vector<wxWindow*>{list->m_addButton});
    PressKey(WXK_SPACE);
    EXPECT_TRUE(WaitUntil([&] { return g_workingLight.whitepoints.size() == 2; }, 1000));
    PressKey(WXK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return g_workingLight.whitepoints.size() == 3; }, 1000));
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_EQ(wxWindow::FindFocus(), list->m_addButton);
    // Space on the check box reports as a click on it does.
    ExpectKeyClicks(dialog.m_liveViewCheck, WXK_SPACE);
    dialog.EndModal(wxID_CANCEL);
  });
  ExpectReturnIsOkAndEscapeCancel(dialog, dialog.m_targetKelvinText, dialog.m_accepted);
  g_workingLight.ClearLists();
}

TEST_F(KeyboardTest, BrowserAndViewers) {
  MyBrowseDialog dialog(m_frame, wxID_ANY, "Browse Light", wxDefaultPosition, wxSize(900, 780),
                        kStyle, "Browse");
  // On the toolkit's ground, then on the window colour the program gives the browser once
  // it is made.
  for (const bool coloured : {false, true}) {
    SCOPED_TRACE(coloured ? "on the window colour" : "on the toolkit's ground");
    if (coloured) dialog.SetBackgroundColour(g_colourWindowBg);
    RunDriven(dialog, [&] {
      ExpectTabOrder({{"search", dialog.m_searchBox},
                      {"folder", Box(dialog.m_folderPopup)},
                      {"Sets", dialog.m_setList},
                      {"details", dialog.m_commentBox},
                      {"Cancel", dialog.m_cancelButton},
                      {"OK", dialog.m_okButton}});
      dialog.EndModal(wxID_CANCEL);
    });
  }
  RunDriven(dialog, [&] {
    KeepScreenshot(GrabWindow(&dialog), "keyboard-browser.png");
    // Return in the details, a multi-line box, stays there.
    dialog.m_commentBox->SetFocus();
    PumpEvents();
    PressKey(WXK_RETURN);
    EXPECT_TRUE(dialog.IsModal());
    dialog.EndModal(wxID_CANCEL);
  });
  ExpectReturnIsOkAndEscapeCancel(dialog, dialog.m_searchBox, dialog.m_accepted);

  for (int mode : {1, 0}) {
    SCOPED_TRACE(mode == 1 ? "flat view" : "sphere view");
    MyBrowseViewGL viewer(m_frame, wxID_ANY, mode, wxEmptyString, wxDefaultPosition,
                          wxSize(800, 600), kStyle | wxRESIZE_BORDER, "Browse");
    const int result = RunDriven(viewer, [&] {
      ExpectTabOrder({{"Multiply", Box(viewer.m_multiplySlider)},
                      {"Gamma", Box(viewer.m_gammaSlider)},
                      {"Multiply again", Box(viewer.m_multiplySlider)}});
      PressKey(WXK_ESCAPE);
    });
    EXPECT_NE(result, kStuck);
  }
}

// With a set chosen from the keyboard its element strip is one stop: the arrows go from
// element to element, Space or Return shows one, and an image's view buttons follow the
// strip, each opening its viewer on Space and on Return.
TEST_F(KeyboardTest, BrowserWithASetChosenOpensAViewer) {
  browsetest::SetTree tree;
  MyBrowseDialog dialog(m_frame, wxID_ANY, "Browse Light", wxDefaultPosition, wxSize(900, 780),
                        kStyle, "Browse");
  wxArrayString folders;
  folders.Add(browsetest::W(tree.root.str()));
  dialog.ShowFolders(folders);
  MyBrowseCanvas& list = *dialog.m_setList;
  MyElmentCanvas& strip = *dialog.m_elementStrip;
  const int full = browsetest::SetIndex(list, "Full Set");
  ASSERT_GE(full, 0);
  std::vector<wxString> viewers;
  m_dialogs.onModal = [&](wxDialog& viewer) {
    viewers.push_back(viewer.GetTitle());
    return wxID_CANCEL;
  };
  const int result = RunDriven(dialog, [&] {
    list.SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &list; }));
    PressKey(WXK_HOME);
    for (int i = 0; i < full; ++i) PressKey(WXK_DOWN);
    ASSERT_TRUE(WaitUntil([&] { return dialog.m_nameLabel->GetLabel() == "Full Set"; }));
    // Preview, location, background, environment.
    ASSERT_EQ(strip.m_kinds.size(), 4u);
    ExpectTabOrder({{"Sets", &list},
                    {"details", dialog.m_commentBox},
                    {"Elements", &strip},
                    {"Cancel", dialog.m_cancelButton},
                    {"OK", dialog.m_okButton}});

    strip.SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &strip; }));
    PressKey(WXK_RIGHT);
    EXPECT_EQ(strip.m_hover, 0);
    ExpectShowsFocus(&strip);
    PressKey(WXK_END);
    EXPECT_EQ(strip.m_hover, 3);
    PressKey(WXK_LEFT);
    EXPECT_EQ(strip.m_hover, 2);
    PressKey(WXK_SPACE);  // the background image
    ASSERT_TRUE(WaitUntil([&] { return dialog.m_flatViewButton->IsShown(); }));
    EXPECT_EQ(dialog.m_elementIndex, 2);
    ExpectShowsFocus(&strip);
    KeepScreenshot(GrabWindow(&dialog), "keyboard-browser-elements.png");
    ExpectTabOrder({{"Elements", &strip},
                    {"View on Sphere", dialog.m_sphereViewButton},
                    {"View Flat", dialog.m_flatViewButton},
                    {"Cancel", dialog.m_cancelButton}});
    // Return on the strip shows the element too, not the set as OK would.
    strip.SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &strip; }));
    PressKey(WXK_HOME);
    PressKey(WXK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !dialog.m_flatViewButton->IsShown(); }));
    EXPECT_EQ(dialog.m_elementIndex, 0);
    EXPECT_TRUE(dialog.IsModal());
    PressKey(WXK_END);
    PressKey(WXK_RETURN);  // the environment
    ASSERT_TRUE(WaitUntil([&] { return dialog.m_sphereViewButton->IsShown(); }));

    ExpectKeyAsks(dialog.m_sphereViewButton, WXK_SPACE, [&] { return viewers.size() == 1; });
    ExpectKeyAsks(dialog.m_flatViewButton, WXK_RETURN, [&] { return viewers.size() == 2; });
    EXPECT_EQ(viewers, (std::vector<wxString>{"Spherical View - env.exr", "Flat View - env.exr"}));
    dialog.EndModal(wxID_CANCEL);
  });
  EXPECT_NE(result, kStuck);
}

// The Measurement page with channels: Tab goes through the header, then each row's
// controls as they stand, top to bottom and left to right, then Add Channel; each row's
// buttons act on Space and Return as on a click.
TEST_F(KeyboardTest, MeasurementPageWithChannels) {
  MyFrame& f = *m_frame;
  MyMeasureCanvas& m = *f.m_measurePage;
  sIBLLamp& light = CurrentLight();
  for (const char* name : {"Red", "Dimmer"}) {
    ChannellArray& channel = light.AppendNewChannel();
    channel.name = name;
  }
  light.channels[1]->type = kChannelIntensity;  // one with a value slider
  m.AddChannelRow();
  m.AddChannelRow();
  m.LayoutRows();
  std::vector<int> calibrated;
  SetMeasureLaunchers(MeasureLaunchers{[&](MyMeasureCanvas&, int index) {
                                         calibrated.push_back(index);
                                       },
                                       {}});
  f.m_measureTabButton->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == f.m_measureTabButton; }));
  PressKey(WXK_SPACE);
  ASSERT_TRUE(WaitUntil([&] { return m.IsShown(); }));
  const ControlArray& red = *m.m_rows[0];
  const ControlArray& dimmer = *m.m_rows[1];
  ExpectTabOrder({{"Measure", f.m_measureTabButton},
                  {"Comment", m.m_commentText},
                  {"Measure Distance", Box(m.m_measureDistanceSlider)},
                  {"Burn Time", Box(m.m_burnTimeSlider)},
                  {"Light Type", Box(m.m_lightTypePopup)},
                  {"Edit Whitepoint", m.m_editWhitepointButton},
                  {"Calibrate Channel Red", red.m_calibrateButton},
                  {"Delete Channel Red", red.m_deleteButton},
                  {"Channel Color Red", red.m_colorButton},
                  {"Name Red", Box(red.m_namePopup)},
                  {"Type Red", Box(red.m_typePopup)},
                  {"DMX Channel Red", red.m_dmxChannelText},
                  {"Calibrate Channel Dimmer", dimmer.m_calibrateButton},
                  {"Delete Channel Dimmer", dimmer.m_deleteButton},
                  {"Channel Color Dimmer", dimmer.m_colorButton},
                  {"Name Dimmer", Box(dimmer.m_namePopup)},
                  {"Type Dimmer", Box(dimmer.m_typePopup)},
                  {"DMX Channel Dimmer", dimmer.m_dmxChannelText},
                  {"Max Intensity Dimmer", Box(dimmer.m_valueSlider)},
                  {"Add Channel", m.m_addChannelButton}});
  KeepScreenshot(GrabWindow(m_frame), "keyboard-measure-channels.png");

  ExpectKeyClicks(dimmer.m_calibrateButton, WXK_SPACE);
  EXPECT_TRUE(WaitUntil([&] { return calibrated == std::vector<int>{1}; }, 1000));
  ExpectKeyClicks(red.m_colorButton, WXK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return calibrated == (std::vector<int>{1, 0}); }, 1000));
  wxWindow* deleteRed = red.m_deleteButton;
  deleteRed->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == deleteRed; }));
  PressKey(WXK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return light.channels.size() == 1; }));
  EXPECT_EQ(light.channels[0]->name, "Dimmer");
  SetMeasureLaunchers({});
}

// The set list from the keyboard: the arrows, Home and End select a set as a click does
// (its details show), and Return opens the selected set as OK does.
TEST_F(KeyboardTest, SetListChoosesASet) {
  TempDir sets;
  for (const char* name : {"Alpha", "Beta", "Gamma"})
    browsetest::WriteFile(sets, name, std::string(name) + ".ibl",
                          browsetest::SetText(name, "a comment"));
  MyBrowseDialog dialog(m_frame, wxID_ANY, "Browse Light", wxDefaultPosition, wxSize(900, 780),
                        kStyle, "Browse");
  wxArrayString folders;
  folders.Add(browsetest::W(sets.str()));
  dialog.ShowFolders(folders);
  MyBrowseCanvas& list = *dialog.m_setList;
  ASSERT_EQ(list.m_sets.size(), 3u);
  const auto shows = [&](int index) {
    return WaitUntil([&] {
      return list.m_selection == index && dialog.m_nameLabel->GetLabel() == list.m_sets[index]->name;
    });
  };
  const int result = RunDriven(dialog, [&] {
    list.SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &list; }));
    PressKey(WXK_DOWN);
    EXPECT_TRUE(shows(0));
    // The selected line at the top of the list: the ring stands out from it too.
    ExpectShowsFocus(&list);
    PressKey(WXK_DOWN);
    EXPECT_TRUE(shows(1));
    PressKey(WXK_END);
    EXPECT_TRUE(shows(2));
    PressKey(WXK_UP);
    EXPECT_TRUE(shows(1));
    ExpectShowsFocus(&list);
    KeepScreenshot(GrabWindow(&dialog), "keyboard-set-list.png");
    PressKey(WXK_RETURN);
  });
  EXPECT_NE(result, kStuck);
  EXPECT_EQ(dialog.m_accepted, 1);
  EXPECT_EQ(dialog.ChosenSetPath(), list.m_paths[1]);
}

TEST_F(KeyboardTest, AboutBoxClosesOnEscape) {
  MyAboutDialog about(m_frame);
  bool openAfterReturn = false;
  const int result = RunDriven(about, [&] {
    PressKey(WXK_RETURN);  // it has no OK
    openAfterReturn = about.IsModal();
    PressKey(WXK_ESCAPE);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_TRUE(openAfterReturn);
}

}  // namespace
