// Text against its background, read off the screen, in every theme: the folder list's
// edit field on the selection colour, a drop-down's text while hovered, a list row under
// the pointer; and a drop-down's hover colour ends with the hover.
#include "support/GuiTest.h"
#include "support/ScreenPixels.h"

#include <functional>

#include "app/MyColorButCanvas.h"
#include "app/MyTxtCanvas.h"
#include "settings/Settings.h"
#include "widgets/MyPopup.h"
#include "widgets/MyPopupDialog.h"
#include "widgets/ReadableColour.h"
#include "widgets/SkinImages.h"

namespace {

using namespace guitest;

// The best contrast any pixel of the rectangle (screen coordinates) has with the colour
// at its first pixel, which is the background there: the text's own colour at the
// glyphs' cores.
double TextContrast(const wxRect& rect) {
  std::vector<unsigned char> rgb;
  if (!ReadScreenPixels(rect.x, rect.y, rect.width, rect.height, rgb)) return 0;
  const wxColour background(rgb[0], rgb[1], rgb[2]);
  double best = 1;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    best = std::max(best, ContrastRatio(background, wxColour(rgb[i], rgb[i + 1], rgb[i + 2])));
  return best;
}

wxRect Screen(wxWindow* window) {
  return wxRect(window->GetScreenPosition(), window->GetClientSize());
}

void ApplyTheme(int theme) {
  SetDefaultInterfaceColours();  // "Current" at start-up
  if (theme == 0) return;
  for (int i = 0; i < MyColorButCanvas::kSwatchCount; ++i)
    MyColorButCanvas::SwatchColour(i) = MyColorButCanvas::ThemeColour(theme - 1, i);
}

const char* const kThemes[] = {"Current", "Ordevo new", "Ordevo old", "Ordevo bright"};

TEST(ReadableStates, InEveryTheme) {
  if (const char* root = std::getenv("LUMAVAR_SOURCE_DIR")) LoadSkinImages(root);
  for (int theme = 0; theme < 4; ++theme) {
    SCOPED_TRACE(kThemes[theme]);
    ApplyTheme(theme);
    TestFrame frame(wxSize(500, 300), g_colourWindowBg);

    {
      SCOPED_TRACE("folder list's edit field");
      auto* list = new MyTxtCanvas(frame.get(), wxID_ANY, wxPoint(20, 20), wxSize(350, 100));
      list->m_lines.Add("/a/folder/with/a/name");
      Click(list, wxPoint(100, 8));
      ASSERT_TRUE(WaitUntil([&] { return list->m_editField->IsShownOnScreen(); }));
      WaitUntil([] { return false; }, 100);
      EXPECT_GE(TextContrast(Screen(list->m_editField)), 4.5);
    }

    const wxString items[] = {"Kelvin", "Color Channel"};
    auto* field = new MyPopup(frame.get(), 4100, wxNullBitmap, 0, 8, 2, items,
                              wxPoint(20, 200), wxSize(150, 15), wxBORDER_NONE);
    field->SetFgColour(g_colourInputFg);
    field->SetBgColour(g_colourInputBg);
    // The calibration dialog's ND field keeps a fixed orange whatever the theme.
    for (const wxColour& accent : {g_colourInputSel, wxColour(240, 150, 20)}) {
      SCOPED_TRACE("drop-down hovered");
      field->SetSelColour(accent);
      SendMouse(field, wxEVT_ENTER_WINDOW, wxPoint(5, 5));
      field->m_text->Refresh();
      // The first paint of a new field can take a moment on a fresh display.
      WaitUntil([&] { return TextContrast(Screen(field->m_text)) >= 4.5; }, 2000);
      EXPECT_EQ(field->m_hovered, 1);
      EXPECT_GE(TextContrast(Screen(field->m_text)), 4.5);
      SendMouse(field, wxEVT_LEAVE_WINDOW, wxPoint(-5, -5));
    }

    {
      SCOPED_TRACE("list row under the pointer, then the choice");
      SendMouse(field, wxEVT_ENTER_WINDOW, wxPoint(5, 5));
      SendMouse(field, wxEVT_LEFT_DOWN, wxPoint(140, 7));
      MyPopupDialog* popup = field->m_list;
      ASSERT_TRUE(WaitUntil([&] { return popup->IsShownOnScreen(); }));
      const wxPoint row(40, kPopupHeaderHeight + 16 + 8);
      SendMouse(popup, wxEVT_MOTION, row);
      popup->Refresh();
      WaitUntil([] { return false; }, 150);
      EXPECT_GE(TextContrast(wxRect(popup->ClientToScreen(wxPoint(0, kPopupHeaderHeight + 16)),
                                    wxSize(popup->GetClientSize().x, 16))),
                4.5);
      SendMouse(popup, wxEVT_LEFT_DOWN, row);
      SendMouse(popup, wxEVT_LEFT_UP, row);
      PumpEvents();
      WaitUntil([&] { return !popup->IsShown(); });
      // The pointer went to the list and no leave came: the field is not hovered.
      EXPECT_EQ(field->m_hovered, 0);
      EXPECT_EQ(field->m_text->GetForegroundColour(), g_colourInputFg);
    }
  }
  SetDefaultInterfaceColours();
}

}  // namespace
