// The main window and the configuration dialog as assistive technology reads them over
// the accessibility bus: labels are labels with their text, every text box is named by
// the label beside it, and the buttons the program draws carry their text.
// Run under tests/support/run-with-a11y-bus.sh (tests/CMakeLists.txt).
#include "support/GuiTest.h"

#include <wx/stattext.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/FrameFixture.h"
#include "app/FrameWindowTest.h"
#include "app/MyConfigDialog.h"
#include "app/MyFrame.h"
#include "support/AccessibleTree.h"
#include "widgets/ProgramLabel.h"

namespace {

using namespace frametest;
using guitest::AccessibleTree;
using guitest::PumpEvents;
using guitest::ScriptedDialogs;

// The texts of the labels in a window and everything inside it.
void CollectLabels(wxWindow* window, std::vector<std::string>& texts) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel()) continue;
    if (dynamic_cast<ProgramLabel*>(child) || dynamic_cast<wxStaticText*>(child))
      texts.push_back(child->GetLabel().utf8_string());
    CollectLabels(child, texts);
  }
}

std::multiset<std::string> NamesOfRole(const AccessibleTree& tree, const std::vector<int>& nodes,
                                       const std::string& role) {
  std::multiset<std::string> names;
  for (int i : nodes)
    if (tree.nodes[i].role == role) names.insert(tree.nodes[i].name);
  return names;
}

// What a window must show: the names of its text boxes (each one named by a label
// window unless its label is painted) and of some of its buttons.
struct Expected {
  std::multiset<std::string> labelledTexts;
  std::multiset<std::string> paintedTexts;
  std::vector<std::string> buttons;
  int unnamedButtons = 0;  ///< native picture buttons, which have no text to carry
};

void ExpectReadable(const AccessibleTree& tree, int top, wxWindow* window,
                    const Expected& expected) {
  ASSERT_GE(top, 0) << "the window is not in the tree";
  const std::vector<int> nodes = tree.Subtree(top);

  const std::multiset<std::string> labels = NamesOfRole(tree, nodes, "label");
  std::vector<std::string> texts;
  CollectLabels(window, texts);
  ASSERT_FALSE(texts.empty());
  for (const std::string& text : texts)
    EXPECT_GE(labels.count(text),
              static_cast<size_t>(std::count(texts.begin(), texts.end(), text)))
        << "label \"" << text << "\"";

  std::multiset<std::string> allTexts = expected.labelledTexts;
  allTexts.insert(expected.paintedTexts.begin(), expected.paintedTexts.end());
  EXPECT_EQ(NamesOfRole(tree, nodes, "text"), allTexts);

  // Each text box named by a label points at a label of its name.
  std::multiset<std::string> labelled;
  for (int i : nodes) {
    const guitest::AccessibleNode& node = tree.nodes[i];
    if (node.labelledBy.empty()) continue;
    for (int label : node.labelledBy) {
      ASSERT_GE(label, 0) << node.name << " is labelled by a node outside the tree";
      EXPECT_EQ(tree.nodes[label].role, "label") << node.name;
      EXPECT_EQ(tree.nodes[label].name, node.name);
    }
    if (node.role == "text") labelled.insert(node.name);
  }
  EXPECT_EQ(labelled, expected.labelledTexts);

  int unnamed = 0;
  for (int i : nodes) {
    const guitest::AccessibleNode& node = tree.nodes[i];
    if (node.role == "push button" || node.role == "check box" || node.role == "combo box")
      unnamed += node.name.empty() ? 1 : 0;
  }
  EXPECT_EQ(unnamed, expected.unnamedButtons);
  const std::multiset<std::string> buttons = NamesOfRole(tree, nodes, "push button");
  for (const std::string& button : expected.buttons)
    EXPECT_EQ(buttons.count(button), 1u) << "button \"" << button << "\"";
}

const Expected kMainWindow{
    // the header, then the editor page
    {"Name", "Icon File", "Preview File", "Author", "Location", "Comment", "Link",
     "BW Name", "Image File", "Mask File", "Width", "Height", "AreaWidth", "AreaHeight",
     "Light Color", "Multiply", "Object File", "Object Frame", "Frame Color", "Scale", "Shape",
     "Camera Kelvin", "DMX Base", "DMX Offset"},
    // the Measurement page paints its labels
    {"Comment", "Measure Distance", "Burntime", "LightType"},
    {"Generate Icon", "Generate Mask", "Auto Texture Size", "Auto Area Size", "Auto Light",
     "Generate Object", "Light Color", "Frame Color"},
    1};  // the icon

const Expected kConfigDialog{
    // the folder list's edit box, the fields, the theme drop-down's text
    {"sIBL Directory:", "Plugin Dir", "PC IP", "Universe", "Subnet", "Interface Color:"},
    {},
    {"OK", "Cancel", "Title Bar", "Image BG", "Select"}};

class AccessibleTreeTest : public FrameWindowTest {};

TEST_F(AccessibleTreeTest, MainWindow) {
  ExeFolder exe{true};
  m_frame = new MyFrame("Lumavar");
  m_frame->Show();
  PumpEvents();
  const AccessibleTree tree = guitest::ReadAccessibleTree();
  ASSERT_EQ(tree.error, "");
  ExpectReadable(tree, tree.TopLevel("frame", "Lumavar"), m_frame, kMainWindow);
}

// At the first start the dialog shows before the main window is built; later the menu
// opens the same dialog over it.
TEST_F(AccessibleTreeTest, ConfigurationDialogAtFirstStartAndFromTheMenu) {
  ExeFolder exe{false};
  std::vector<AccessibleTree> trees;
  MyConfigDialog* shown = nullptr;
  m_dialogs.onModal = [&](wxDialog& dialog) {
    shown = static_cast<MyConfigDialog*>(&dialog);
    dialog.Show();
    PumpEvents();
    trees.push_back(guitest::ReadAccessibleTree());
    dialog.Hide();
    return wxID_CANCEL;
  };
  m_frame = new MyFrame("Lumavar");
  m_frame->Show();
  PumpEvents();
  wxCommandEvent menu(wxEVT_MENU, kIdConfiguration);
  m_frame->GetEventHandler()->ProcessEvent(menu);

  ASSERT_EQ(trees.size(), 2u);
  const char* const steps[] = {"first start", "Configuration command"};
  for (size_t i = 0; i < trees.size(); ++i) {
    SCOPED_TRACE(steps[i]);
    ASSERT_EQ(trees[i].error, "");
    ExpectReadable(trees[i], trees[i].TopLevel("frame", "Lumavar Config"), shown,
                   kConfigDialog);
  }
}

}  // namespace
