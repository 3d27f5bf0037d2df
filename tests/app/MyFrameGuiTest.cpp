/*
 * Tests the main frame window against a real GTK display: what its constructor reads and builds,
 * where its header controls and page tabs land as it resizes, its menus, the measurement page that
 * is built only once the window has shown, the header fields' binding to g_currentSet, document
 * reset and refresh, the configuration dialog at first run and from the menu, and the menu bar's
 * contrast on screen. Every test builds its frame only after ResetProgramState, so globals such as
 * g_currentSet and the colour globals start fresh. ScriptedDialogs stands in for modal dialogs and
 * message boxes and records them. Each frame is torn down in the same order: Destroy, then
 * PumpEvents so the deferred deletion runs, then SetDefaultInterfaceColours to undo any colour a
 * test changed.
 */
#include "support/GuiTest.h"

#include <gtk/gtk.h>
#include <wx/menu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <memory>

#include "app/FrameFixture.h"
#include "app/FrameWindowTest.h"
#include "app/MyColorButCanvas.h"
#include "app/MyConfigDialog.h"
#include "app/MyFrame.h"
#include "app/WindowDescription.h"
#include "channels/MyMeasureCanvas.h"
#include "editor/MyBWCanvas.h"
#include "widgets/ApplyButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"
#include "widgets/MyXIcns.h"
#include "support/ScreenPixels.h"

namespace {

using namespace frametest;
using guitest::PumpEvents;
using guitest::ScriptedDialogs;

// Gives each test a frame that is already shown and laid out, built after the globals were reset;
// m_exe is made with true, and the first test checks the values the frame read from that folder's
// settings file.
class MyFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    // Runs before the frame exists so nothing left by an earlier test reaches the constructor,
    // which reads the globals as it builds.
    ResetProgramState();
    m_frame = new MyFrame("Lumavar");
    m_frame->Show();
    // Lets the show and its first size events run, so the tests read positions after the layout
    // rather than before it.
    PumpEvents();
  }
  void TearDown() override {
    // A top-level wx window is deleted on idle, not at once, so the pump after Destroy is what
    // removes it; the colours are reset after it because some tests write the colour globals.
    m_frame->Destroy();
    PumpEvents();
    SetDefaultInterfaceColours();
  }

  // Delivers a button event straight to the tab's own handler, as a click would, without moving
  // the mouse; the event object tells the handler which tab sent it.
  void Press(wxWindow* tab) {
    wxCommandEvent click(wxEVT_BUTTON, tab->GetId());
    click.SetEventObject(tab);
    tab->GetEventHandler()->ProcessEvent(click);
  }

  // Declared first, so it exists before any dialog the frame opens and is destroyed after the
  // other members.
  ScriptedDialogs m_dialogs;
  ExeFolder m_exe{true};
  MyFrame* m_frame = nullptr;
};

// The settings file is read before any child window is made, so every child below carries the
// file's colours and not the defaults.
TEST_F(MyFrameTest, ReadsTheSettingsFileBeforeBuildingItsChildren) {
  EXPECT_TRUE(m_dialogs.modalDialogs.empty());
  EXPECT_TRUE(m_dialogs.messages.empty());
  // m_exeDir holds the ExeFolder's directory as UTF-8 text.
  EXPECT_EQ(m_frame->m_exeDir, wxString::FromUTF8(m_exe.dir().str()));
  ASSERT_EQ(g_sIBLDirs.size(), 1u);
  EXPECT_EQ(g_sIBLDirs[0], "/sets/one");
  EXPECT_EQ(g_fileDialogDir, "/sets/one");

  // The children were made with the file's colours, not the defaults.
  EXPECT_EQ(m_frame->m_nameLabel->GetForegroundColour(), kFileWindowFg);
  EXPECT_EQ(m_frame->m_nameLabel->GetBackgroundColour(), kFileWindowBg);
  EXPECT_EQ(m_frame->m_linkText->GetForegroundColour(), kFileInputFg);
  EXPECT_EQ(m_frame->m_linkText->GetBackgroundColour(), kFileInputBg);
  EXPECT_EQ(m_frame->m_setTabButton->GetBackgroundColour(), kFileInputBg);
  // The inactive Measure tab shows the mix of the window and input backgrounds; (60, 70, 80) is
  // what InactiveTabColour gives for window (40, 50, 60) and input (81, 91, 101).
  EXPECT_EQ(m_frame->m_measureTabButton->GetBackgroundColour(), wxColour(60, 70, 80));
  // The menu bar takes the input background, the same colour as the active tab.
  EXPECT_EQ(m_frame->GetMenuBar()->GetBackgroundColour(), kFileInputBg);
}

TEST_F(MyFrameTest, FrameTitlePlaceFontAndEmptyState) {
  EXPECT_EQ(m_frame->GetTitle(), "Lumavar");
  EXPECT_EQ(m_frame->GetName(), "frame");
  EXPECT_EQ(m_frame->GetPosition(), wxPoint(20, 20));
  EXPECT_EQ(m_frame->GetSize(), wxSize(1280, 800));
  // No status bar is created at all.
  EXPECT_FALSE(m_frame->GetStatusBar());
  const wxFont font = m_frame->GetFont();
  EXPECT_EQ(font.GetPointSize(), 8);
  EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_SWISS);
  // The frame's font is underlined, while the labels checked later are not, so the labels get a
  // font of their own and the tabs keep this one.
  EXPECT_TRUE(font.GetUnderlined());
  EXPECT_EQ(m_frame->m_setTabButton->GetFont(), font);  // the tabs keep the frame's font

  EXPECT_TRUE(m_frame->m_currentPath.empty());
  EXPECT_TRUE(m_frame->m_currentDir.empty());
  EXPECT_EQ(m_frame->m_pageTitle->GetLabel(), "Beamwrigth");
  EXPECT_EQ(m_frame->m_headerTitle->GetLabel(), "sIBLHeader");

  // The icon preview shows a black 128 x 128 picture.
  ASSERT_TRUE(m_frame->m_iconBitmap.IsOk());
  EXPECT_EQ(m_frame->m_iconBitmap.GetSize(), wxSize(128, 128));
  EXPECT_EQ(m_frame->m_iconBitmap.GetDepth(), 24);
  const wxImage icon = m_frame->m_iconBitmap.ConvertToImage();
  for (wxPoint p : {wxPoint(0, 0), wxPoint(64, 64), wxPoint(127, 127)})
    EXPECT_EQ(wxColour(icon.GetRed(p.x, p.y), icon.GetGreen(p.x, p.y), icon.GetBlue(p.x, p.y)),
              *wxBLACK);
  EXPECT_EQ(m_frame->m_iconButton->GetSize(), wxSize(128, 128));
}

TEST_F(MyFrameTest, MenusWithLabelsIdsAndHelpTexts) {
  wxMenuBar* bar = m_frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetMenuCount(), 3u);
  const char* titles[] = {"&File", "O&ptions", "&Help"};
  // The titles are compared as stored, with their mnemonic ampersands.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);

  struct Item {
    size_t menu;
    size_t position;
    int id;  // wxID_SEPARATOR for a separator
    const char* label;
    const char* help;
  } items[] = {
      {0, 0, 254, " &New Beamwright\tAlt-N", "New BW for editing"},
      {0, 1, wxID_SEPARATOR, "", ""},
      {0, 2, 300, " &Browse Beamwright\tAlt-B", "Opens Browser"},
      {0, 3, 248, " &Open Beamwright\tAlt-O", "Opens BW for editing"},
      {0, 4, 203, " &Save As Beamwright\tAlt-S", "Save BW for editing"},
      {1, 0, 257, " &Configuration\tAlt-C", "Opens Configuration"},
      {2, 0, 5014, "&About...\tF1", "Show about dialog"},
      {2, 1, wxID_SEPARATOR, "", ""},
  };
  // The File menu's five entries include its separator, and Help ends with a separator after
  // About.
  const size_t counts[] = {5, 1, 2};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(bar->GetMenu(i)->GetMenuItemCount(), counts[i]);
  for (const Item& item : items) {
    SCOPED_TRACE(item.label);
    // FindItemByPosition counts separators as positions, which is why they take rows in the table.
    wxMenuItem* entry = bar->GetMenu(item.menu)->FindItemByPosition(item.position);
    ASSERT_NE(entry, nullptr);
    if (item.id == wxID_SEPARATOR) {
      EXPECT_TRUE(entry->IsSeparator());
      continue;
    }
    EXPECT_EQ(entry->GetId(), item.id);
    EXPECT_EQ(entry->GetItemLabel(), item.label);
    EXPECT_EQ(entry->GetHelp(), item.help);
    // Every real entry is a plain command, neither a check item nor a radio item.
    EXPECT_EQ(entry->GetKind(), wxITEM_NORMAL);
  }
}

// Each header control is checked for parent, id, height, size and window name; the horizontal
// places belong to the LayoutHeader test.
TEST_F(MyFrameTest, HeaderControlsAsBuilt) {
  // Sizes, heights and what each control is; the horizontal place follows the layout.
  struct Control {
    wxWindow* window;
    int id;
    int y;
    wxSize size;  // wxDefaultSize: fitted, not checked
    const char* name;
  } controls[] = {
      {m_frame->m_headerTitle, wxID_ANY, 20, wxDefaultSize, "staticText"},
      {m_frame->m_iconButton, wxID_ANY, 40, wxSize(128, 128), "button"},
      {m_frame->m_generateIconButton, 251, 64, wxSize(130, 15), "button"},
      {m_frame->m_nameLabel, wxID_ANY, 200, wxDefaultSize, "staticText"},
      {m_frame->m_nameText, 220, 200, wxSize(250, 15), "text"},
      {m_frame->m_iconFileLabel, wxID_ANY, 217, wxDefaultSize, "staticText"},
      {m_frame->m_iconFileText, 245, 217, wxSize(233, 15), "text"},
      {m_frame->m_iconFileButton, 246, 217, wxSize(15, 15), ""},
      {m_frame->m_previewFileLabel, wxID_ANY, 234, wxDefaultSize, "staticText"},
      {m_frame->m_previewFileText, 266, 234, wxSize(233, 15), "text"},
      {m_frame->m_previewFileButton, 267, 234, wxSize(15, 15), ""},
      {m_frame->m_authorLabel, wxID_ANY, 251, wxDefaultSize, "staticText"},
      {m_frame->m_authorText, 221, 251, wxSize(250, 15), "text"},
      {m_frame->m_locationLabel, wxID_ANY, 268, wxDefaultSize, "staticText"},
      {m_frame->m_locationText, 222, 268, wxSize(250, 15), "text"},
      {m_frame->m_commentLabel, wxID_ANY, 285, wxDefaultSize, "staticText"},
      {m_frame->m_commentText, 223, 285, wxSize(250, 15), "text"},
      {m_frame->m_linkLabel, wxID_ANY, 302, wxDefaultSize, "staticText"},
      {m_frame->m_linkText, 224, 302, wxSize(250, 15), "text"},
      {m_frame->m_setTabButton, 204, 332, wxDefaultSize, "button"},
      {m_frame->m_measureTabButton, 205, 332, wxDefaultSize, "button"},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " at y " << c.y);
    ASSERT_NE(c.window, nullptr);
    // Every header control is a direct child of the frame, not of a panel.
    EXPECT_EQ(c.window->GetParent(), m_frame);
    // Labels are made with wxID_ANY, so only controls given a fixed id have it checked.
    if (c.id != wxID_ANY) {
      EXPECT_EQ(c.window->GetId(), c.id);
    }
    EXPECT_EQ(c.window->GetPosition().y, c.y);
    // Fitted controls skip the size check; their width is checked separately through the text
    // extent.
    if (c.size != wxDefaultSize) {
      EXPECT_EQ(c.window->GetSize(), c.size);
    }
    // "staticText", "button" and "text" are wx's default names for those control kinds; the two
    // file buttons carry an empty name instead.
    EXPECT_EQ(c.window->GetName(), c.name);
  }
  struct Label {
    ProgramLabel* label;
    const char* text;
    int points;
  } labels[] = {{m_frame->m_headerTitle, "sIBLHeader", 12}, {m_frame->m_nameLabel, "Name", 8},
                {m_frame->m_iconFileLabel, "Icon File", 8},
                {m_frame->m_previewFileLabel, "Preview File", 8},
                {m_frame->m_authorLabel, "Author", 8}, {m_frame->m_locationLabel, "Location", 8},
                {m_frame->m_commentLabel, "Comment", 8}, {m_frame->m_linkLabel, "Link", 8},
                {m_frame->m_pageTitle, "Beamwrigth", 12}};
  // Each label has its text, its own point size (12 for the two titles, 8 for the others) and no
  // underline, unlike the frame font.
  for (const Label& l : labels) {
    SCOPED_TRACE(l.text);
    EXPECT_EQ(l.label->GetLabel(), l.text);
    EXPECT_EQ(l.label->GetFont().GetPointSize(), l.points);
    EXPECT_FALSE(l.label->GetFont().GetUnderlined());
    // Fitted: the whole text shows in the label's own font.
    EXPECT_GE(l.label->GetSize().x, l.label->GetTextExtent(l.text).x);
  }
  const wxRect set = m_frame->m_setTabButton->GetRect();
  // The page title sits 10 pixels below the tab row; for tabs 25 tall that is 332 + 25 + 10 = 367.
  EXPECT_EQ(m_frame->m_pageTitle->GetPosition().y, 332 + set.height + 10);
  EXPECT_EQ(m_frame->m_setTabButton->GetLabel(), "Set");
  EXPECT_EQ(m_frame->m_measureTabButton->GetLabel(), "Measure");
  // The generate button keeps its caption in its own m_label member, not in the window label.
  EXPECT_EQ(m_frame->m_generateIconButton->m_label, "Generate Icon");
  EXPECT_TRUE(m_frame->m_generateIconButton->HasFlag(0x40));
  // With this flag the name field handles Enter itself instead of passing it on to the frame.
  EXPECT_TRUE(m_frame->m_nameText->HasFlag(wxTE_PROCESS_ENTER));
}

// Column 744 is the client width 1264 minus 520. Labels go 5 to its left (739), fields 80 to its
// right (824), the Measure tab at +70 (814) and the generate button at +220 (964).
TEST_F(MyFrameTest, LayoutHeaderMovesEveryControlToItsColumn) {
  // A client area 1264 wide puts the column at 744.
  m_frame->LayoutHeader(744);
  struct Place {
    wxWindow* window;
    int x;
    int y;
  } places[] = {
      {m_frame->m_headerTitle, 744, 20},       {m_frame->m_pageTitle, 744, -1},
      {m_frame->m_setTabButton, 744, 332},     {m_frame->m_measureTabButton, 814, 332},
      {m_frame->m_nameLabel, 739, 200},        {m_frame->m_iconFileLabel, 739, 217},
      {m_frame->m_previewFileLabel, 739, 234}, {m_frame->m_authorLabel, 739, 251},
      {m_frame->m_locationLabel, 739, 268},    {m_frame->m_commentLabel, 739, 285},
      {m_frame->m_linkLabel, 739, 302},        {m_frame->m_nameText, 824, 200},
      {m_frame->m_iconFileText, 824, 217},     {m_frame->m_previewFileText, 824, 234},
      {m_frame->m_authorText, 824, 251},       {m_frame->m_locationText, 824, 268},
      {m_frame->m_commentText, 824, 285},      {m_frame->m_linkText, 824, 302},
      {m_frame->m_iconButton, 824, 40},        {m_frame->m_generateIconButton, 964, 64},
      {m_frame->m_iconFileButton, 1057, 217},  {m_frame->m_previewFileButton, 1057, 234},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(testing::Message() << "x " << p.x << " y " << p.y);
    EXPECT_EQ(p.window->GetPosition().x, p.x);
    if (p.y >= 0) {
      EXPECT_EQ(p.window->GetPosition().y, p.y);
    }
  }
  // The file buttons follow their field's width as it is now.
  m_frame->m_iconFileText->SetSize(200, 15);
  m_frame->LayoutHeader(744);
  EXPECT_EQ(m_frame->m_iconFileButton->GetPosition().x, 824 + 200);
}

// The columns of a tab on screen that show its caption: pixels far from its background.
std::pair<int, int> CaptionColumns(const wxImage& shot, const wxRect& tab, const wxColour& bg) {
  // Scans the tab column by column; the first pixel in a column that differs from the background
  // by more than 150 (summed over R, G and B) marks that column as ink, and the scan goes on to
  // the next column. Both ends stay -1 when no column qualifies. With a background of (79, 79,
  // 79), a pixel of (230, 230, 230) differs by 453 and counts as ink.
  int first = -1, last = -1;
  for (int x = tab.x; x <= tab.GetRight(); ++x)
    for (int y = tab.y; y <= tab.GetBottom(); ++y) {
      const wxColour c = guitest::PixelAt(shot, x, y);
      if (std::abs(c.Red() - bg.Red()) + std::abs(c.Green() - bg.Green()) +
              std::abs(c.Blue() - bg.Blue()) > 150) {
        if (first < 0) first = x;
        last = x;
        // One ink pixel is enough for a column, so the rest of it is skipped.
        break;
      }
    }
  return {first, last};
}

// As built and after every layout, "Measure" stands 10 pixels right of "Set", and each
// caption shows whole in the middle of its own tab.
TEST_F(MyFrameTest, PageTabsStandApartWithTheirCaptionsCentred) {
  // Width 0 keeps the frame as built; 1500 and 1300 then check that each layout after a resize
  // keeps the same spacing.
  for (int width : {0, 1500, 1300}) {
    SCOPED_TRACE(testing::Message() << "frame width " << width);
    if (width) m_frame->SetSize(width, 900);
    PumpEvents();
    const wxRect set = m_frame->m_setTabButton->GetRect();
    const wxRect measure = m_frame->m_measureTabButton->GetRect();
    // The tab row starts at the header column, 520 from the client area's right edge.
    EXPECT_EQ(set.x, m_frame->GetClientSize().x - 520);
    EXPECT_EQ(measure.y, set.y);
    // GetRight is the last pixel inside the rect, so the gap is +1 +10; a Set tab at 744 that is
    // 60 wide ends at 803 and puts Measure at 814.
    EXPECT_EQ(measure.x, set.GetRight() + 1 + 10)
        << "Set " << set.x << "+" << set.width << ", Measure " << measure.x << "+"
        << measure.width;
    EXPECT_FALSE(set.Intersects(measure));
  }
  // Refresh followed by Update forces a paint now, so the grab sees the tabs as drawn.
  m_frame->Refresh();
  m_frame->Update();
  const wxImage shot = guitest::GrabWindow(m_frame);
  for (wxButton* tab : {m_frame->m_setTabButton, m_frame->m_measureTabButton}) {
    SCOPED_TRACE(tab->GetLabel().ToStdString());
    const wxRect rect = tab->GetRect();
    const std::pair<int, int> ink = CaptionColumns(shot, rect, tab->GetBackgroundColour());
    ASSERT_GE(ink.first, 0) << "no caption shows";
    // The caption stays more than 2 pixels inside each edge, so no part of it is clipped by the
    // border.
    EXPECT_GT(ink.first, rect.x + 2);
    EXPECT_LT(ink.second, rect.GetRight() - 2);
    // The caption's width shows whole, centred within a pixel.
    EXPECT_GE(ink.second + 1 - ink.first, tab->GetTextExtent(tab->GetLabel()).x - 2);
    // Both centres are compared doubled to avoid halves: ink 760..791 gives 1552 and a tab at 744
    // that is 60 wide gives 1548, a difference of 4, which fails the limit of 2.
    EXPECT_LE(std::abs((ink.first + ink.second + 1) - (2 * rect.x + rect.width)), 2)
        << "caption " << ink.first << ".." << ink.second << " in " << rect.x << "+" << rect.width;
  }
  guitest::KeepScreenshot(shot, "page-tabs.png");
}

// After a resize the header column is the client width minus 520, the fields sit 80 to its right
// (cw - 440) and the Measure tab 70 to its right (cw - 450), while the heights stay fixed.
TEST_F(MyFrameTest, SizeEventLaysTheHeaderOutFromTheClientWidth) {
  m_frame->SetSize(1500, 900);
  PumpEvents();
  const int cw = m_frame->GetClientSize().x;
  EXPECT_EQ(m_frame->m_headerTitle->GetPosition().x, cw - 520);
  EXPECT_EQ(m_frame->m_nameText->GetPosition().x, cw - 440);
  EXPECT_EQ(m_frame->m_measureTabButton->GetPosition().x, cw - 450);
  EXPECT_EQ(m_frame->m_nameText->GetPosition().y, 200);
}

// Each dimension is clamped on its own to the minimum of 1280 x 800, so 1000 x 900 becomes 1280 x
// 900; the frame's position does not move.
TEST_F(MyFrameTest, FrameSpringsBackToItsMinimumPerDimension) {
  struct Case {
    wxSize asked;
    wxSize result;
  } cases[] = {{{1000, 900}, {1280, 900}}, {{1400, 600}, {1400, 800}},
               {{900, 500}, {1280, 800}},  {{1300, 820}, {1300, 820}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.asked.x << " x " << c.asked.y);
    m_frame->SetSize(c.asked);
    // Under GTK the size settles only after the windowing system's events arrive, so the test
    // waits for the expected size before checking it.
    guitest::WaitUntil([&] { return m_frame->GetSize() == c.result; });
    EXPECT_EQ(m_frame->GetSize(), c.result);
    EXPECT_EQ(m_frame->GetPosition(), wxPoint(20, 20));
  }
}

TEST_F(MyFrameTest, TabsSwitchTitleAndColours) {
  // Taken before any colour changes, with the file's colours still in place.
  const wxColour inactive = MyFrame::InactiveTabColour();
  Press(m_frame->m_measureTabButton);
  Press(m_frame->m_measureTabButton);  // pressing the active tab changes nothing
  EXPECT_EQ(m_frame->m_pageTitle->GetLabel(), "Measurement");
  // The title is fitted again to the longer text.
  EXPECT_GE(m_frame->m_pageTitle->GetSize().x, m_frame->m_pageTitle->GetTextExtent("Measurement").x);
  // The active tab takes the input background and the other one the mixed colour, while both keep
  // the input foreground.
  EXPECT_EQ(m_frame->m_measureTabButton->GetBackgroundColour(), kFileInputBg);
  EXPECT_EQ(m_frame->m_setTabButton->GetBackgroundColour(), inactive);
  EXPECT_EQ(m_frame->m_setTabButton->GetForegroundColour(), kFileInputFg);

  // The tabs take the colours as they are now.
  g_colourInputBg = wxColour(1, 2, 3);
  Press(m_frame->m_setTabButton);
  EXPECT_EQ(m_frame->m_pageTitle->GetLabel(), "Beamwrigth");
  EXPECT_EQ(m_frame->m_setTabButton->GetBackgroundColour(), wxColour(1, 2, 3));
  // Recomputed here, since the mix now includes the changed input background.
  EXPECT_EQ(m_frame->m_measureTabButton->GetBackgroundColour(), MyFrame::InactiveTabColour());
}

// The measurement page is a hidden child made with the file's window colours and no rows; it fills
// the right column below y 400 and only the tabs show or hide it.
TEST_F(MyFrameTest, MeasurementPageIsBuiltHiddenAndShownByItsTab) {
  MyMeasureCanvas* page = m_frame->m_measurePage;
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetParent(), m_frame);
  EXPECT_FALSE(page->IsShown());
  EXPECT_EQ(page->GetForegroundColour(), kFileWindowFg);
  EXPECT_EQ(page->GetBackgroundColour(), kFileWindowBg);
  EXPECT_TRUE(page->m_rows.empty());

  m_frame->SetSize(1500, 900);
  PumpEvents();
  const wxSize client = m_frame->GetClientSize();
  // For a client area of 1484 x 860 this would be the rect (964, 400, 520, 460): 520 wide, running
  // from 400 down to the bottom.
  EXPECT_EQ(page->GetRect(), wxRect(client.x - 520, 400, 520, client.y - 400));

  Press(m_frame->m_measureTabButton);
  EXPECT_TRUE(page->IsShown());
  Press(m_frame->m_setTabButton);
  EXPECT_FALSE(page->IsShown());
}

TEST_F(MyFrameTest, MeasurementPageFollowsTheDocument) {
  MyMeasureCanvas* page = m_frame->m_measurePage;
  sIBLLamp& fixture = *g_currentSet.lights[0];
  fixture.measureDistance = 2.5;
  fixture.burnTime = 40;
  // Three empty channels on the document's first fixture; AddMeasurementRows makes one page row
  // for each of them.
  for (int i = 0; i < 3; ++i) fixture.channels.push_back(std::make_unique<ChannellArray>());
  m_frame->AddMeasurementRows();
  EXPECT_EQ(page->m_rows.size(), 3u);
  // Rows start at 96 and are 189 high, so after three rows the add button sits at 96 + 3 * 189 =
  // 663.
  EXPECT_EQ(page->m_addChannelButton->GetPosition().y, 96 + 3 * 189);

  // ResetDocument sets the type to None; RefreshFromDocument shows the fixture.
  m_frame->ResetDocument();
  EXPECT_TRUE(page->m_rows.empty());
  // The reset empties both the page's rows and the document's channels.
  EXPECT_TRUE(fixture.channels.empty());
  fixture.type = 4;
  m_frame->RefreshFromDocument();
  // The drop-down's selection is the type itself, and its text is LightTypeName(4).
  EXPECT_EQ(page->m_lightTypePopup->m_selection, 4);
  EXPECT_EQ(page->m_lightTypePopup->m_text->GetValue(), "HSV");
  EXPECT_EQ(page->m_measureDistanceSlider->m_value, 2.5);
  EXPECT_EQ(page->m_burnTimeSlider->m_value, 40);
  PumpEvents();  // the removed rows' widgets go
}

// The page is hidden at start-up: it is built once the window has shown. Until then
// resizing, New and the Set tab leave it unbuilt, and it is built in its place, hidden.
TEST(MyFrameMeasurementPage, WaitsUntilTheWindowHasShown) {
  ResetProgramState();
  ExeFolder exe(true);
  ScriptedDialogs dialogs;
  auto* frame = new MyFrame("Lumavar");
  EXPECT_FALSE(frame->m_measurePage.built());
  frame->SetSize(1500, 900);
  // New and the Set tab are sent as events, the same way the menu and the button send them, to
  // show that neither builds the page.
  wxCommandEvent newSet(wxEVT_MENU, kIdNew);
  frame->GetEventHandler()->ProcessEvent(newSet);
  wxCommandEvent setTab(wxEVT_BUTTON, kIdSetTab);
  setTab.SetEventObject(frame->m_setTabButton);
  frame->m_setTabButton->GetEventHandler()->ProcessEvent(setTab);
  PumpEvents();
  EXPECT_FALSE(frame->m_measurePage.built());

  frame->Show();
  // Only showing the window starts the build, and the page then waits hidden behind the editor
  // page.
  ASSERT_TRUE(guitest::WaitUntil([&] { return frame->m_measurePage.built(); }));
  MyMeasureCanvas* page = frame->m_measurePage;
  EXPECT_FALSE(page->IsShown());
  EXPECT_TRUE(frame->m_editorPage->IsShown());
  const wxSize client = frame->GetClientSize();
  EXPECT_EQ(page->GetRect(), wxRect(client.x - 520, 400, 520, client.y - 400));
  frame->Destroy();
  PumpEvents();
  SetDefaultInterfaceColours();
}

// Built once the window has shown, after the colours changed (as a new configuration
// changes them), the page is the one start-up built: under the colours of then (a new
// configuration recolours only some of its controls), showing the fixture as it is by
// then, in the same place, looking the same.
TEST(MyFrameMeasurementPage, BuiltLaterAsStartUpBuiltIt) {
  ResetProgramState();
  ExeFolder exe(true);
  ScriptedDialogs dialogs;
  auto* atStart = new MyFrame("Lumavar");
  MyMeasureCanvas* built = atStart->m_measurePage;  // built with the other children
  atStart->Show();
  PumpEvents();
  // This second frame is never shown before the changes, so its page does not exist yet.
  auto* atTab = new MyFrame("Lumavar");
  ASSERT_FALSE(atTab->m_measurePage.built());

  // A configuration with other colours, then another fixture shown.
  g_colourWindowBg = wxColour(10, 20, 30);
  g_colourWindowFg = wxColour(220, 210, 200);
  g_colourInputBg = wxColour(100, 30, 30);
  g_colourInputFg = wxColour(30, 230, 30);
  sIBLLamp& fixture = CurrentLight();
  fixture.comment = "bench lamp";
  fixture.type = 3;
  fixture.measureDistance = 2.5;
  fixture.burnTime = 40;
  // Both frames show the changed fixture before the later page is built.
  for (MyFrame* frame : {atStart, atTab}) frame->RefreshFromDocument();
  atTab->Show();
  ASSERT_TRUE(guitest::WaitUntil([&] { return atTab->m_measurePage.built(); }));

  std::vector<std::vector<unsigned char>> shown;
  for (MyFrame* frame : {atStart, atTab}) {
    // Raised so that nothing covers the page when its pixels are read from the screen.
    frame->Raise();
    wxCommandEvent click(wxEVT_BUTTON, kIdMeasureTab);
    click.SetEventObject(frame->m_measureTabButton);
    frame->m_measureTabButton->GetEventHandler()->ProcessEvent(click);
    MyMeasureCanvas* page = frame->m_measurePage;
    ASSERT_TRUE(guitest::WaitUntil([&] { return page->IsShownOnScreen(); }));
    // A condition that is never true turns this into a fixed pause of the given length, letting
    // the page finish painting.
    guitest::WaitUntil([] { return false; }, 300);
    shown.push_back(Pixels(OnScreen(page)));
    // Hidden so it does not cover the other frame's page when that one is captured.
    frame->Hide();
    PumpEvents();
  }
  // A drop-down's list is placed beside its field when it opens; until then it stays
  // where the field was on the screen when it was made.
  const auto described = [](wxWindow* page) {
    std::vector<std::string> lines = Described(page);
    const std::string list = "wxPopupWindow ";
    for (std::string& line : lines) {
      const size_t name = line.find(list);
      if (name == std::string::npos) continue;
      const size_t place = name + list.size();
      line.erase(place, line.find(' ', place) + 1 - place);  // "x,y "
    }
    return lines;
  };
  EXPECT_EQ(described(atTab->m_measurePage), described(built));
  EXPECT_EQ(atTab->m_measurePage->m_commentText->GetValue(), "bench lamp");
  EXPECT_TRUE(shown[0] == shown[1]) << "the two pages look different";
  EXPECT_GT(shown[0].size(), 0u);

  atStart->Destroy();
  atTab->Destroy();
  PumpEvents();
  SetDefaultInterfaceColours();
}

// Each channel is (window + input) / 2 in integers: (62 + 79) / 2 = 70, (255 + 254) / 2 = 254 and
// (0 + 1) / 2 = 0; the result is always opaque.
TEST(MyFrameColours, InactiveTabIsTheTruncatedMean) {
  struct Case {
    wxColour window, input, mixed;
  } cases[] = {{{62, 62, 62}, {79, 79, 79}, {70, 70, 70}},  // the defaults
               {{40, 50, 60}, {81, 91, 101}, {60, 70, 80}},
               {{255, 255, 0}, {254, 255, 1}, {254, 255, 0}}};
  for (const Case& c : cases) {
    g_colourWindowBg = c.window;
    g_colourInputBg = c.input;
    const wxColour mixed = MyFrame::InactiveTabColour();
    EXPECT_EQ(mixed, c.mixed);
    EXPECT_EQ(mixed.Alpha(), 255);
  }
  SetDefaultInterfaceColours();
}

// Every text event in a header field copies the field's whole value into its member of
// g_currentSet; the pointer-to-member table lets one loop cover all five fields.
TEST_F(MyFrameTest, HeaderFieldsWriteIntoTheSetAtEveryKeystroke) {
  struct Field {
    wxTextCtrl* text;
    wxString sIBLClass::*member;
  } fields[] = {{m_frame->m_nameText, &sIBLClass::name},
                {m_frame->m_authorText, &sIBLClass::author},
                {m_frame->m_locationText, &sIBLClass::location},
                {m_frame->m_commentText, &sIBLClass::comment},
                {m_frame->m_linkText, &sIBLClass::link}};
  for (const Field& f : fields) {
    SCOPED_TRACE(f.text->GetId());
    // AppendText raises a text event as typing would, so each step checks the member straight
    // after the event.
    f.text->AppendText(" a");
    EXPECT_EQ(g_currentSet.*f.member, " a");
    // Text given as UTF-8 bytes must come through unchanged, including its leading space.
    f.text->AppendText(wxString::FromUTF8("=\xc3\xa9"));
    EXPECT_EQ(g_currentSet.*f.member, wxString::FromUTF8(" a=\xc3\xa9"));  // nothing trimmed
    // Clearing the field also empties the member.
    f.text->Clear();
    EXPECT_EQ(g_currentSet.*f.member, "");
  }
  // The file fields only show.
  g_currentSet.iconFile = "icon.jpg";
  g_currentSet.previewFile = "preview.jpg";
  m_frame->m_iconFileText->AppendText("x");
  m_frame->m_previewFileText->AppendText("y");
  EXPECT_EQ(g_currentSet.iconFile, "icon.jpg");
  EXPECT_EQ(g_currentSet.previewFile, "preview.jpg");
}

TEST_F(MyFrameTest, ResetEmptiesTheFixtureAndHeaderAndRefreshShowsTheSet) {
  sIBLLamp& fixture = *g_currentSet.lights[0];
  fixture.scale = 3;
  fixture.shape = 1;
  fixture.width = fixture.height = fixture.areaWidth = fixture.areaHeight = 7;
  fixture.color[1] = 0.2;
  fixture.frameColor[2] = 0.5;
  fixture.multi = 4;
  fixture.name = "lamp";
  fixture.imageFile = fixture.maskFile = fixture.objectFile = fixture.frameFile = "f";
  fixture.imageSourceFolder = fixture.maskSourceFolder = "/src";
  fixture.objectSourceFolder = fixture.frameSourceFolder = "/src";
  fixture.dmxBase = 9;
  fixture.dmxMultiply = 2;
  fixture.dmxOffset = 3;
  fixture.type = 3;
  fixture.comment = "bench note";
  fixture.kelvin = 3200;
  fixture.burnTime = 12;
  for (int i = 0; i < 2; ++i) {
    auto channel = std::make_unique<ChannellArray>();
    channel->spectrumWavelengths = {400, 500};
    channel->spectrumValues = {0.1, 0.2};
    fixture.channels.push_back(std::move(channel));
  }
  auto whitepoint = std::make_unique<WPArray>();
  fixture.whitepoints.push_back(std::move(whitepoint));
  fixture.wpSelect = 0;
  g_currentSet.name = "set";
  g_currentSet.author = g_currentSet.comment = g_currentSet.link = g_currentSet.location = "x";
  g_currentSet.iconFile = g_currentSet.previewFile = "x.jpg";
  g_currentSet.iconSourceFolder = "/icons";
  g_currentSet.previewSourceFolder = "/previews";
  g_currentSet.geoLat = 48.5;
  m_frame->m_currentPath = "/sets/a.ibl";
  m_frame->m_currentDir = "/sets";

  // The reset returns the fixture's geometry, colours, multi, DMX fields and type to their
  // defaults, empties its texts and folders, drops its channels and whitepoints, empties the set's
  // header texts and icon folder, and forgets the current path and folder.
  m_frame->ResetDocument();

  ASSERT_EQ(g_currentSet.lights.size(), 1u);
  EXPECT_EQ(fixture.scale, 1.0);
  EXPECT_EQ(fixture.shape, 0);
  for (double v : {fixture.width, fixture.height, fixture.areaWidth, fixture.areaHeight})
    EXPECT_EQ(v, 1.0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fixture.color[i], 1.0);
    // The light colour resets to 1.0 in every channel and the frame colour to 0.0.
    EXPECT_EQ(fixture.frameColor[i], 0.0);
  }
  EXPECT_EQ(fixture.multi, 1.0);
  for (const wxString* text : {&fixture.name, &fixture.comment, &fixture.imageFile,
                               &fixture.maskFile, &fixture.objectFile, &fixture.frameFile,
                               &fixture.imageSourceFolder, &fixture.maskSourceFolder,
                               &fixture.objectSourceFolder, &fixture.frameSourceFolder})
    EXPECT_TRUE(text->empty());
  EXPECT_EQ(fixture.dmxBase, 0);
  EXPECT_EQ(fixture.dmxMultiply, 1.0);
  EXPECT_EQ(fixture.dmxOffset, 0);
  EXPECT_EQ(fixture.type, 0);
  EXPECT_TRUE(fixture.channels.empty());
  // Whitepoints keep one level per channel, so they go with the channels.
  EXPECT_TRUE(fixture.whitepoints.empty());
  // With no whitepoints left, -1 selects none.
  EXPECT_EQ(fixture.wpSelect, -1);
  // The rest of the fixture stays.
  EXPECT_EQ(fixture.kelvin, 3200);
  EXPECT_EQ(fixture.burnTime, 12);

  for (const wxString* text : {&g_currentSet.name, &g_currentSet.author, &g_currentSet.comment,
                               &g_currentSet.link, &g_currentSet.location, &g_currentSet.iconFile,
                               &g_currentSet.previewFile, &g_currentSet.iconSourceFolder})
    EXPECT_TRUE(text->empty());
  // The preview folder and geoLat survive the reset, just as kelvin and burnTime do on the
  // fixture.
  EXPECT_EQ(g_currentSet.previewSourceFolder, "/previews");
  EXPECT_EQ(g_currentSet.geoLat, 48.5);
  EXPECT_TRUE(m_frame->m_currentPath.empty());
  EXPECT_TRUE(m_frame->m_currentDir.empty());

  // The reset refreshes nothing; the refresh shows the set.
  EXPECT_EQ(m_frame->m_nameText->GetValue(), "");
  g_currentSet.name = "Shown";
  g_currentSet.author = "A";
  g_currentSet.location = "L";
  g_currentSet.comment = "C";
  g_currentSet.link = "http://l";
  g_currentSet.iconFile = "i.jpg";
  g_currentSet.previewFile = "p.jpg";
  m_frame->RefreshFromDocument();
  EXPECT_EQ(m_frame->m_nameText->GetValue(), "Shown");
  EXPECT_EQ(m_frame->m_authorText->GetValue(), "A");
  EXPECT_EQ(m_frame->m_locationText->GetValue(), "L");
  EXPECT_EQ(m_frame->m_commentText->GetValue(), "C");
  EXPECT_EQ(m_frame->m_linkText->GetValue(), "http://l");
  EXPECT_EQ(m_frame->m_iconFileText->GetValue(), "i.jpg");
  EXPECT_EQ(m_frame->m_previewFileText->GetValue(), "p.jpg");
  EXPECT_EQ(g_currentSet.name, "Shown");  // showing it wrote back the same text
}

// A set without fixtures gets one fresh fixture with default geometry, so the refresh that follows
// has something to show.
TEST_F(MyFrameTest, ResetOfASetWithoutFixturesGivesItOne) {
  g_currentSet.lights.clear();
  m_frame->ResetDocument();
  ASSERT_EQ(g_currentSet.lights.size(), 1u);
  EXPECT_EQ(g_currentSet.lights[0]->areaWidth, 1.0);
  m_frame->RefreshFromDocument();
}

// Types 0 to 4 have names; anything else, whether negative, just past the end or far beyond it,
// gives an empty name.
TEST(MyFrameNames, LightTypeNamesWithEmptyOutsideTheList) {
  struct Case {
    int type;
    const char* name;
  } cases[] = {{0, "None"}, {1, "Mono"}, {2, "BiColor"}, {3, "RGB"}, {4, "HSV"},
               {5, ""},     {-1, ""},    {1 << 30, ""}};
  for (const Case& c : cases) EXPECT_EQ(MyFrame::LightTypeName(c.type), c.name) << c.type;
}

// A directory where the settings file should be reads as an empty file: no configuration dialog
// opens and the default colours apply.
TEST(MyFrameWithoutSettings, DefaultColoursWhenTheFileIsUnreadable) {
  // Something at the path that is not a file: read as empty, no dialog.
  ScriptedDialogs dialogs;
  ExeFolder exe(false);
  ResetProgramState();
  std::filesystem::create_directory(exe.SettingsPath());
  auto* frame = new MyFrame("Lumavar");
  EXPECT_TRUE(dialogs.modalDialogs.empty());
  EXPECT_EQ(frame->m_nameLabel->GetForegroundColour(), wxColour(180, 180, 180));
  // (70, 70, 70) is the truncated mean of the default window (62) and input (79) backgrounds.
  EXPECT_EQ(frame->m_measureTabButton->GetBackgroundColour(), wxColour(70, 70, 70));
  frame->Destroy();
  PumpEvents();
}

}  // namespace


namespace {

using namespace frametest;
using guitest::PumpEvents;
using guitest::ScriptedDialogs;

// Answers the configuration dialog with its own OK or Cancel button.
int Answer(wxDialog& dialog, int buttonId) {
  // Sends the press to the dialog's own handler and returns what ShowModal would have returned, so
  // scripted answers go through the dialog's real button code.
  wxCommandEvent press(wxEVT_BUTTON, buttonId);
  dialog.GetEventHandler()->ProcessEvent(press);
  return buttonId == MyConfigDialog::kOkId ? wxID_OK : wxID_CANCEL;
}

// With no settings file the constructor opens the configuration dialog itself; m_dialogs and
// m_frame come from the base fixture.
class FirstRunTest : public FrameWindowTest {
 protected:
  ExeFolder m_exe{false};
};

TEST_F(FirstRunTest, DialogComesFirstAndCancelWritesNothing) {
  bool childrenWhileAsking = true;
  // Runs in place of the dialog's modal loop, while the constructor is still waiting on it.
  m_dialogs.onModal = [&](wxDialog& dialog) {
    auto* frame = static_cast<MyFrame*>(dialog.GetParent());
    // Records whether any child existed, or the frame was already shown, while the dialog was
    // open.
    childrenWhileAsking = frame->m_nameText != nullptr || frame->IsShown();
    // A size event while the dialog runs finds no children to lay out.
    wxSizeEvent size(wxSize(900, 500), frame->GetId());
    frame->GetEventHandler()->ProcessEvent(size);
    // An edit that is then cancelled must not reach g_pluginDir or any file.
    static_cast<MyConfigDialog&>(dialog).m_pluginDirField->SetValue("/not/kept");
    return Answer(dialog, MyConfigDialog::kCancelId);
  };
  m_frame = new MyFrame("Lumavar");
  ASSERT_EQ(m_dialogs.modalDialogs.size(), 1u);
  EXPECT_EQ(m_dialogs.modalDialogs[0], "Lumavar Config");
  EXPECT_FALSE(childrenWhileAsking);
  // Cancel creates no settings file, leaves g_pluginDir empty and keeps the default colours.
  EXPECT_FALSE(std::filesystem::exists(m_exe.SettingsPath()));
  EXPECT_TRUE(g_pluginDir.empty());
  EXPECT_FALSE(m_frame->m_configDialog->IsShown());
  EXPECT_EQ(m_frame->m_nameLabel->GetForegroundColour(), wxColour(180, 180, 180));
}

// OK writes the settings as "key = value" lines ending in CRLF; the default window background is
// written as Cbg, and no Bstart key is written.
TEST_F(FirstRunTest, OkWritesTheFile) {
  m_dialogs.onModal = [&](wxDialog& dialog) {
    static_cast<MyConfigDialog&>(dialog).m_pluginDirField->SetValue("/plugins");
    return Answer(dialog, MyConfigDialog::kOkId);
  };
  m_frame = new MyFrame("Lumavar");
  EXPECT_TRUE(m_dialogs.messages.empty());
  EXPECT_EQ(g_pluginDir, "/plugins");
  const std::string file = TempDir::Read(m_exe.SettingsPath());
  EXPECT_NE(file.find("plugDir = /plugins\r\n"), std::string::npos);
  EXPECT_NE(file.find("Cbg = 62,62,62\r\n"), std::string::npos);
  EXPECT_EQ(file.find("Bstart"), std::string::npos);
  EXPECT_FALSE(m_frame->m_configDialog->IsShown());
}

// Here the frame is never shown, and m_before holds the settings file exactly as it was before the
// menu command ran.
class ConfigurationCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    m_frame = new MyFrame("Lumavar");
    m_before = TempDir::Read(m_exe.SettingsPath());
  }
  void TearDown() override {
    m_frame->Destroy();
    PumpEvents();
    SetDefaultInterfaceColours();
  }
  void Choose() {
    // Sent as the menu would send it, so it reaches the frame's configuration handler.
    wxCommandEvent menu(wxEVT_MENU, kIdConfiguration);
    m_frame->GetEventHandler()->ProcessEvent(menu);
  }
  ScriptedDialogs m_dialogs;
  ExeFolder m_exe{true};
  MyFrame* m_frame = nullptr;
  std::string m_before;
};

TEST_F(ConfigurationCommandTest, CancelChangesNothingAndOkRewritesTheFile) {
  m_dialogs.onModal = [&](wxDialog& dialog) {
    static_cast<MyConfigDialog&>(dialog).m_pluginDirField->SetValue("/other");
    return Answer(dialog, MyConfigDialog::kCancelId);
  };
  Choose();
  EXPECT_EQ(m_dialogs.modalDialogs.size(), 1u);
  // Cancel leaves the file byte for byte as it was, and g_pluginDir keeps "/plug" from that file.
  EXPECT_EQ(TempDir::Read(m_exe.SettingsPath()), m_before);
  EXPECT_EQ(g_pluginDir, "/plug");

  // The dialog is not refilled: the cancelled edit is still in its field.
  m_dialogs.onModal = [&](wxDialog& dialog) { return Answer(dialog, MyConfigDialog::kOkId); };
  Choose();
  // The second OK keeps the text left over from the cancelled edit, because the dialog is not
  // refilled between runs.
  EXPECT_EQ(g_pluginDir, "/other");
  EXPECT_NE(TempDir::Read(m_exe.SettingsPath()).find("plugDir = /other\r\n"), std::string::npos);
  EXPECT_TRUE(m_dialogs.messages.empty());
  EXPECT_FALSE(m_frame->m_configDialog->IsShown());
}

TEST_F(ConfigurationCommandTest, AFileThatCannotBeWrittenIsReported) {
  // A folder that is not empty cannot be replaced by the new file.
  std::filesystem::remove(m_exe.SettingsPath());
  std::filesystem::create_directory(m_exe.SettingsPath());
  m_exe.dir().Write("bwE.ini/keep", "x");
  m_dialogs.onModal = [&](wxDialog& dialog) { return Answer(dialog, MyConfigDialog::kOkId); };
  Choose();
  ASSERT_EQ(m_dialogs.messages.size(), 1u);
  // The one message names the failure, the executable's folder and the file name bwE.ini, under
  // the caption "Message"; the directory is left as it was.
  EXPECT_NE(m_dialogs.messages[0].text.Find("could not be written"), wxNOT_FOUND);
  EXPECT_NE(m_dialogs.messages[0].text.Find(m_exe.dir().str()), wxNOT_FOUND);
  EXPECT_NE(m_dialogs.messages[0].text.Find("bwE.ini"), wxNOT_FOUND);
  EXPECT_EQ(m_dialogs.messages[0].caption, "Message");
  EXPECT_TRUE(std::filesystem::is_directory(m_exe.SettingsPath()));
}

}  // namespace

namespace {

// Turns each 0 to 255 channel into linear light with the sRGB curve, then weights the channels
// 0.2126, 0.7152 and 0.0722. 255 gives 1.0 and a grey of 79 gives about 0.078.
double Luminance(unsigned char r, unsigned char g, unsigned char b) {
  auto linear = [](unsigned char c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The menu bar as the screen shows it: its labels against its background, in both
// themes; LUMAVAR_MENU_SCREENSHOT=<folder> keeps menu-bar-0.png and menu-bar-1.png.
TEST(MyFrameMenuBar, LabelsReadOnTheBarInBothThemes) {
  // Each theme replaces the input colours in the settings text before the frame reads it.
  struct Theme {
    const char* name;
    const char* inputFg;
    const char* inputBg;
  } themes[] = {{"Ordevo new", "230,230,230", "79,79,79"}, {"Ordevo bright", "0,0,0", "192,192,192"}};
  int shots = 0;
  for (const Theme& theme : themes) {
    SCOPED_TRACE(theme.name);
    ScriptedDialogs dialogs;
    ExeFolder exe(false);
    std::string settings = SettingsText();
    // Replaces exact substrings of SettingsText, so both colours must be present; 11 and 9 are
    // their lengths.
    settings.replace(settings.find("250,240,230"), 11, theme.inputFg);
    settings.replace(settings.find("81,91,101"), 9, theme.inputBg);
    std::ofstream(exe.SettingsPath(), std::ios::binary) << settings;
    ResetProgramState();
    auto* frame = new MyFrame("Lumavar");
    frame->Show();
    guitest::WaitUntil([&] { return frame->IsShownOnScreen(); });
    guitest::GrabWindow(frame);
    // The bar's allocation is relative to its GDK window, and that window's origin turns it into
    // screen coordinates.
    GtkWidget* bar = GTK_WIDGET(frame->GetMenuBar()->GetHandle());
    GtkAllocation a;
    gtk_widget_get_allocation(bar, &a);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(bar), &x, &y);
    std::vector<unsigned char> rgb;
    // Reads a strip 200 pixels wide at the bar's left end, where its first labels are.
    ASSERT_TRUE(guitest::ReadScreenPixels(x + a.x, y + a.y, 200, a.height, rgb));
    if (const char* folder = std::getenv("LUMAVAR_MENU_SCREENSHOT")) {
      wxImage shot(200, a.height, false);
      std::copy(rgb.begin(), rgb.end(), shot.GetData());
      shot.SaveFile(wxString::Format("%s/menu-bar-%d.png", folder, shots++), wxBITMAP_TYPE_PNG);
    }
    // The bar's colour is the input background read from the file, so its luminance serves as the
    // reference.
    const double background = Luminance(g_colourInputBg.Red(), g_colourInputBg.Green(),
                                        g_colourInputBg.Blue());
    // The best contrast found is (lighter + 0.05) / (darker + 0.05) over every pixel, starting at
    // 1.0 for no contrast. A white label on the 79 grey gives 1.05 / 0.128, about 8.2.
    double best = 1.0;
    // Steps over whole RGB triples; the bound keeps a partial triple at the end from being read.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
      const double l = Luminance(rgb[i], rgb[i + 1], rgb[i + 2]);
      best = std::max(best, (std::max(l, background) + 0.05) / (std::min(l, background) + 0.05));
    }
    // At least one pixel, such as a label's stroke, must reach 4.5 against the bar.
    EXPECT_GE(best, 4.5) << "the labels' contrast against the bar";
    frame->Destroy();
    PumpEvents();
  }
  SetDefaultInterfaceColours();
}

}  // namespace
