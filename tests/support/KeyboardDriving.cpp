#include "support/KeyboardDriving.h"

#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "support/GuiTest.h"
#include "widgets/FocusRing.h"

namespace guitest {

void PressKey(int key, int modifiers) {
  wxUIActionSimulator().Char(key, modifiers);
  PumpEvents();
  // The focus change a key made arrives from the X server a moment later.
  wxMilliSleep(20);
  PumpEvents();
}

std::vector<wxWindow*> TabThrough(int count, bool backwards) {
  std::vector<wxWindow*> stops;
  for (int i = 0; i < count; ++i) {
    wxWindow* before = wxWindow::FindFocus();
    PressKey(WXK_TAB, backwards ? wxMOD_SHIFT : wxMOD_NONE);
    WaitUntil([&] { return wxWindow::FindFocus() != before; }, 1000);
    stops.push_back(wxWindow::FindFocus());
  }
  return stops;
}

bool ShowsFocusRingOnScreen(wxWindow* window, const wxRect& rect, const wxColour& background,
                            int sides, int rows) {
  const wxColour ring = FocusRingColour(background);
  const int midX = rect.x + rect.width / 2, midY = rect.y + rect.height / 2;
  return WaitUntil(
      [&] {
        const wxImage shot = GrabWindow(window);
        const auto is = [&](int x, int y) {
          return x >= 0 && y >= 0 && x < shot.GetWidth() && y < shot.GetHeight() &&
                 PixelAt(shot, x, y) == ring;
        };
        for (int inset = 0; inset < rows; ++inset) {
          if ((sides & kRingTop) && !is(midX, rect.y + inset)) return false;
          if ((sides & kRingBottom) && !is(midX, rect.GetBottom() - inset)) return false;
          if ((sides & kRingLeft) && !is(rect.x + inset, midY)) return false;
          if ((sides & kRingRight) && !is(rect.GetRight() - inset, midY)) return false;
        }
        return true;
      },
      3000);
}

}  // namespace guitest
