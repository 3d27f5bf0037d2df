// Escape and Return in a dialog run by ShowModal, pressed through the X server: Escape is
// the Cancel button's click, Return the OK button's, except where the focused control
// keeps Return for itself.
#include "support/GuiTest.h"
#include "support/KeyboardDriving.h"

#include <functional>
#include <wx/timer.h>

#include "settings/Settings.h"
#include "widgets/ApplyButton.h"
#include "widgets/DialogKeys.h"

namespace {

using namespace guitest;

constexpr int kOk = 304, kCancel = 305, kStuck = 4242;

// A dialog as the program's are: skin OK and Cancel whose handlers end it.
struct Scene {
  wxDialog* dialog = nullptr;
  wxTextCtrl* line = nullptr;
  wxTextCtrl* lines = nullptr;     // multi-line
  wxTextCtrl* entering = nullptr;  // reports Enter, which its owner takes
  wxTextCtrl* unhandled = nullptr; // reports Enter, which nobody takes
  ApplyButton* ok = nullptr;
  ApplyButton* cancel = nullptr;
  int enters = 0;
};

struct Case {
  const char* name;
  std::function<wxWindow*(Scene&)> focus;
  int key;
  int result;  // what the run ends with; kStuck: the dialog stays open
  int enters;  // Enter events the owner of the entering box took
};

const Case kCases[] = {
    {"EscapeIsCancel", [](Scene& s) { return s.line; }, WXK_ESCAPE, kCancel, 0},
    {"EscapeOnOkIsCancel", [](Scene& s) { return s.ok; }, WXK_ESCAPE, kCancel, 0},
    {"ReturnIsOk", [](Scene& s) { return s.line; }, WXK_RETURN, kOk, 0},
    {"KeypadEnterIsOk", [](Scene& s) { return s.line; }, WXK_NUMPAD_ENTER, kOk, 0},
    {"ReturnOnCancelPressesCancel", [](Scene& s) { return s.cancel; }, WXK_RETURN, kCancel, 0},
    {"ReturnInAMultiLineBoxStartsALine", [](Scene& s) { return s.lines; }, WXK_RETURN, kStuck,
     0},
    {"ReturnStaysWithABoxWhoseOwnerTakesIt", [](Scene& s) { return s.entering; }, WXK_RETURN,
     kStuck, 1},
    {"ReturnNobodyTakesIsOk", [](Scene& s) { return s.unhandled; }, WXK_RETURN, kOk, 0},
};

class DialogKeys : public testing::TestWithParam<Case> {};

TEST_P(DialogKeys, EndTheRunAsTheirButtonWould) {
  const Case& c = GetParam();
  SetDefaultInterfaceColours();
  TestFrame parent;
  Scene s;
  s.dialog = new wxDialog(parent.get(), wxID_ANY, "Keys", wxDefaultPosition, wxSize(400, 300));
  s.line = new wxTextCtrl(s.dialog, wxID_ANY, "a", wxPoint(10, 10), wxSize(100, 20));
  s.lines = new wxTextCtrl(s.dialog, wxID_ANY, "b", wxPoint(10, 40), wxSize(100, 60),
                           wxTE_MULTILINE);
  s.entering = new wxTextCtrl(s.dialog, 77, "c", wxPoint(10, 110), wxSize(100, 20),
                              wxTE_PROCESS_ENTER);
  s.entering->Bind(wxEVT_TEXT_ENTER, [&](wxCommandEvent&) { ++s.enters; });
  s.unhandled = new wxTextCtrl(s.dialog, wxID_ANY, "d", wxPoint(10, 140), wxSize(100, 20),
                               wxTE_PROCESS_ENTER);
  s.ok = new ApplyButton(s.dialog, kOk, SolidBitmap(40, 20, *wxGREEN),
                         SolidBitmap(40, 20, *wxGREEN), wxPoint(10, 200));
  s.cancel = new ApplyButton(s.dialog, kCancel, SolidBitmap(40, 20, *wxRED),
                             SolidBitmap(40, 20, *wxRED), wxPoint(60, 200));
  for (int id : {kOk, kCancel})
    s.dialog->Bind(wxEVT_BUTTON, [&s, id](wxCommandEvent&) { s.dialog->EndModal(id); }, id);
  TakeDialogKeys(*s.dialog, s.ok, s.cancel);

  const wxString linesBefore = s.lines->GetValue();
  wxTimer drive, guard;
  guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (s.dialog->IsModal()) s.dialog->EndModal(kStuck);
  });
  drive.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    WaitUntil([&] { return s.dialog->IsShownOnScreen(); });
    wxWindow* focus = c.focus(s);
    focus->SetFocus();
    WaitUntil([&] { return wxWindow::FindFocus() == focus; });
    PressKey(c.key);
    guard.StartOnce(1000);
  });
  drive.StartOnce(50);
  EXPECT_EQ(s.dialog->ShowModal(), c.result);
  EXPECT_EQ(s.enters, c.enters);
  if (c.focus(s) == s.lines && c.key == WXK_RETURN) {
    EXPECT_EQ(s.lines->GetNumberOfLines(), 2) << "was " << linesBefore;
  }
  s.dialog->Destroy();
  PumpEvents();
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeys, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
