/*
 * Presses keys through the X server and reads the keyboard focus back from the screen. PressKey
 * sends one key and handles its events twice, around a short sleep; TabThrough repeats it with Tab
 * and records where the focus lands. ShowsFocusRingOnScreen grabs the window again and again until
 * the ring's colour shows at the middle of each side asked for. FocusRingContrastOnScreen repeats
 * ContrastOnce, which reads screen pixels across each side and gives their least contrast, until
 * that reaches 3.0 or time runs out.
 */
#include "support/KeyboardDriving.h"

#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "support/GuiTest.h"
#include "support/ScreenPixels.h"
#include "widgets/FocusRing.h"
#include "widgets/ReadableColour.h"

#include <algorithm>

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
    // The wait's result is not checked: if the focus never moves within 1000 ms, the same window
    // is recorded again as a repeated stop.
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
        // Inset 0 is each side's outermost pixel row and inset 1 the next one in. For a rect at y
        // 10 with height 20, the top checks y 10 and 11 and the bottom checks 29 and 28.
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

namespace {
// The ring's four pixels across one side, from outside in: around, outer, inner, inside.
struct Across {
  wxColour around, outer, inner, inside;
};

std::string Hex(const wxColour& c) { return c.GetAsString(wxC2S_HTML_SYNTAX).ToStdString(); }

double ContrastOnce(wxWindow* window, const wxRect& rect, const RingRead& read,
                    std::string& seen) {
  GrabWindow(window);  // settled on screen
  const int gap = read.gap;
  wxRect outside(window->ClientToScreen(rect.GetTopLeft()), rect.GetSize());
  // Grown by gap on every side so that the pixel just outside the ring, at -gap, falls inside the
  // area read; at() adds gap back to index it.
  outside.Inflate(gap);
  std::vector<unsigned char> rgb;
  if (!ReadScreenPixels(outside.x, outside.y, outside.width, outside.height, rgb)) return 0;
  // x, y from the top left of rect.
  const auto at = [&](int x, int y) {
    // Three bytes per pixel, in rows outside.width long. With gap 1 and a rect 10 wide, outside is
    // 12 wide, so rect's (0, 0) starts at byte (1 * 12 + 1) * 3 = 39.
    const size_t i = (static_cast<size_t>(y + gap) * outside.width + (x + gap)) * 3;
    return wxColour(rgb[i], rgb[i + 1], rgb[i + 2]);
  };
  const int midX = rect.width / 2, midY = rect.height / 2;
  const int right = rect.width - 1, bottom = rect.height - 1;
  std::vector<Across> lines;
  if (read.sides & kRingTop)
    lines.push_back({at(midX, -gap), at(midX, 0), at(midX, 1), at(midX, 2)});
  if (read.sides & kRingBottom)
    lines.push_back({at(midX, bottom + gap), at(midX, bottom), at(midX, bottom - 1),
                     at(midX, bottom - 2)});
  if (read.sides & kRingLeft)
    lines.push_back({at(-gap, midY), at(0, midY), at(1, midY), at(2, midY)});
  if (read.sides & kRingRight)
    lines.push_back({at(right + gap, midY), at(right, midY), at(right - 1, midY),
                     at(right - 2, midY)});
  if (read.inside.IsOk())
    for (Across& line : lines) line.inside = read.inside;
  seen.clear();
  for (const Across& line : lines)
    seen += Hex(line.around) + " " + Hex(line.outer) + " " + Hex(line.inner) + " " +
            Hex(line.inside) + "; ";
  double least = 21;
  // The outer row is one colour all round; the inner one may change where what it borders
  // does (a list's selected line at its edge).
  for (const Across& line : lines) {
    // An outer row that differs from the first side's means no single ring is drawn, so the
    // reading is 0 and the caller keeps waiting.
    if (line.outer != lines[0].outer) return 0;
    const wxColour& inner = read.outerOnly ? line.outer : line.inner;
    if (read.againstAround) least = std::min(least, ContrastRatio(line.outer, line.around));
    least = std::min(least, ContrastRatio(inner, line.inside));
  }
  return lines.empty() ? 0 : least;
}
}  // namespace

double FocusRingContrastOnScreen(wxWindow* window, const wxRect& rect, const RingRead& read,
                                 std::string* seen) {
  double contrast = 0;
  std::string pixels;
  // Gives up after 3000 ms and returns the last reading even below 3.0; pixels holds the text of
  // that same reading.
  WaitUntil([&] { return (contrast = ContrastOnce(window, rect, read, pixels)) >= 3.0; }, 3000);
  if (seen) *seen = pixels;
  return contrast;
}

}  // namespace guitest
