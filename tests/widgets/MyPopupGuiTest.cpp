#include "support/GuiTest.h"

#include <memory>
#include <wx/uiaction.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include "settings/Settings.h"
#include "widgets/MyPopup.h"
#include "widgets/ReadableColour.h"
#include "widgets/MyPopupDialog.h"
#include "widgets/SkinImages.h"

namespace {

using namespace guitest;

const wxColour kArrow(0, 0, 255);
const wxColour kArrowMo(0, 255, 0);
const wxString kItems[] = {"Kelvin", "Color Channel", "Hue Channel", "Saturation Channel",
                           "Intensity Channel"};

wxBitmap* SolidBitmap(const wxColour& colour) {
  wxImage image(15, 15);
  image.SetRGB(wxRect(0, 0, 15, 15), colour.Red(), colour.Green(), colour.Blue());
  return new wxBitmap(image);
}

// Real pointer input through the X server: the list must take the pointer
// from the field's implicit grab for any of this to work.
void RunEventLoopFor(int milliseconds) {
  wxEventLoop loop;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
  timer.StartOnce(milliseconds);
  loop.Run();
}

// Refreshes a window and runs the event loop until it has painted (at most ten seconds).
void PaintNow(wxWindow* window) {
  bool painted = false;
  auto onPaint = [&painted](wxPaintEvent& event) {
    painted = true;
    event.Skip();
  };
  window->Bind(wxEVT_PAINT, onPaint);
  window->Refresh();
  for (int i = 0; i < 1000 && !painted; ++i) RunEventLoopFor(10);
  window->Unbind(wxEVT_PAINT, onPaint);
  EXPECT_TRUE(painted);
}

enum class Kind { Popup, PopupNew };

class PopupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetDefaultInterfaceColours();
    g_skinPopupButton = SolidBitmap(kArrow);
    g_skinPopupButtonMo = SolidBitmap(kArrowMo);
  }

  void SetUp() override {
    // Park the real pointer far from the fields, so no stray enter event from
    // the server mixes with the synthetic ones.
    wxUIActionSimulator().MouseMove(1500, 1100);
    m_owner = new wxPanel(m_frame.get(), wxID_ANY, wxPoint(0, 0), wxSize(600, 400));
    m_frame->Layout();
    PumpEvents();
  }

  MyPopupBase* Make(Kind kind, int editable, int count, const wxString* items = kItems,
                    int id = 4000) {
    MyPopupBase* field;
    if (kind == Kind::Popup)
      field = new MyPopup(m_owner, id, wxNullBitmap, editable, 8, count, items, wxPoint(50, 40),
                          wxSize(240, 15));
    else
      field = new MyPopupNew(m_owner, id, wxNullBitmap, editable, 8, count, items,
                             wxPoint(50, 40), wxSize(240, 15));
    // The first paint fills the text box; a loaded machine may take a while to expose it.
    PaintNow(field);
    return field;
  }

  TestFrame m_frame{wxSize(700, 500)};
  wxPanel* m_owner = nullptr;
};

// Screen point of a position in a window's client area.
wxPoint Screen(wxWindow* window, int x, int y) { return window->ClientToScreen(wxPoint(x, y)); }


void MoveTo(wxUIActionSimulator& sim, wxPoint screen) {
  sim.MouseMove(screen);
  PumpEvents();
}

// Counts the left releases that reach a field, its text box or its list, so a test can
// wait for the X server to deliver one before it checks that nothing changed. The count
// is shared with the handlers, which go away with the windows.
std::shared_ptr<int> CountReleases(MyPopupBase* field) {
  auto count = std::make_shared<int>(0);
  for (wxWindow* w : {static_cast<wxWindow*>(field), static_cast<wxWindow*>(field->m_text),
                      static_cast<wxWindow*>(field->m_list)}) {
    w->Bind(wxEVT_LEFT_UP, [count](wxMouseEvent& event) {
      ++*count;
      event.Skip();
    });
  }
  return count;
}

TEST(PopupRowFromY, HeaderGivesNoRowAndRowsFollowTheFontSize) {
  struct Case {
    int y, fontSize, row;
  } cases[] = {
      {0, 8, -1},   {15, 8, -1},  {16, 8, 0},  {31, 8, 0},  {32, 8, 1},
      {47, 8, 1},   {48, 8, 2},   {-1, 8, -2}, {16, 10, 0}, {33, 10, 0},
      {34, 10, 1},  {15, 10, -1}, {16, -8, 0}, {15, -8, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PopupRowFromY(c.y, c.fontSize), c.row) << "y " << c.y << " font " << c.fontSize;
}

TEST_F(PopupTest, ConstructionFillsTextBoxAndHiddenList) {
  for (Kind kind : {Kind::Popup, Kind::PopupNew}) {
    MyPopupBase* field = Make(kind, 0, 3, kItems, 4022);
    ASSERT_NE(field->m_text, nullptr);
    EXPECT_EQ(field->m_text->GetId(), kPopupTextId);
    EXPECT_EQ(field->m_text->GetValue(), "Kelvin");
    EXPECT_EQ(field->m_id, 4022);
    EXPECT_EQ(field->m_count, 3);
    EXPECT_EQ(field->m_selection, 0);
    EXPECT_EQ(field->m_fgColour, g_colourInputFg);
    EXPECT_EQ(field->m_bgColour, g_colourInputBg);
    EXPECT_EQ(field->m_selColour, g_colourInputSel);
    ASSERT_EQ(field->m_list->m_items.GetCount(), 3u);
    EXPECT_EQ(field->m_list->m_items[2], "Hue Channel");
    EXPECT_EQ(field->m_list->m_selectionTarget, &field->m_selection);
    EXPECT_FALSE(field->m_list->IsShown());
    EXPECT_EQ(field->m_list->GetSize(), wxSize(240, 64));
    PaintNow(field);
    EXPECT_EQ(field->m_text->GetSize(), wxSize(240 - 24, 15));
    field->Destroy();
  }
}

TEST_F(PopupTest, WithoutItemsShowsNoneAndOpensNothing) {
  struct Case {
    Kind kind;
    int count;
    const wxString* items;
  } cases[] = {{Kind::Popup, 0, kItems},
               {Kind::PopupNew, 0, kItems},
               {Kind::Popup, 3, nullptr},
               {Kind::PopupNew, -2, kItems}};
  for (const Case& c : cases) {
    MyPopupBase* field = Make(c.kind, 0, c.count, c.items);
    EXPECT_EQ(field->m_count, 0);
    EXPECT_EQ(field->m_text->GetValue(), "none");
    SendMouse(field, wxEVT_LEFT_DOWN, wxPoint(230, 7));
    PumpEvents();
    EXPECT_FALSE(field->m_list->IsShown());
    field->Destroy();
  }
}

// A press on the field, the release on it (header band of the list), then a
// click on row 1 -- and, as one gesture, a press dragged to row 1.
TEST_F(PopupTest, RealPointerChoosesRowAndReportsOnce) {
  struct Case {
    Kind kind;
    int editable;
    size_t reports;
    bool drag;
  } cases[] = {
      {Kind::Popup, 0, 1, false},    {Kind::Popup, 1, 2, false},
      {Kind::PopupNew, 0, 1, false}, {Kind::PopupNew, 1, 2, false},
      {Kind::Popup, 0, 1, true},     {Kind::PopupNew, 1, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " editable " << c.editable
                                    << " drag " << c.drag);
    MyPopupBase* field = Make(c.kind, c.editable, 4);
    EventRecorder reports(m_owner, wxEVT_COMBOBOX);
    std::shared_ptr<int> releases = CountReleases(field);
    wxUIActionSimulator sim;
    // Every step waits for the X server's answer, which a loaded machine delays.
    MoveTo(sim, Screen(field, 230, 7));
    sim.MouseDown();
    ASSERT_TRUE(WaitUntil([&] { return field->m_list->IsShown(); }));
    EXPECT_EQ(field->m_list->GetScreenPosition(), field->GetScreenPosition());
    size_t before = reports.count();  // a MyPopup press rewrites its text box
    if (!c.drag) {
      sim.MouseUp();
      ASSERT_TRUE(WaitUntil([&] { return *releases == 1; }));
      PumpEvents();
      EXPECT_TRUE(field->m_list->IsShown()) << "release on the header must keep the list";
      EXPECT_EQ(field->m_selection, 0);
      MoveTo(sim, Screen(field->m_list, 40, 16 + 16 + 8));
      sim.MouseDown();
      PumpEvents();
      EXPECT_TRUE(field->m_list->IsShown());
    } else {
      MoveTo(sim, Screen(field->m_list, 40, 16 + 16 + 8));
    }
    sim.MouseUp();
    EXPECT_TRUE(WaitUntil([&] { return !field->m_list->IsShown(); }));
    PumpEvents();
    EXPECT_EQ(field->m_selection, 1);
    EXPECT_EQ(field->m_text->GetValue(), "Color Channel");
    ASSERT_EQ(reports.count() - before, c.reports);
    for (const auto& entry : reports.entries) EXPECT_EQ(entry.id, 4000);
    EXPECT_FALSE(field->m_list->HasCapture());
    field->Destroy();
    PumpEvents();
  }
}

TEST_F(PopupTest, RealPressOutsideClosesTheList) {
  MyPopupBase* field = Make(Kind::PopupNew, 0, 3);
  EventRecorder reports(m_owner, wxEVT_COMBOBOX);
  wxUIActionSimulator sim;
  MoveTo(sim, Screen(field, 230, 7));
  sim.MouseClick();
  ASSERT_TRUE(WaitUntil([&] { return field->m_list->IsShown(); }));
  MoveTo(sim, Screen(m_owner, 400, 300));
  sim.MouseClick();
  EXPECT_TRUE(WaitUntil([&] { return !field->m_list->IsShown(); }));
  PumpEvents();
  EXPECT_FALSE(field->m_list->HasCapture());
  EXPECT_EQ(reports.count(), 0u);
  EXPECT_EQ(field->m_selection, 0);
  // The field still opens afterwards.
  MoveTo(sim, Screen(field, 230, 7));
  sim.MouseClick();
  EXPECT_TRUE(WaitUntil([&] { return field->m_list->IsShown(); }));
  field->Destroy();
}

TEST_F(PopupTest, ReleaseBelowLastRowOrOnFieldChoosesNothing) {
  MyPopupBase* field = Make(Kind::Popup, 0, 2);
  SendMouse(field, wxEVT_LEFT_DOWN, wxPoint(230, 7));
  ASSERT_TRUE(field->m_list->IsShown());
  // y 50 lies below the two rows, inside a list stretched by hand.
  field->m_list->SetSize(240, 80);
  SendMouse(field->m_list, wxEVT_LEFT_UP, wxPoint(20, 50));
  EXPECT_TRUE(field->m_list->IsShown());
  EXPECT_EQ(field->m_selection, 0);
  SendMouse(field, wxEVT_LEFT_UP, wxPoint(230, 7));  // the field's own release hides it
  EXPECT_FALSE(field->m_list->IsShown());
  // A field destroyed while its list is open gives the pointer back.
  SendMouse(field, wxEVT_LEFT_DOWN, wxPoint(230, 7));
  ASSERT_EQ(wxWindow::GetCapture(), field->m_list);
  field->Destroy();
  PumpEvents();
  EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(PopupTest, SetSelectionInAndOutOfRange) {
  struct Case {
    Kind kind;
    int index;
    int selection;
    const char* text;
  } cases[] = {
      {Kind::Popup, 2, 2, "Hue Channel"}, {Kind::Popup, 3, 0, "Kelvin"},
      {Kind::Popup, -1, 0, "Kelvin"},     {Kind::PopupNew, 2, 2, "Hue Channel"},
      {Kind::PopupNew, 3, 3, "none"},     {Kind::PopupNew, -1, -1, "none"},
  };
  for (const Case& c : cases) {
    MyPopupBase* field = Make(c.kind, 0, 3);
    if (c.kind == Kind::Popup)
      static_cast<MyPopup*>(field)->SetSelection(c.index);
    else
      static_cast<MyPopupNew*>(field)->SetSelection(c.index);
    EXPECT_EQ(field->m_selection, c.selection) << "index " << c.index;
    EXPECT_EQ(field->m_text->GetValue(), c.text) << "index " << c.index;
    PaintNow(field);
    // Next paint of a non-editable field shows the item, or "none" outside the items.
    EXPECT_EQ(field->m_text->GetValue(), c.selection >= 0 && c.selection < 3
                                             ? kItems[c.selection]
                                             : wxString("none"));
    field->Destroy();
  }
  // With no items MyPopup shows "none" and keeps its selection.
  MyPopup* empty = static_cast<MyPopup*>(Make(Kind::Popup, 0, 0));
  empty->m_text->ChangeValue("x");
  empty->SetSelection(0);
  EXPECT_EQ(empty->m_text->GetValue(), "none");
  EXPECT_EQ(empty->m_selection, 0);
  empty->Destroy();
}

TEST_F(PopupTest, TypingReportsOnlyForEditableFields) {
  for (Kind kind : {Kind::Popup, Kind::PopupNew}) {
    for (int editable : {1, 0}) {
      MyPopupBase* field = Make(kind, editable, 3, kItems, 4001);
      EventRecorder reports(m_owner, wxEVT_COMBOBOX);
      field->m_text->SetFocus();
      field->m_text->SetInsertionPointEnd();
      for (const char* piece : {"a", "b", "c"}) field->m_text->WriteText(piece);
      PumpEvents();
      if (editable) {
        ASSERT_EQ(reports.count(), 3u);
        for (const auto& entry : reports.entries) {
          EXPECT_EQ(entry.id, 4001);
          EXPECT_EQ(entry.object, m_owner);
        }
        EXPECT_EQ(field->m_text->GetValue(), "Kelvinabc");
        EXPECT_EQ(field->m_selection, 0);
      } else {
        EXPECT_EQ(reports.count(), 0u);
        PaintNow(field);
        EXPECT_EQ(field->m_text->GetValue(), "Kelvin");  // reverted by the paint
      }
      field->Destroy();
    }
  }
}

TEST_F(PopupTest, PressOnEditablePopupPutsChosenItemBack) {
  MyPopupBase* field = Make(Kind::Popup, 1, 3, kItems, 4001);
  field->m_text->ChangeValue("typed");
  EventRecorder reports(m_owner, wxEVT_COMBOBOX);
  SendMouse(field, wxEVT_LEFT_DOWN, wxPoint(230, 7));
  EXPECT_EQ(field->m_text->GetValue(), "Kelvin");
  EXPECT_EQ(reports.count(), 1u);
  field->Destroy();
}

// The wheel over a field (the page under it scrolls) leaves the text alone: an editable
// field keeps what was typed, and nothing is reported.
TEST_F(PopupTest, WheelKeepsTypedTextOfEditablePopup) {
  MyPopupBase* field = Make(Kind::Popup, 1, 3, kItems, 4001);
  field->m_text->ChangeValue("typed");
  EventRecorder reports(m_owner, wxEVT_COMBOBOX);
  SendMouse(field, wxEVT_MOUSEWHEEL, wxPoint(100, 7), 0, false, -120);
  SendMouse(field, wxEVT_MOUSEWHEEL, wxPoint(100, 7), 0, false, 120);
  EXPECT_EQ(field->m_text->GetValue(), "typed");
  EXPECT_EQ(reports.count(), 0u);
  field->Destroy();
}

// An owner refills fewer items and leaves the selection outside them: the
// list opens with its old header row, which must not be read past the end.
TEST_F(PopupTest, RefillWithFewerItemsThanTheHighlightOpensSafely) {
  for (Kind kind : {Kind::Popup, Kind::PopupNew}) {
    MyPopupBase* field = Make(kind, 0, 5);
    field->m_selection = 4;
    SendMouse(field, wxEVT_LEFT_DOWN, wxPoint(230, 7));
    SendMouse(field, wxEVT_LEFT_UP, wxPoint(230, 7));
    EXPECT_EQ(field->m_list->m_highlight, 4);
    field->m_list->m_items.Clear();
    field->m_list->m_items.Add("A");
    field->m_list->m_items.Add("B");
    field->m_count = 2;
    field->m_selection = -1;
    SendMouse(field, wxEVT_LEFT_DOWN, wxPoint(230, 7));
    EXPECT_TRUE(field->m_list->IsShown());
    EXPECT_EQ(field->m_list->GetSize().y, 48);
    PumpEvents();  // a real paint of the open list
    wxImage image = RenderDraw(*field->m_list, wxSize(240, 48));
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 15; ++y) ASSERT_NE(PixelAt(image, x, y), g_colourInputSel);
    PaintNow(field);
    EXPECT_EQ(field->m_text->GetValue(), "none");
    field->Destroy();
  }
}

TEST_F(PopupTest, OwnerFillsAnEmptyField) {
  MyPopupBase* field = Make(Kind::Popup, 0, 0);
  for (const char* folder : {"/sets/a", "/sets/b", "/sets/c"}) field->m_list->m_items.Add(folder);
  field->m_count = 3;
  field->m_selection = 0;
  SendMouse(field, wxEVT_LEFT_DOWN, wxPoint(230, 7));
  EXPECT_TRUE(field->m_list->IsShown());
  EXPECT_EQ(field->m_list->GetSize().y, 64);
  SendMouse(field, wxEVT_LEFT_UP, wxPoint(230, 7));
  PaintNow(field);
  EXPECT_EQ(field->m_text->GetValue(), "/sets/a");
  field->Destroy();
}

TEST_F(PopupTest, HoverChangesPopupOnlyAndColourSettersApply) {
  for (Kind kind : {Kind::Popup, Kind::PopupNew}) {
    MyPopupBase* field = Make(kind, 0, 3);
    const wxColour fg(1, 2, 3), sel(200, 10, 10);
    field->SetFgColour(fg);
    field->SetSelColour(sel);
    field->SetBgColour(wxColour(9, 9, 9));
    EXPECT_EQ(field->m_text->GetBackgroundColour(), wxColour(9, 9, 9));
    EXPECT_EQ(field->m_text->GetForegroundColour(), fg);
    SendMouse(field, wxEVT_ENTER_WINDOW, wxPoint(230, 7));
    wxImage hovered = RenderDraw(*field, wxSize(240, 15));
    if (kind == Kind::Popup) {
      EXPECT_EQ(field->m_hovered, 1);
      // The hover colour, made readable on the field's background where it is not.
      EXPECT_GE(ContrastRatio(field->m_text->GetForegroundColour(), wxColour(9, 9, 9)), 4.5);
      EXPECT_GT(field->m_text->GetForegroundColour().Red(),
                field->m_text->GetForegroundColour().Green());
      EXPECT_EQ(PixelAt(hovered, 232, 7), kArrowMo);
    } else {
      EXPECT_EQ(field->m_hovered, 0);
      EXPECT_EQ(field->m_text->GetForegroundColour(), fg);
      EXPECT_EQ(PixelAt(hovered, 232, 7), kArrow);
    }
    SendMouse(field, wxEVT_LEAVE_WINDOW, wxPoint(300, 7));
    EXPECT_EQ(field->m_hovered, 0);
    EXPECT_EQ(field->m_text->GetForegroundColour(), fg);
    EXPECT_EQ(PixelAt(RenderDraw(*field, wxSize(240, 15)), 232, 7), kArrow);
    field->Destroy();
  }
}

TEST_F(PopupTest, ListDrawsHeaderRowsAndPointerRow) {
  MyPopupBase* field = Make(Kind::PopupNew, 0, 3);
  MyPopupDialog& list = *field->m_list;
  list.m_highlight = 2;
  list.m_mouseY = 16 + 16 + 3;  // over row 1
  wxImage image = RenderDraw(list, wxSize(240, 64));
  EXPECT_EQ(PixelAt(image, 100, 15), g_colourWindowBg);   // header line
  EXPECT_EQ(PixelAt(image, 100, 31), g_colourWindowBg);   // line above row 1
  EXPECT_EQ(PixelAt(image, 150, 24), g_colourInputBg);    // row 0
  EXPECT_EQ(PixelAt(image, 150, 40), g_colourInputSel);   // row 1 under the pointer
  EXPECT_EQ(PixelAt(image, 150, 56), g_colourInputBg);    // row 2
  EXPECT_EQ(PixelAt(image, 232, 7), kArrowMo);
  bool headerText = false;
  for (int x = 5; x < 120 && !headerText; ++x)
    for (int y = 0; y < 15 && !headerText; ++y)
      headerText = PixelAt(image, x, y) == ReadableOn(g_colourInputBg, g_colourInputSel);
  EXPECT_TRUE(headerText) << "header shows the highlighted item in the selection colour";
  field->Destroy();
}

// The text box's theme animates a colour change for a moment; after that an
// idle field must stay quiet, in the real event loop.
TEST_F(PopupTest, IdleFieldDoesNotRepaintContinuously) {
  for (Kind kind : {Kind::Popup, Kind::PopupNew}) {
    for (int editable : {0, 1}) {
      MyPopupBase* field = Make(kind, editable, 3);
      int paints = 0;
      field->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
      });
      // An out-of-range selection makes the paint rewrite the text once.
      field->m_selection = 7;
      field->Refresh();
      RunEventLoopFor(600);
      const int settled = paints;
      RunEventLoopFor(400);
      EXPECT_GE(settled, 1);
      EXPECT_EQ(paints, settled) << "kind " << int(kind) << " editable " << editable;
      EXPECT_EQ(field->m_text->GetValue(), editable ? "Kelvin" : "none");
      field->Destroy();
    }
  }
}

// The strip around the text box (left of it, above it, between it and the arrow) is
// painted by the field: in the background its owner gave it, and in the text box's
// background where the owner gave none, as the Measurement page's rows do. Never the
// toolkit's own light default.
// Without its skin the arrow is still drawn, as the plain stand-in: a framed box with a "v"
// in the field's right 15 pixels, so the field still reads as a choice.
TEST_F(PopupTest, WithoutTheArrowSkinTheArrowIsItsStandIn) {
  wxBitmap* const shipped[] = {g_skinPopupButton, g_skinPopupButtonMo};
  wxBitmap missing, missingMo;  // as a skin that did not load
  g_skinPopupButton = &missing;
  g_skinPopupButtonMo = &missingMo;
  MyPopupBase* field = Make(Kind::Popup, 0, 3);
  const wxImage shot = GrabWindow(field);
  g_skinPopupButton = shipped[0];
  g_skinPopupButtonMo = shipped[1];
  ASSERT_TRUE(shot.IsOk());
  const int left = shot.GetWidth() - 15;
  int frame = 0, inside = 0;
  for (int y = 0; y < shot.GetHeight(); ++y) {
    if (PixelAt(shot, left, y) == g_colourInputFg) ++frame;
    for (int x = left + 3; x < shot.GetWidth() - 3; ++x)
      if (y > 2 && y < shot.GetHeight() - 3 && PixelAt(shot, x, y) != g_colourInputBg) ++inside;
  }
  EXPECT_GE(frame, 13);   // the box's left edge
  EXPECT_GT(inside, 3);   // and a mark inside it
}

TEST_F(PopupTest, EdgesAroundTheTextBoxShowTheFieldsColours) {
  const wxColour page(40, 50, 60), box(81, 91, 101), given(120, 20, 20);
  m_owner->SetBackgroundColour(page);
  struct Case {
    Kind kind;
    int editable;
    bool ownerGivesBackground;
  } cases[] = {
      {Kind::Popup, 0, false}, {Kind::Popup, 1, false}, {Kind::Popup, 0, true},
      {Kind::PopupNew, 0, false}, {Kind::PopupNew, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " editable " << c.editable
                                    << " background given " << c.ownerGivesBackground);
    MyPopupBase* field = Make(c.kind, c.editable, 3);
    field->SetBgColour(box);
    if (c.ownerGivesBackground) field->SetBackgroundColour(given);
    const wxColour edge = c.ownerGivesBackground ? given : box;
    const wxImage shot = GrabWindow(field);
    ASSERT_EQ(shot.GetSize(), wxSize(240, 15));
    for (wxPoint at : {wxPoint(0, 7), wxPoint(3, 12), wxPoint(5, 3), wxPoint(60, 0),
                       wxPoint(200, 0), wxPoint(223, 7), wxPoint(224, 12)})
      EXPECT_EQ(PixelAt(shot, at), edge) << at.x << "," << at.y;
    EXPECT_EQ(PixelAt(shot, 232, 7), kArrow);
    field->Destroy();
    PumpEvents();
  }
}

}  // namespace
