// Every control that reports a click may be deleted by its owner in the handler of that
// report: the channel row's delete button deletes its own row.
#include "support/GuiTest.h"

#include <cstdlib>
#include <functional>

#include <wx/weakref.h>

#include "widgets/ApplyButton.h"
#include "widgets/MyCheckbox.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyXIcns.h"
#include "widgets/SkinImages.h"

namespace {

using namespace guitest;

class ControlsDeletedInTheirHandler : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (const char* root = std::getenv("LUMAVAR_SOURCE_DIR")) LoadSkinImages(root);
  }
  static void TearDownTestSuite() { FreeSkinImages(); }

  TestFrame m_frame{wxSize(400, 200)};
  ScriptedDialogs m_dialogs;
};

TEST_F(ControlsDeletedInTheirHandler, OneReportAndTheRestOfADoubleClickGoesWithTheControl) {
  const wxBitmap icon = SolidBitmap(12, 12, *wxRED);
  struct Case {
    const char* what;
    std::function<wxWindow*(wxWindow* parent)> make;
    // The part the pointer presses: the control itself, or its label.
    std::function<wxWindow*(wxWindow* control)> pressed;
  } cases[] = {
      {"ApplyButton",
       [&](wxWindow* p) { return new ApplyButton(p, 4024, icon, icon, wxPoint(0, 0)); },
       [](wxWindow* c) { return c; }},
      {"ApplySwitchButton",
       [&](wxWindow* p) { return new ApplySwitchButton(p, 4024, icon, icon, wxPoint(0, 0)); },
       [](wxWindow* c) { return c; }},
      {"MyXIcns",
       [&](wxWindow* p) {
         return new MyXIcns(p, 7, icon, "Auto Whitepoint", wxPoint(0, 0), wxSize(140, 20));
       },
       [](wxWindow* c) { return c; }},
      {"MyCheckbox on its label",
       [&](wxWindow* p) {
         return new MyCheckbox(p, 4, icon, "Live View", wxPoint(0, 0), wxSize(5, 20));
       },
       [](wxWindow* c) { return static_cast<MyCheckbox*>(c)->m_label; }},
      {"MyColorButton with the chooser",
       [](wxWindow* p) {
         return new MyColorButton(p, 5, 1, 2, 3, 0, wxPoint(0, 0), wxSize(40, 20));
       },
       [](wxWindow* c) { return c; }},
      {"MyColorButton reporting at once",
       [](wxWindow* p) {
         return new MyColorButton(p, 5, 1, 2, 3, 1, wxPoint(0, 0), wxSize(40, 20));
       },
       [](wxWindow* c) { return c; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_dialogs.colourAnswers.assign(2, wxColour(9, 9, 9));
    EventRecorder recorder(m_frame.get(), wxEVT_BUTTON);
    wxWindow* control = c.make(m_frame.get());
    wxWeakRef<wxWindow> alive(control);
    wxWeakRef<wxWindow> pressed(c.pressed(control));
    recorder.onEvent = [&](wxCommandEvent&) {
      if (alive) delete alive.get();
    };
    // A double click: a control that reports at once is gone after the first press, one
    // that reports later still gets the rest of the clicks.
    for (wxEventType type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP})
      if (pressed) SendMouse(pressed, type, wxPoint(4, 4));
    PumpEvents();
    EXPECT_EQ(recorder.count(), 1u);
    EXPECT_FALSE(alive);
  }
}

}  // namespace
