// A drop-down field inside a dialog run by ShowModal, driven with the real pointer and
// keyboard through the X server: on a bare server and under a real window manager.
#include "support/GuiTest.h"
#include "support/WindowManager.h"

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <wx/display.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "settings/Settings.h"
#include "widgets/MyPopup.h"
#include "widgets/MyPopupDialog.h"
#include "widgets/SkinImages.h"

namespace {

using namespace guitest;

const wxString kItems[] = {"Current", "Ordevo new", "Ordevo old", "Ordevo bright"};
constexpr int kStuck = 4242;  // ShowModal's result when the user could not end the dialog

wxBitmap* SolidSkin(const wxColour& colour) { return new wxBitmap(SolidBitmap(15, 15, colour)); }

// The dialog and what the user works with in it.
struct Scene {
  wxDialog* dialog = nullptr;
  MyPopup* field = nullptr;
  wxButton* ok = nullptr;
};

wxPoint Centre(wxWindow* window) {
  return window->ClientToScreen(wxPoint(window->GetClientSize().x / 2,
                                        window->GetClientSize().y / 2));
}

void MoveTo(wxPoint screen) {
  wxUIActionSimulator().MouseMove(screen);
  WaitUntil([&] { return wxGetMousePosition() == screen; });
  PumpEvents();
}

void ClickAt(wxPoint screen) {
  MoveTo(screen);
  wxUIActionSimulator().MouseClick();
  PumpEvents();
}

// On the arrow: the text box covers the rest of the field.
wxPoint OnField(const Scene& s) { return s.field->ClientToScreen(wxPoint(230, 7)); }
wxPoint OnRow(const Scene& s, int row) {
  return s.field->m_list->ClientToScreen(wxPoint(60, kPopupHeaderHeight + row * 16 + 8));
}

bool OpenByClick(const Scene& s) {
  ClickAt(OnField(s));
  return WaitUntil([&] { return s.field->m_list->IsShown(); });
}

// The list gave everything back: no capture, no pointer grab, and GTK's grab is the
// modal dialog's again.
void ExpectPointerFree(const Scene& s) {
  EXPECT_FALSE(s.field->m_list->IsShown());
  EXPECT_EQ(wxWindow::GetCapture(), nullptr);
  EXPECT_TRUE(WaitUntil([] { return !PointerGrabbed(); }, 1000));
  EXPECT_EQ(gtk_grab_get_current(), GTK_WIDGET(s.dialog->GetHandle()));
}

void PressEscape() {
  wxUIActionSimulator().Char(WXK_ESCAPE);
  PumpEvents();
}

struct Case {
  const char* name;
  bool nearTheEdge;  ///< the dialog in the screen's bottom right corner, else centred
  std::function<void(Scene&)> drive;
  int result;     ///< what ShowModal returns
  int selection;  ///< the field's selection afterwards
  size_t reports; ///< wxEVT_COMBOBOX events the dialog received
};

// Only the bottom right corner of the screen is left for the dialog, so the list runs
// into the screen's edge below the field.
wxPoint NearTheEdge() {
  const wxRect screen = wxDisplay(0u).GetGeometry();
  return wxPoint(screen.GetRight() - 330, screen.GetBottom() - 170);
}

const Case kCases[] = {
    {"click then choose a row", false,
     [](Scene& s) {
       ASSERT_TRUE(OpenByClick(s));
       EXPECT_EQ(s.field->m_list->GetScreenPosition(), s.field->GetScreenPosition());
       ClickAt(OnRow(s, 3));
       ASSERT_TRUE(WaitUntil([&] { return !s.field->m_list->IsShown(); }));
       EXPECT_EQ(s.field->m_text->GetValue(), "Ordevo bright");
       ExpectPointerFree(s);
       ClickAt(Centre(s.ok));
     },
     wxID_OK, 3, 1},
    {"press dragged to a row", false,
     [](Scene& s) {
       MoveTo(OnField(s));
       wxUIActionSimulator().MouseDown();
       ASSERT_TRUE(WaitUntil([&] { return s.field->m_list->IsShown(); }));
       MoveTo(OnRow(s, 2));
       wxUIActionSimulator().MouseUp();
       ASSERT_TRUE(WaitUntil([&] { return !s.field->m_list->IsShown(); }));
       ExpectPointerFree(s);
       PressEscape();  // the keyboard reaches the dialog again
     },
     wxID_CANCEL, 2, 1},
    {"hover shows the row, Escape closes the list only", false,
     [](Scene& s) {
       ASSERT_TRUE(OpenByClick(s));
       MoveTo(OnRow(s, 1));
       ASSERT_TRUE(WaitUntil([&] { return s.field->m_list->m_mouseY >= 32; }));
       EXPECT_LT(s.field->m_list->m_mouseY, 48);
       // Seen on screen, above the dialog: the row under the pointer is highlighted.
       wxImage shot = GrabWindow(s.field->m_list);
       EXPECT_EQ(PixelAt(shot, 150, kPopupHeaderHeight + 16 + 12), g_colourInputSel);
       EXPECT_EQ(PixelAt(shot, 150, kPopupHeaderHeight + 12), g_colourInputBg);
       PressEscape();
       ASSERT_TRUE(WaitUntil([&] { return !s.field->m_list->IsShown(); }));
       PumpEvents();
       EXPECT_TRUE(s.dialog->IsModal()) << "Escape for the list must not end the dialog";
       ExpectPointerFree(s);
       ClickAt(Centre(s.ok));
     },
     wxID_OK, 0, 0},
    {"press outside closes the list", false,
     [](Scene& s) {
       ASSERT_TRUE(OpenByClick(s));
       ClickAt(s.dialog->ClientToScreen(wxPoint(300, 150)));
       ASSERT_TRUE(WaitUntil([&] { return !s.field->m_list->IsShown(); }));
       ExpectPointerFree(s);
       EXPECT_TRUE(OpenByClick(s)) << "the field opens again";
       ClickAt(OnRow(s, 1));
       ASSERT_TRUE(WaitUntil([&] { return !s.field->m_list->IsShown(); }));
       ClickAt(Centre(s.ok));
     },
     wxID_OK, 1, 1},
    {"another window takes the pointer", false,
     [](Scene& s) {
       ASSERT_TRUE(OpenByClick(s));
       // As a menu or another toolkit's popup of the program would: the list loses
       // its pointer grab without being asked.
       GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
       GdkWindow* elsewhere = gtk_widget_get_window(GTK_WIDGET(s.dialog->GetHandle()));
       ASSERT_EQ(gdk_seat_grab(seat, elsewhere, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr,
                               nullptr, nullptr, nullptr),
                 GDK_GRAB_SUCCESS);
       MoveTo(OnRow(s, 1));  // GDK notices a grab taken over at the next pointer event
       EXPECT_TRUE(WaitUntil([&] { return !s.field->m_list->IsShown(); }));
       EXPECT_NE(gtk_grab_get_current(), GTK_WIDGET(s.field->m_list->GetHandle()));
       gdk_seat_ungrab(seat);
       MoveTo(Centre(s.ok));
       ExpectPointerFree(s);
       ClickAt(Centre(s.ok));
     },
     wxID_OK, 0, 0},
    {"list opened at the screen's edge", true,
     [](Scene& s) {
       ASSERT_TRUE(OpenByClick(s));
       EXPECT_EQ(s.field->m_list->GetScreenPosition(), s.field->GetScreenPosition());
       ClickAt(OnRow(s, 1));
       ASSERT_TRUE(WaitUntil([&] { return !s.field->m_list->IsShown(); }));
       ExpectPointerFree(s);
       ClickAt(Centre(s.ok));
     },
     wxID_OK, 1, 1},
};

class PopupInModalDialog : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetDefaultInterfaceColours();
    g_skinPopupButton = SolidSkin(wxColour(0, 0, 255));
    g_skinPopupButtonMo = SolidSkin(wxColour(0, 255, 0));
  }

  // Builds the dialog, runs it with ShowModal while the case drives it, and checks
  // what the user got. A dialog the user can no longer end is ended after a while,
  // with everything the list may still hold released, so a fault fails the test
  // instead of hanging it.
  void RunCase(const Case& c) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.dialog = new wxDialog(m_frame.get(), wxID_ANY, "Colours", wxDefaultPosition,
                            wxSize(320, 160));
    if (c.nearTheEdge)
      s.dialog->Move(NearTheEdge());
    else
      s.dialog->Centre();
    s.dialog->SetBackgroundColour(g_colourWindowBg);
    s.field = new MyPopup(s.dialog, 348, wxNullBitmap, 0, 8, 4, kItems, wxPoint(20, 100),
                          wxSize(240, 15));
    s.ok = new wxButton(s.dialog, wxID_OK, "OK", wxPoint(20, 20), wxSize(80, 30));
    new wxButton(s.dialog, wxID_CANCEL, "Cancel", wxPoint(120, 20), wxSize(80, 30));
    auto reports = std::make_unique<EventRecorder>(s.dialog, wxEVT_COMBOBOX);

    wxTimer start, guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (!s.dialog->IsModal()) return;
      ADD_FAILURE() << "the dialog could not be ended by the user";
      if (wxWindow* holder = wxWindow::GetCapture()) holder->ReleaseMouse();
      GtkWidget* list = GTK_WIDGET(s.field->m_list->GetHandle());
      if (gtk_widget_has_grab(list)) gtk_grab_remove(list);
      s.dialog->EndModal(kStuck);
    });
    start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      WaitUntil([&] { return s.dialog->IsShownOnScreen(); });
      GrabWindow(s.dialog);  // drawn and placed (a window manager may move it)
      // A press soon after the last case's press on the same spot would make a double
      // click, which opens nothing.
      WaitUntil([] { return false; }, 600);
      c.drive(s);
      guard.StartOnce(5000);
    });
    start.StartOnce(50);
    const int result = s.dialog->ShowModal();

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(s.field->m_selection, c.selection);
    EXPECT_EQ(reports->count(), c.reports);
    EXPECT_FALSE(s.field->m_list->IsShown());
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    EXPECT_FALSE(PointerGrabbed());
    EXPECT_EQ(gtk_grab_get_current(), nullptr);
    reports.reset();
    s.dialog->Destroy();
    PumpEvents();
  }

  TestFrame m_frame{wxSize(400, 300)};
};

TEST_F(PopupInModalDialog, OnABareServer) {
  for (const Case& c : kCases) RunCase(c);
}

TEST_F(PopupInModalDialog, UnderAWindowManager) {
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.Running()) << "openbox is needed (scripts/install-deps.sh)";
  for (const Case& c : kCases) RunCase(c);
}

}  // namespace
