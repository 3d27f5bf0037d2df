// The folder list under a window manager, where the keyboard goes where the X server says:
// what a user types after adding a line is that line's text.
#include "support/GuiTest.h"
#include "support/KeyboardDriving.h"
#include "support/WindowManager.h"

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <wx/uiaction.h>

#include "app/MyTxtCanvas.h"
#include "executable_folder/ExecutableFolder.h"
#include "settings/Settings.h"
#include "widgets/ApplyButton.h"
#include "widgets/SkinImages.h"

namespace {

using namespace guitest;

// Once GTK has moved and shown the button's window there, a real press lands on it.
bool ButtonWindowAt(wxWindow* button, wxPoint at) {
  // Polls until the button's GDK window exists, is visible and sits at the given position. Until
  // then a real pointer press could miss it.
  return WaitUntil([&] {
    GdkWindow* window = gtk_widget_get_window(button->GetHandle());
    // Starting from zero means a missing window never compares equal by chance.
    int x = 0, y = 0;
    if (window) gdk_window_get_position(window, &x, &y);
    return window && gdk_window_is_visible(window) && wxPoint(x, y) == at;
  });
}

class FolderListTyping : public testing::Test {
 protected:
  // Loaded once for the whole suite, since the canvas's add mark draws from the skin images.
  static void SetUpTestSuite() { LoadSkinImages(GetExecutableFolder()); }
  static void TearDownTestSuite() { FreeSkinImages(); }

  void SetUp() override {
    // Without a running window manager, focus would not follow the X server the way these tests
    // need.
    ASSERT_TRUE(m_manager.Running()) << "openbox is needed (scripts/install-deps.sh)";
    SetDefaultInterfaceColours();
    m_frame = std::make_unique<TestFrame>(wxSize(500, 300));
    // As the configuration dialog creates it.
    m_list = new MyTxtCanvas(m_frame->get(), wxID_ANY, wxPoint(50, 60), wxSize(350, 100));
    m_list->SetScrollbars(0, 20, 0, 1);
    m_list->m_lines.Add("/sets/a");
    m_list->Show();
    WaitUntilPlaced(*m_frame->get());
    // Raising the frame lets the X server give it keyboard focus, so real key presses reach the
    // list.
    m_frame->get()->Raise();
    ASSERT_TRUE(ButtonWindowAt(m_list->m_addMark, wxPoint(2, 18)));
  }

  // Members are destroyed in reverse order, so the frame goes away before the window manager
  // stops.
  ScopedWindowManager m_manager;  // before any window, as on a desktop
  std::unique_ptr<TestFrame> m_frame;
  ScriptedDialogs m_dialogs;
  MyTxtCanvas* m_list = nullptr;
};

TEST_F(FolderListTyping, KeysTypedAfterAddingGoIntoTheNewLine) {
  struct Case {
    const char* how;
    const char* shot;
    std::function<void(MyTxtCanvas&)> add;
  } cases[] = {
      {"a click on the add mark", "folder-list-typed-after-click.png",
       [](MyTxtCanvas& list) {
         ScopedSingleClicks single;
         // Client point (10, 25) falls on the add mark, which is expected at (2, 18).
         ASSERT_TRUE(MovePointer(list.ClientToScreen(wxPoint(10, 25))));
         wxUIActionSimulator pointer;
         pointer.MouseClick();
       }},
      {"Space on the add mark", "folder-list-typed-after-space.png",
       [](MyTxtCanvas& list) {
         list.m_addMark->SetFocus();
         ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == list.m_addMark; }));
         PressKey(WXK_SPACE);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Each case starts from the same state: one line, no selection and a hidden edit field.
    m_list->m_lines.Clear();
    m_list->m_lines.Add("/sets/a");
    m_list->m_selection = -1;
    m_list->m_editField->Hide();
    m_list->Refresh();
    ASSERT_TRUE(ButtonWindowAt(m_list->m_addMark, wxPoint(2, 18)));
    // Focus starts on the list, so the check that follows shows that adding a line moves focus
    // into the edit field.
    m_list->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == m_list; }));

    c.add(*m_list);
    ASSERT_TRUE(WaitUntil([&] { return m_list->m_lines.size() == 2; }));
    EXPECT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == m_list->m_editField; }));
    // These are real key presses, so they only reach the new line if the X server has given it
    // focus.
    for (int key : {'/', '1', '2'}) PressKey(key);
    EXPECT_TRUE(WaitUntil([&] { return m_list->m_editField->GetValue() == "/12"; }))
        << "the field holds \"" << m_list->m_editField->GetValue() << "\"";
    ASSERT_EQ(m_list->m_lines.size(), 2u);
    EXPECT_EQ(m_list->m_lines[0], "/sets/a");
    EXPECT_EQ(m_list->m_lines[1], "/12");
    // The new line is expected to be selected, at index 1.
    EXPECT_EQ(m_list->m_selection, 1);
    KeepScreenshot(GrabWindow(m_frame->get()), c.shot);
  }
}

}  // namespace
