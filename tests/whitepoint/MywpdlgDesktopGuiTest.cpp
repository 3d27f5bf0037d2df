// The whitepoint dialog framed by a real window manager: OK and Cancel lie wholly inside
// the client area the X server gives it, and a real click on their lowest row works.
#include "whitepoint/WhitepointFixture.h"
#include "support/WindowManager.h"

#include <gtk/gtk.h>

#include "widgets/ApplyButton.h"

namespace {

using namespace guitest;

// GDK's origin is the window's top-left corner in root coordinates, paired with GDK's own width
// and height. The rectangle is therefore the area the X server gives the client, not what wx
// reports.
wxRect ClientOnScreen(wxWindow& dialog) {
  GdkWindow* window = gtk_widget_get_window(dialog.GetHandle());
  int x = 0, y = 0;
  gdk_window_get_origin(window, &x, &y);
  return wxRect(x, y, gdk_window_get_width(window), gdk_window_get_height(window));
}

class MywpdlgDesktopTest : public WhitepointTest {};

TEST_F(MywpdlgDesktopTest, OkAndCancelAreWholeAndAnswerTheirLowestRow) {
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.Running()) << "openbox is needed (scripts/install-deps.sh)";
  AddChannel(g_workingLight, "Red", 1);
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    Mywpdlg& d = OpenDialog();
    // 7 is neither result, so the check after the click proves that the click itself wrote 1 or 0.
    d.m_accepted = 7;
    const bool framed = WaitUntil(
        [&] {
          const wxRect client = ClientOnScreen(d);
          // The dialog asks for a height of 880. A shorter client that also equals wx's client
          // size means the frame has been subtracted and wx has caught up.
          return client.height < 880 && d.GetClientSize() == client.GetSize();
        },
        5000);
    EXPECT_TRUE(framed) << "the window manager's frame never showed in the client size";
    // The condition never holds, so this just pumps events for 200 ms.
    WaitUntil([] { return false; }, 200);
    const wxRect client = ClientOnScreen(d);
    for (ApplyButton* button : {d.m_okButton, d.m_cancelButton}) {
      const wxRect rect(button->GetScreenPosition(), button->GetSize());
      EXPECT_TRUE(client.Contains(rect)) << "button " << rect.y << "+" << rect.height
                                         << ", client ends at " << client.GetBottom();
    }
    ApplyButton* button = ok ? d.m_okButton : d.m_cancelButton;
    const wxSize size = button->GetSize();
    // y = height - 1 is the button's lowest pixel row.
    EXPECT_TRUE(RealClick(button, wxPoint(size.x / 2, size.y - 1), [&] { return !d.IsShown(); }));
    EXPECT_EQ(d.m_accepted, ok ? 1 : 0);
    d.Destroy();
    m_dialog = nullptr;
    PumpEvents();
  }
}

}  // namespace
