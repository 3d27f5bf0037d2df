#include "MeasurePageFixture.h"

#include <glib.h>
#include <gtk/gtk.h>

#include <functional>

#include <string>
#include <utility>
#include <vector>
#include <wx/weakref.h>

#include "channels/MYSpectrumDisplay.h"
#include "channels/MeasurePageLayout.h"
#include "channels/MyChannelDisplay.h"
#include "support/KeyboardDriving.h"
#include "support/TempDir.h"
#include "support/TypedDmxChannels.h"
#include "widgets/ApplyButton.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"

// One notch of the real wheel through the X server: button 4 up, 5 down. Defined at the
// end, away from the macros X11's headers bring.

namespace {

using namespace guitest;

class RowsTest : public MeasurePageTest {
 protected:
  // Channels put into the fixture and their rows built the way the main window does
  // after reading a set.
  void Build(std::initializer_list<ChannelSetup> setups) {
    for (const ChannelSetup& s : setups) {
      ChannellArray& channel = AddTestChannel(s);
      channel.radiance = 2;
      channel.dmxCorrection = 7;
    }
    for (size_t i = 0; i < setups.size(); ++i) m_page->AddChannelRow();
    m_page->LayoutRows();
    PumpEvents();
  }

  void AddWhitepoint(std::vector<int> indices, std::vector<double> levels) {
    auto whitepoint = std::make_unique<WPArray>();
    whitepoint->channelIndices = std::move(indices);
    whitepoint->levels = std::move(levels);
    Light().whitepoints.push_back(std::move(whitepoint));
  }

  ControlArray& Row(int i) { return *m_page->m_rows[i]; }
  ChannellArray& Channel(int i) { return *Light().channels[i]; }

  // The pointer over the page at a page y.
  void PointAt(int y) {
    const wxPoint at = m_page->CalcScrolledPosition(wxPoint(300, y));
    SendMouse(m_page, wxEVT_MOTION, at);
  }

  // What the drop-down's list does when an item is chosen.
  static void Choose(MyPopup* popup, int item) {
    popup->m_selection = item;
    wxCommandEvent choice(wxEVT_BUTTON, popup->m_text->GetId());
    popup->GetEventHandler()->ProcessEvent(choice);
  }

  static wxColour SwatchOf(const ControlArray& row) {
    const MyColorButton* s = row.m_colorButton;
    return wxColour(MyColorButton::PaintedByte(s->m_red), MyColorButton::PaintedByte(s->m_green),
                    MyColorButton::PaintedByte(s->m_blue));
  }
};

// Every widget of row i where the layout puts it for the page origin.
void ExpectRowWidgetsAt(const ControlArray& row, wxPoint origin, int i) {
  const RowWidgetPositions at = MeasureRowPositions(origin, i);
  EXPECT_EQ(row.m_calibrateButton->GetPosition(), at.calibrateButton);
  EXPECT_EQ(row.m_channelDisplay->GetPosition(), at.channelDisplay);
  EXPECT_EQ(row.m_deleteButton->GetPosition(), at.deleteButton);
  EXPECT_EQ(row.m_colorButton->GetPosition(), at.colorButton);
  EXPECT_EQ(row.m_namePopup->GetPosition(), at.namePopup);
  EXPECT_EQ(row.m_typePopup->GetPosition(), at.typePopup);
  EXPECT_EQ(row.m_dmxChannelText->GetPosition(), at.dmxChannelText);
  EXPECT_EQ(row.m_valueSlider->GetPosition(), at.valueSlider);
  EXPECT_EQ(row.m_spectrumDisplay->GetPosition(), at.spectrumDisplay);
}

TEST_F(RowsTest, AddChannelOnAnEmptyFixture) {
  AddWhitepoint({}, {});
  AddWhitepoint({}, {});
  Click(m_page->m_addChannelButton, wxPoint(7, 7));
  PumpEvents();

  ASSERT_EQ(Light().channels.size(), 1u);
  const ChannellArray& c = Channel(0);
  EXPECT_EQ(c.name, "");
  EXPECT_EQ(c.type, 1);
  EXPECT_EQ(c.colorValue, 0);
  EXPECT_EQ(c.hue, 0);
  EXPECT_EQ(c.saturationValue, 0);
  EXPECT_EQ(c.saturation, 0);
  EXPECT_EQ(c.intensity, 1.0);
  EXPECT_EQ(c.radiance, 1.0);
  EXPECT_EQ(c.dmxChannel, -1);
  EXPECT_EQ(c.lux, 0);
  EXPECT_EQ(c.distance, 1.0);
  EXPECT_EQ(c.dmxCorrection, 0);
  EXPECT_TRUE(c.spectrumWavelengths.empty());

  ASSERT_EQ(m_page->m_rows.size(), 1u);
  const ControlArray& row = Row(0);
  EXPECT_EQ(row.m_namePopup->m_text->GetValue(), "");
  EXPECT_EQ(row.m_typePopup->m_selection, 1);
  EXPECT_EQ(row.m_dmxChannelText->GetValue(), "-1");
  EXPECT_FALSE(row.m_valueSlider->IsShown());
  EXPECT_EQ(SwatchOf(row), *wxWHITE);
  EXPECT_EQ(row.m_channelDisplay->m_mode, 1);
  EXPECT_EQ(m_page->m_currentRow, -1);
  for (const auto& whitepoint : Light().whitepoints) {
    EXPECT_EQ(whitepoint->channelIndices, std::vector<int>{0});
    EXPECT_EQ(whitepoint->levels, std::vector<double>{0.0});
  }
  EXPECT_EQ(m_page->m_addChannelButton->GetPosition(), wxPoint(465, 96 + 189));

  // A third channel gives every whitepoint a third pair.
  Click(m_page->m_addChannelButton, wxPoint(7, 7));
  PumpEvents();
  Click(m_page->m_addChannelButton, wxPoint(7, 7));
  PumpEvents();
  for (const auto& whitepoint : Light().whitepoints) {
    EXPECT_EQ(whitepoint->channelIndices, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(whitepoint->levels, (std::vector<double>{0, 0, 0}));
  }
  EXPECT_EQ(m_page->m_rows.size(), 3u);
}

TEST_F(RowsTest, RowsShowTheirChannelsAndCarryTheirNumbers) {
  Build({{"warm", 0, 3200, 3200, 0, 5},
         {"cyan", 1, 0.5, 0.5, 1, 6},
         {"dim", 4, 0.3, 0, 0, 7},
         {"fan", 5, 0, 0, 0, 8}});
  const char* names[] = {"warm", "cyan", "dim", "fan"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const ControlArray& row = Row(i);
    const wxString number = wxString::Format("%d", i);
    for (wxWindow* w : std::initializer_list<wxWindow*>{row.m_calibrateButton, row.m_deleteButton,
                                                        row.m_namePopup, row.m_typePopup,
                                                        row.m_dmxChannelText, row.m_colorButton})
      EXPECT_EQ(w->GetName(), number);
    EXPECT_EQ(row.m_channelDisplay->GetName(), "button");
    EXPECT_EQ(row.m_valueSlider->GetName(), "button");
    EXPECT_EQ(row.m_namePopup->m_text->GetValue(), names[i]);
  }

  // Rows were built from the channel list as it was at the time.
  const ControlArray& kelvin = Row(0);
  EXPECT_EQ(kelvin.m_typePopup->m_selection, 0);
  EXPECT_EQ(kelvin.m_dmxChannelText->GetValue(), "5");
  EXPECT_EQ(kelvin.m_channelDisplay->m_colorValue, 3200);
  EXPECT_EQ(kelvin.m_channelDisplay->m_mode, 0);
  EXPECT_EQ(kelvin.m_namePopup->m_count, 7);
  EXPECT_EQ(kelvin.m_namePopup->m_list->m_items[4], "amber");
  EXPECT_EQ(kelvin.m_typePopup->m_count, 6);
  EXPECT_EQ(kelvin.m_typePopup->m_list->m_items[5], "Control");
  EXPECT_EQ(kelvin.m_valueSlider->m_range, 50);
  EXPECT_EQ(kelvin.m_valueSlider->m_text->GetSize().x, 30);

  // The intensity row shows its radiance, the control row its DMX correction.
  EXPECT_TRUE(Row(2).m_valueSlider->IsShown());
  EXPECT_EQ(Row(2).m_valueSlider->m_value, 2);
  EXPECT_TRUE(Row(3).m_valueSlider->IsShown());
  EXPECT_EQ(Row(3).m_valueSlider->m_value, 7);
  EXPECT_FALSE(Row(0).m_valueSlider->IsShown());
  EXPECT_FALSE(Row(1).m_valueSlider->IsShown());
}

TEST_F(RowsTest, ARowWithoutAChannelStaysEmpty) {
  Build({{"a", 1, 0, 0, 0, 1}});
  m_page->AddChannelRow();
  ASSERT_EQ(m_page->m_rows.size(), 2u);
  const ControlArray& empty = Row(1);
  EXPECT_EQ(empty.m_namePopup, nullptr);
  EXPECT_EQ(empty.m_deleteButton, nullptr);
  m_page->LayoutRows();
  m_page->UpdateRows();
  m_page->StoreRow(1);
  PointAt(95 + 189 + 50);
  EXPECT_EQ(m_page->m_addChannelButton->GetPosition(), wxPoint(465, 96 + 2 * 189));
  m_page->RemoveRow(1);
  EXPECT_EQ(m_page->m_rows.size(), 1u);
  EXPECT_EQ(Row(0).m_deleteButton->GetName(), "0");
}

TEST_F(RowsTest, SpectrumDisplayTakesOnlyWholePairs) {
  auto channel = std::make_unique<ChannellArray>();
  channel->spectrumWavelengths = {450, 550, 650};
  channel->spectrumValues = {1, 2};
  Light().channels.push_back(std::move(channel));
  m_page->AddChannelRow();
  EXPECT_EQ(Row(0).m_spectrumDisplay->m_wavelengths, (std::vector<double>{450, 550}));
  EXPECT_EQ(Row(0).m_spectrumDisplay->m_values, (std::vector<double>{1, 2}));
}

TEST_F(RowsTest, DeletingTheFirstOfThreeByARealClick) {
  Build({{"warm", 0, 3200, 3200, 0, 1}, {"cyan", 1, 0, 0.5, 1, 2}, {"dim", 4, 0.3, 0, 0, 3}});
  AddWhitepoint({0, 1, 2}, {0.1, 0.2, 0.3});
  AddWhitepoint({5}, {0.9});            // read from a file with fewer pairs
  AddWhitepoint({0, 1, 2}, {0.1, 0.2});  // lists of different length
  AddWhitepoint({}, {});
  wxWeakRef<wxWindow> oldButton(Row(0).m_deleteButton);
  wxWeakRef<wxWindow> oldName(Row(0).m_namePopup);
  const size_t children = m_page->GetChildren().GetCount();

  // A double click: two clicks queued on the same button; the second comes from a
  // button whose row is gone and must not delete the next channel.
  wxWindow* button = Row(0).m_deleteButton;
  SendMouse(button, wxEVT_LEFT_DOWN, wxPoint(7, 7));
  SendMouse(button, wxEVT_LEFT_UP, wxPoint(7, 7));
  SendMouse(button, wxEVT_LEFT_DCLICK, wxPoint(7, 7));
  SendMouse(button, wxEVT_LEFT_UP, wxPoint(7, 7));
  PumpEvents();

  ASSERT_EQ(Light().channels.size(), 2u);
  EXPECT_EQ(Channel(0).name, "cyan");
  EXPECT_EQ(Channel(1).name, "dim");
  ASSERT_EQ(m_page->m_rows.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Row(i).m_deleteButton->GetName(), wxString::Format("%d", i));
    EXPECT_EQ(Row(i).m_dmxChannelText->GetName(), wxString::Format("%d", i));
  }
  EXPECT_EQ(SwatchOf(Row(0)), wxColour(0, 255, 255));
  EXPECT_EQ(SwatchOf(Row(1)), wxColour(76, 76, 76));
  EXPECT_EQ(Row(0).m_namePopup->m_text->GetValue(), "cyan");
  EXPECT_EQ(Row(0).m_deleteButton->GetPosition(), wxPoint(465, 96));
  EXPECT_EQ(m_page->m_addChannelButton->GetPosition(), wxPoint(465, 96 + 2 * 189));
  EXPECT_EQ(m_page->m_currentRow, -1);

  const auto& wp = Light().whitepoints;
  EXPECT_EQ(wp[0]->channelIndices, (std::vector<int>{1, 2}));  // kept as stored
  EXPECT_EQ(wp[0]->levels, (std::vector<double>{0.2, 0.3}));
  EXPECT_TRUE(wp[1]->channelIndices.empty());
  EXPECT_TRUE(wp[1]->levels.empty());
  EXPECT_EQ(wp[2]->channelIndices, (std::vector<int>{1, 2}));
  EXPECT_EQ(wp[2]->levels, (std::vector<double>{0.2}));
  EXPECT_TRUE(wp[3]->channelIndices.empty());

  // The deleted row's nine widgets are gone.
  EXPECT_FALSE(oldButton);
  EXPECT_FALSE(oldName);
  EXPECT_EQ(m_page->GetChildren().GetCount(), children - 9);
}

TEST_F(RowsTest, RemovedWidgetsAreHiddenAtOnceAndDestroyedOnTheNextTurn) {
  Build({{"a", 1, 0, 0, 0, 1}, {"b", 1, 0, 0, 0, 2}});
  wxWeakRef<wxWindow> display(Row(0).m_channelDisplay);
  wxWeakRef<wxWindow> dmx(Row(0).m_dmxChannelText);
  // The main window's reset: channels first, then every row.
  Light().channels.clear();
  while (!m_page->m_rows.empty()) m_page->RemoveRow(0);
  ASSERT_TRUE(display);
  EXPECT_FALSE(display->IsShown());

  // An event from a removed row's field changes nothing.
  Light().channels.push_back(std::make_unique<ChannellArray>());
  m_page->AddChannelRow();
  Channel(0).dmxChannel = 4;
  static_cast<wxTextCtrl*>(dmx.get())->SetValue("9");  // still named "0"
  EXPECT_EQ(Channel(0).dmxChannel, 4);

  PumpEvents();
  EXPECT_FALSE(display);
  EXPECT_FALSE(dmx);
  m_page->RemoveRow(5);  // no such row: only the layout runs
  m_page->RemoveRow(-1);
  EXPECT_EQ(m_page->m_rows.size(), 1u);
}

TEST_F(RowsTest, LayoutWithAndWithoutScrolling) {
  Build({{"a", 4, 0, 0, 0, 1}, {"b", 1, 0, 0, 0, 2}, {"c", 5, 0, 0, 0, 3}});
  // As high as in the main window, so three channels scroll; every paint sets the
  // virtual height from the channels, so the test does not set one of its own.
  m_page->SetSize(520, 300);
  WaitUntil([&] { return m_page->GetClientSize().y == 300; });
  m_page->SetVirtualSize(500, MeasureVirtualHeight(3));
  for (int scroll : {0, 12, 25}) {
    SCOPED_TRACE(scroll);
    m_page->Scroll(0, scroll);
    const wxPoint origin(0, -10 * scroll);
    WaitUntil([&] { return m_page->CalcScrolledPosition(wxPoint(0, 0)) == origin; });
    m_page->LayoutRows();
    PumpEvents();
    ASSERT_EQ(m_page->CalcScrolledPosition(wxPoint(0, 0)), origin);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const ControlArray& row = Row(i);
      ExpectRowWidgetsAt(row, origin, i);
      EXPECT_EQ(row.m_valueSlider->IsShown(), i != 1);
      EXPECT_EQ(row.m_colorButton->GetSize(), wxSize(50, 30));
      EXPECT_EQ(row.m_spectrumDisplay->GetSize(), wxSize(320, 45));
    }
    EXPECT_EQ(m_page->m_editWhitepointButton->GetPosition(), wxPoint(465, 76 - 10 * scroll));
    EXPECT_EQ(m_page->m_addChannelButton->GetPosition(), wxPoint(465, 663 - 10 * scroll));
  }
}

TEST_F(RowsTest, SwitchingTheTypeShowsOrHidesTheValueSlider) {
  Build({{"a", 1, 0.3, 0.5, 1, 1}});
  PointAt(100);
  ASSERT_EQ(m_page->m_currentRow, 0);
  const ControlArray& row = Row(0);

  Choose(row.m_typePopup, 4);
  EXPECT_EQ(Channel(0).type, 4);
  EXPECT_TRUE(row.m_valueSlider->IsShown());
  EXPECT_EQ(row.m_channelDisplay->m_mode, 4);
  EXPECT_EQ(SwatchOf(row), wxColour(76, 76, 76));  // grey at the colour value 0.3

  Choose(row.m_typePopup, 0);
  EXPECT_EQ(Channel(0).type, 0);
  EXPECT_FALSE(row.m_valueSlider->IsShown());
  EXPECT_EQ(row.m_channelDisplay->m_mode, 0);

  // The popup's own row changes, also with no row under the pointer.
  m_page->m_currentRow = -1;
  Choose(row.m_typePopup, 5);
  EXPECT_EQ(Channel(0).type, 5);
  EXPECT_TRUE(row.m_valueSlider->IsShown());
}

// The page paints its labels, so its fields are named after them for assistive
// technology; the value slider's name follows the channel's type.
TEST_F(RowsTest, RowFieldsAreNamedAsTheirPaintedLabels) {
  Build({{"a", 4, 0.3, 0.5, 1, 1}});
  PointAt(100);
  const ControlArray& row = Row(0);
  const auto name = [](wxWindow* window) -> std::string {
    const char* text = atk_object_get_name(
        gtk_widget_get_accessible(static_cast<GtkWidget*>(window->GetHandle())));
    return text ? text : "";
  };
  EXPECT_EQ(name(row.m_namePopup->m_text), "Name");
  EXPECT_EQ(name(row.m_typePopup->m_text), "Type");
  EXPECT_EQ(name(row.m_dmxChannelText), "DMX Channel");
  EXPECT_EQ(name(row.m_valueSlider->m_text), "Max Intensity");
  Choose(row.m_typePopup, 5);
  EXPECT_EQ(name(row.m_valueSlider->m_text), "Default Value");
  EXPECT_EQ(name(row.m_valueSlider), "Default Value");
}

TEST_F(RowsTest, ValueSliderWritesRadianceOrDmxCorrectionByType) {
  // A press at the right end of the track gives the end value 50.
  struct Case {
    int type;
    double radiance, dmxCorrection;
  } cases[] = {{4, 50, 7}, {5, 2, 50}, {1, 2, 7}, {0, 2, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Light().channels.clear();
    while (!m_page->m_rows.empty()) m_page->RemoveRow(0);
    Build({{"a", c.type, 0, 0, 0, 1}});
    PointAt(100);
    MySliderNew* slider = Row(0).m_valueSlider;
    SendMouse(slider, wxEVT_LEFT_DOWN, wxPoint(238, 7));
    SendMouse(slider, wxEVT_LEFT_UP, wxPoint(238, 7));
    EXPECT_EQ(slider->m_value, 50);
    EXPECT_EQ(Channel(0).radiance, c.radiance);
    EXPECT_EQ(Channel(0).dmxCorrection, c.dmxCorrection);
  }
}

TEST_F(RowsTest, DmxFieldStoresTheLeadingWholeNumber) {
  Build({{"a", 1, 0, 0, 0, 1}, {"b", 1, 0, 0, 0, 2}});
  struct Case {
    const char* text;
    int stored;
  } cases[] = {{"12ab", 12}, {"7.9", 12}, {"-3", -3}, {" 40", 40},
               {"abc", 40},  {"", 40},    {"x12", 40}};
  for (const Case& c : cases) {
    Row(1).m_dmxChannelText->SetValue(c.text);
    CommitField(Row(1).m_dmxChannelText, FieldCommit::Leave);
    EXPECT_EQ(Channel(1).dmxChannel, c.stored) << c.text;
  }
  EXPECT_EQ(Channel(0).dmxChannel, 1);
}

TEST_F(RowsTest, DmxFieldKeepsTheChannelOnTheFrame) {
  Build({{"a", 1, 0, 0, 0, 1}, {"b", 1, 0, 0, 0, 2}});
  for (const FieldCommit how : {FieldCommit::Leave, FieldCommit::Return})
    for (const TypedDmxCase& c : kTypedDmxCases) {
      SCOPED_TRACE(testing::Message() << c.text << " base " << c.dmxBase
                                      << (how == FieldCommit::Leave ? ", left" : ", Return"));
      Light().dmxBase = c.dmxBase;
      Channel(1).dmxChannel = kDmxBefore;
      Row(1).m_dmxChannelText->SetValue(c.text);
      EXPECT_EQ(Channel(1).dmxChannel, kDmxBefore) << "not before the commit";
      CommitField(Row(1).m_dmxChannelText, how);
      EXPECT_EQ(Row(1).m_dmxChannelText->GetValue().ToStdString(), ShownAfterCommit(c));
      EXPECT_EQ(Channel(1).dmxChannel, c.stored);
    }
  EXPECT_EQ(Channel(0).dmxChannel, 1);
  EXPECT_EQ(Row(0).m_dmxChannelText->GetValue(), "1");
}

// Typed through the X server key by key: the channel keeps its number until the field is
// committed, then takes the typed one or, refused, shows its own again.
TEST_F(RowsTest, TypedDmxNumbersAreStoredOnlyWhenCommitted) {
  Build({{"a", 1, 0, 0, 0, 1}, {"b", 1, 0, 0, 0, 2}});
  wxTextCtrl* field = Row(1).m_dmxChannelText;
  for (const KeyCommit how : {KeyCommit::Tab, KeyCommit::Return, KeyCommit::Leave})
    for (const TypedDmxCase& c : kTypedKeysCases) {
      SCOPED_TRACE(testing::Message() << c.text << " base " << c.dmxBase << ", "
                                      << CommitName(how));
      Light().dmxBase = c.dmxBase;
      Channel(1).dmxChannel = kDmxBefore;
      field->ChangeValue("7");
      field->SetFocus();
      ASSERT_TRUE(WaitUntil([&] { return field->HasFocus(); }));
      field->SelectAll();  // typed over, as after a double click
      std::string typed;
      for (const char* key = c.text; *key; ++key) {
        PressKey(*key);
        typed += *key;
        ASSERT_EQ(field->GetValue().ToStdString(), typed);
        EXPECT_EQ(Channel(1).dmxChannel, kDmxBefore) << "after " << typed;
      }
      if (how == KeyCommit::Leave)
        Row(0).m_dmxChannelText->SetFocus();
      else
        PressKey(how == KeyCommit::Tab ? WXK_TAB : WXK_RETURN);
      const std::string shown = std::to_string(c.stored);
      WaitUntil([&] { return field->GetValue() == shown; }, 1000);  // a focus change is late
      EXPECT_EQ(Channel(1).dmxChannel, c.stored);
      EXPECT_EQ(field->GetValue().ToStdString(), shown);
      EXPECT_EQ(Channel(0).dmxChannel, 1);
      EXPECT_EQ(Row(0).m_dmxChannelText->GetValue(), "1");
    }
}

TEST_F(RowsTest, NamePresetsAndTypingNameTheCurrentRowsChannel) {
  Build({{"a", 1, 0, 0, 0, 1}, {"b", 1, 0, 0, 0, 2}});
  PointAt(95 + 189 + 50);
  ASSERT_EQ(m_page->m_currentRow, 1);
  MyPopup* name = Row(1).m_namePopup;
  Choose(name, 4);
  EXPECT_EQ(name->m_text->GetValue(), "amber");
  EXPECT_EQ(Channel(1).name, "amber");
  name->m_text->SetValue("w");
  EXPECT_EQ(Channel(1).name, "w");
  name->m_text->AppendText("a");
  EXPECT_EQ(Channel(1).name, "wa");
  EXPECT_EQ(Channel(0).name, "a");
}

TEST_F(RowsTest, MovingThePointerToAnotherRowStoresThePreviousRow) {
  Build({{"k", 0, 3200, 3200, 0, 1}, {"i", 4, 0.5, 0, 0, 2}, {"c", 5, 0, 0, 0, 3}});
  const int top1 = 95 + 189, top2 = 95 + 2 * 189;

  PointAt(100);
  EXPECT_EQ(m_page->m_currentRow, 0);
  Row(0).m_namePopup->m_text->ChangeValue("edited");  // no event: only a store copies it
  Row(0).m_typePopup->m_selection = 2;
  PointAt(50);  // into the header
  EXPECT_EQ(m_page->m_currentRow, -1);
  EXPECT_EQ(Channel(0).name, "edited");
  EXPECT_EQ(Channel(0).type, 2);

  // From an Intensity row onto a Control row: nothing is stored.
  PointAt(top1 + 50);
  EXPECT_EQ(m_page->m_currentRow, 1);
  Row(1).m_namePopup->m_text->ChangeValue("lost");
  PointAt(top2 + 50);
  EXPECT_EQ(m_page->m_currentRow, 2);
  EXPECT_EQ(Channel(1).name, "i");

  // Over a block's top line no row is current.
  PointAt(top2);
  EXPECT_EQ(m_page->m_currentRow, -1);

  // Entering a Kelvin row hides its value slider.
  Row(0).m_valueSlider->Show();
  PointAt(120);
  EXPECT_EQ(m_page->m_currentRow, 0);
  EXPECT_FALSE(Row(0).m_valueSlider->IsShown());

  // Events whose source is not the page itself do not move the current row.
  wxMouseEvent motion(wxEVT_MOTION);
  motion.SetEventObject(Row(1).m_channelDisplay);
  motion.SetPosition(wxPoint(300, top1 + 50));
  m_page->GetEventHandler()->ProcessEvent(motion);
  EXPECT_EQ(m_page->m_currentRow, 0);
}

TEST_F(RowsTest, CalibrateButtonAndSwatchStoreTheirRowFirst) {
  Build({{"a", 1, 0, 0, 0, 1}, {"b", 1, 0, 0, 0, 2}});
  Row(1).m_namePopup->m_text->ChangeValue("from calibrate");
  Click(Row(1).m_calibrateButton, wxPoint(7, 7));
  PumpEvents();
  EXPECT_EQ(Channel(1).name, "from calibrate");

  // The swatch acts on its own row, whichever row is current, and opens no colour
  // chooser.
  ScriptedDialogs dialogs;
  Row(0).m_namePopup->m_text->ChangeValue("from swatch");
  m_page->m_currentRow = 1;
  Click(Row(0).m_colorButton, wxPoint(10, 10));
  PumpEvents();
  EXPECT_EQ(Channel(0).name, "from swatch");
  EXPECT_EQ(Channel(1).name, "from calibrate");
  EXPECT_TRUE(dialogs.colours.empty());
}

// Each row control's change goes to its own row's channel, whichever row the pointer is
// on when the change lands, and survives writing and reading the set.
TEST_F(RowsTest, ARowControlChangesItsOwnChannelWhereverThePointerIs) {
  struct Case {
    const char* what;
    int row;  // the row whose control is used; the pointer is on the other one
    std::function<void(ControlArray&)> act;
    std::function<void(const ChannellArray&)> expect;
  };
  const Case cases[] = {
      {"slider drag", 1,
       [](ControlArray& r) {
         SendMouse(r.m_valueSlider, wxEVT_LEFT_DOWN, wxPoint(238, 7));
         SendMouse(r.m_valueSlider, wxEVT_LEFT_UP, wxPoint(238, 7));
       },
       [](const ChannellArray& c) { EXPECT_EQ(c.dmxCorrection, 50); }},
      {"slider number box", 1,
       [](ControlArray& r) {
         r.m_valueSlider->m_text->SetFocus();
         PumpEvents();
         r.m_valueSlider->m_text->SetValue("9");
         r.m_valueSlider->m_text->Navigate();  // Tab
         PumpEvents();
       },
       [](const ChannellArray& c) { EXPECT_EQ(c.dmxCorrection, 9); }},
      {"slider drag on the intensity row", 0,
       [](ControlArray& r) {
         SendMouse(r.m_valueSlider, wxEVT_LEFT_DOWN, wxPoint(238, 7));
         SendMouse(r.m_valueSlider, wxEVT_LEFT_UP, wxPoint(238, 7));
       },
       [](const ChannellArray& c) { EXPECT_EQ(c.radiance, 50); }},
      {"type drop-down", 1, [](ControlArray& r) { Choose(r.m_typePopup, 2); },
       [](const ChannellArray& c) { EXPECT_EQ(c.type, 2); }},
      {"name drop-down", 1, [](ControlArray& r) { Choose(r.m_namePopup, 4); },
       [](const ChannellArray& c) { EXPECT_EQ(c.name, "amber"); }},
      {"name typed", 0,
       [](ControlArray& r) {
         r.m_namePopup->m_text->SetFocus();
         PumpEvents();
         r.m_namePopup->m_text->SetValue("typed");
       },
       [](const ChannellArray& c) { EXPECT_EQ(c.name, "typed"); }},
      {"DMX field", 1,
       [](ControlArray& r) {
         r.m_dmxChannelText->SetValue("12");
         CommitField(r.m_dmxChannelText, FieldCommit::Return);
       },
       [](const ChannellArray& c) { EXPECT_EQ(c.dmxChannel, 12); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Light().channels.clear();
    while (!m_page->m_rows.empty()) m_page->RemoveRow(0);
    PumpEvents();
    Build({{"i", 4, 0.5, 0, 0, 2}, {"c", 5, 0, 0, 0, 3}});
    const int other = 1 - c.row;
    PointAt(ChannelBlockTop(other) + 50);
    ASSERT_EQ(m_page->m_currentRow, other);
    c.act(Row(c.row));
    c.expect(Channel(c.row));

    TempDir dir;
    ASSERT_TRUE(g_currentSet.WriteFile(wxString::FromUTF8(dir.File("set.ibl"))));
    sIBLClass read;
    ASSERT_TRUE(read.ReadFile(wxString::FromUTF8(dir.File("set.ibl"))));
    ASSERT_EQ(read.lights.size(), 1u);
    ASSERT_EQ(read.lights[0]->channels.size(), 2u);
    c.expect(*read.lights[0]->channels[c.row]);
    // The row under the pointer keeps what it had.
    const ChannellArray& untouched = *read.lights[0]->channels[other];
    EXPECT_EQ(untouched.name, other == 0 ? "i" : "c");
    EXPECT_EQ(untouched.type, other == 0 ? 4 : 5);
    EXPECT_EQ(untouched.radiance, 2);
    EXPECT_EQ(untouched.dmxCorrection, 7);
    EXPECT_EQ(untouched.dmxChannel, other == 0 ? 2 : 3);
  }
}

TEST_F(RowsTest, HandlersIgnoreIndicesOutsideTheLists) {
  Build({{"a", 1, 0, 0, 0, 1}});
  m_page->DeleteChannel(3);
  m_page->DeleteChannel(-1);
  m_page->StoreRow(2);
  m_page->ShowValueSlider(4, 9);
  EXPECT_EQ(Light().channels.size(), 1u);
  m_page->m_currentRow = 7;
  // Row events from a widget that is no row's change no channel.
  for (int id : {MyMeasureCanvas::kChannelTypeId, MyMeasureCanvas::kChannelNameId}) {
    wxCommandEvent choice(wxEVT_COMBOBOX, id);
    choice.SetEventObject(m_page->m_lightTypePopup);
    m_page->GetEventHandler()->ProcessEvent(choice);
  }
  wxCommandEvent slid(EVT_SLIDER_CHANGED, MyMeasureCanvas::kChannelValueId);
  slid.SetEventObject(m_page->m_burnTimeSlider);
  m_page->GetEventHandler()->ProcessEvent(slid);
  EXPECT_EQ(Channel(0).type, 1);
  EXPECT_EQ(Channel(0).name, "a");
  // A button that is not a row's (its name is no row number) deletes nothing.
  wxCommandEvent click(wxEVT_BUTTON, MyMeasureCanvas::kDeleteChannelId);
  click.SetEventObject(m_page->m_addChannelButton);
  m_page->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(Light().channels.size(), 1u);
}

}  // namespace

namespace {

// Counts GTK's criticals and warnings while in scope, and keeps their texts.
class GtkComplaints {
 public:
  GtkComplaints() {
    for (const char* domain : {"Gtk", "Gdk", "GLib-GObject", "GLib"})
      m_handlers.emplace_back(
          domain, g_log_set_handler(domain,
                                    static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL |
                                                                G_LOG_LEVEL_WARNING),
                                    &GtkComplaints::OnLog, this));
  }
  ~GtkComplaints() {
    for (const auto& h : m_handlers) g_log_remove_handler(h.first, h.second);
  }
  std::vector<std::string> messages;

 private:
  static void OnLog(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
    static_cast<GtkComplaints*>(self)->messages.push_back(message);
  }
  std::vector<std::pair<const char*, guint>> m_handlers;
};

// Rows whose value sliders are hidden, added, scrolled and deleted: GTK must not be
// asked to place a hidden widget.
TEST_F(RowsTest, ScrollingRowsWithHiddenSlidersRaisesNoGtkComplaint) {
  GtkComplaints complaints;
  Build({{"a", 1, 0, 0, 0, 1}, {"b", 2, 0, 0, 0, 2}, {"c", 1, 0, 0, 0, 3},
         {"d", 3, 0, 0, 0, 4}, {"e", 1, 0, 0, 0, 5}, {"f", 4, 0, 0, 0, 6}});
  m_page->SetSize(520, 300);
  WaitUntil([&] { return m_page->GetClientSize().y == 300; });
  m_page->SetVirtualSize(500, MeasureVirtualHeight(6));
  for (int scroll : {0, 20, 45, 70, 5}) {
    m_page->Scroll(0, scroll);
    WaitUntil([&] { return m_page->CalcScrolledPosition(wxPoint(0, 0)).y == -10 * scroll; });
    m_page->LayoutRows();
    m_page->Refresh();
    GrabWindow(m_page);  // drawn, so GTK has laid out what was moved
    // The header's controls scroll too.
    EXPECT_EQ(m_page->m_commentText->GetPosition(), wxPoint(120, 2 - 10 * scroll));
    EXPECT_EQ(m_page->m_lightTypePopup->GetPosition(), wxPoint(120, 53 - 10 * scroll));
    EXPECT_EQ(Row(2).m_valueSlider->GetPosition(),
              MeasureRowPositions(wxPoint(0, -10 * scroll), 2).valueSlider);
  }
  while (!m_page->m_rows.empty()) {
    m_page->RemoveRow(0);
    PumpEvents();
  }
  GrabWindow(m_page);
  EXPECT_TRUE(complaints.messages.empty()) << complaints.messages.size() << " complaints, first: "
                                           << complaints.messages.front();
}

// A page of three rows on a page too low for them, so it scrolls.
class ScrolledPageTest : public RowsTest {
 protected:
  void SetUp() override {
    RowsTest::SetUp();
    Build({{"a", 4, 0, 0, 0, 1}, {"b", 1, 0, 0, 0, 2}, {"c", 3, 0, 0, 0, 3}});
    Resize(300);
  }

  void Resize(int height) {
    m_page->SetSize(520, height);
    ASSERT_TRUE(WaitUntil([&] { return m_page->GetClientSize().y == height; }));
    PumpEvents();
  }

  wxPoint Origin() const { return m_page->CalcScrolledPosition(wxPoint(0, 0)); }

  // The pointer on a point of the page's window and one notch down.
  void WheelDownAt(wxPoint at) {
    ASSERT_TRUE(MovePointer(m_page->ClientToScreen(at)));
    const wxPoint before = Origin();
    ASSERT_TRUE(guitest::TurnWheel(5));
    WaitUntil([&] { return Origin() != before; });
    PumpEvents();
  }

  // What the window shows agrees with the scroll position, and every widget sits where
  // its painted block is.
  void ExpectWidgetsOnThePaintedPage() {
    const wxPoint origin = Origin();
    const wxImage shot = GrabWindow(m_page);
    const int height = m_page->GetClientSize().y;
    const auto expectPaint = [&](int pageY, const wxColour& colour) {
      const int y = origin.y + pageY;
      if (y >= 0 && y < height) {
        EXPECT_EQ(PixelAt(shot, 10, y), colour) << "page y " << pageY;
      }
    };
    // The left margin of the header, of the Edit Whitepoint bar and of each block, and the
    // gaps between them.
    expectPaint(40, g_colourElement1Bg);
    expectPaint(80, g_colourElement1Bg);
    expectPaint(93, g_colourWindowBg);
    for (int i = 0; i < 3; ++i) {
      expectPaint(ChannelBlockTop(i) + 100, g_colourElement1Bg);
      expectPaint(ChannelBlockTop(i) + 187, g_colourWindowBg);
    }
    EXPECT_EQ(m_page->m_commentText->GetPosition(), origin + wxPoint(120, 2));
    EXPECT_EQ(m_page->m_measureDistanceSlider->GetPosition(), origin + wxPoint(120, 19));
    EXPECT_EQ(m_page->m_burnTimeSlider->GetPosition(), origin + wxPoint(120, 36));
    EXPECT_EQ(m_page->m_lightTypePopup->GetPosition(), origin + wxPoint(120, 53));
    EXPECT_EQ(m_page->m_editWhitepointButton->GetPosition(),
              EditWhitepointButtonPosition(origin));
    const int rows = static_cast<int>(m_page->m_rows.size());
    EXPECT_EQ(m_page->m_addChannelButton->GetPosition(), AddChannelButtonPosition(origin, rows));
    for (int i = 0; i < rows; ++i) {
      SCOPED_TRACE(i);
      const ControlArray& row = Row(i);
      ExpectRowWidgetsAt(row, origin, i);
    }
  }
};

// Scrolled by the wheel, then made tall enough for all of it: the view starts at the top
// again, and so must the widgets, also once the rows are built anew as for a new set.
TEST_F(ScrolledPageTest, GrowingAScrolledPageBringsTheWidgetsBackWithTheRows) {
  GtkComplaints complaints;
  for (int notch = 0; notch < 3; ++notch) WheelDownAt(wxPoint(60, 150));
  ASSERT_LT(Origin().y, -60);
  ExpectWidgetsOnThePaintedPage();

  Resize(700);
  ASSERT_TRUE(WaitUntil([&] { return Origin() == wxPoint(0, 0); }));
  ExpectWidgetsOnThePaintedPage();

  while (!m_page->m_rows.empty()) m_page->RemoveRow(0);
  for (int i = 0; i < 3; ++i) m_page->AddChannelRow();
  m_page->LayoutRows();
  PumpEvents();
  ExpectWidgetsOnThePaintedPage();

  // Shrunk again and scrolled to the end, then grown by part: the view start is clamped
  // to the last whole scroll unit (10 pixels) that still fills the page.
  Resize(300);
  m_page->Scroll(0, 100);
  ASSERT_TRUE(WaitUntil([&] { return Origin().y < -300; }));
  Resize(500);
  const int lastStart = (MeasureVirtualHeight(3) + 9) / 10 - 500 / 10;
  ASSERT_TRUE(WaitUntil([&] { return Origin().y == -10 * lastStart; }));
  ExpectWidgetsOnThePaintedPage();
  EXPECT_TRUE(complaints.messages.empty()) << complaints.messages.front();
}

// GTK scrolls a focused field below the view into it, by its own route.
TEST_F(ScrolledPageTest, FocusingAFieldBelowTheViewScrollsTheWidgetsWithTheRows) {
  Row(2).m_dmxChannelText->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return Origin().y < 0; }));
  PumpEvents();
  ExpectWidgetsOnThePaintedPage();
}

// The wheel over a row's strips scrolls the page as it does over the background.
TEST_F(ScrolledPageTest, WheelOverAStripScrollsThePageLikeOverItsBackground) {
  const wxPoint background(60, 150);
  const RowWidgetPositions row0 = MeasureRowPositions(wxPoint(0, 0), 0);
  const struct {
    const char* what;
    wxPoint at;
  } cases[] = {
      {"background", background},
      {"colour strip", row0.channelDisplay + wxPoint(100, 8)},
      {"spectrum plot", row0.spectrumDisplay + wxPoint(100, 20)},
  };
  int firstStep = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_page->Scroll(0, 0);
    ASSERT_TRUE(WaitUntil([&] { return Origin() == wxPoint(0, 0); }));
    PumpEvents();
    WheelDownAt(c.at);
    const int step = -Origin().y;
    EXPECT_GT(step, 0);
    if (firstStep == 0) firstStep = step;
    EXPECT_EQ(step, firstStep);
    ExpectWidgetsOnThePaintedPage();
  }
}

}  // namespace
