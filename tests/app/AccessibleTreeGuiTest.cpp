// Every window of the program as assistive technology reads it over the accessibility
// bus: labels are labels with their text, every field is named by the label the window
// declares for it (or, where the label is painted, by that label's text), and every
// button says what it does, not a glyph.
// Run under tests/support/run-with-a11y-bus.sh (tests/CMakeLists.txt).
#include "support/GuiTest.h"

#include <wx/stattext.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/FrameFixture.h"
#include "app/FrameWindowTest.h"
#include "app/MyConfigDialog.h"
#include "app/MyFrame.h"
#include "app/MyTxtCanvas.h"
#include "browser/BrowseDialogFixture.h"
#include "browser/BrowseTestFiles.h"
#include "browser/MyBrowseCanvas.h"
#include "browser/MyBrowseDialog.h"
#include "browser/MyBrowseViewGL.h"
#include "browser/MyElmentCanvas.h"
#include "calibration/MyCalibDialog.h"
#include "channels/ControlArray.h"
#include "channels/MyMeasureCanvas.h"
#include "model/ChannellArray.h"
#include "model/CurrentSet.h"
#include "model/WhitepointRules.h"
#include "support/AccessibleTree.h"
#include "support/TypedDmxChannels.h"
#include "whitepoint/MyWBCanvas.h"
#include "whitepoint/MyWChanCanvas.h"
#include "whitepoint/Mywpdlg.h"
#include "widgets/MyAboutDialog.h"
#include "widgets/MyPopup.h"
#include "widgets/ProgramFont.h"
#include "widgets/ProgramLabel.h"

namespace {

using namespace frametest;
using guitest::AccessibleTree;
using guitest::PumpEvents;
using guitest::SendKey;
using guitest::ScriptedDialogs;

// The label windows in a window and everything inside it.
void CollectLabels(wxWindow* window, std::vector<wxWindow*>& labels) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel()) continue;
    if (dynamic_cast<ProgramLabel*>(child) || dynamic_cast<wxStaticText*>(child))
      labels.push_back(child);
    CollectLabels(child, labels);
  }
}

std::multiset<std::string> NamesOfRole(const AccessibleTree& tree, const std::vector<int>& nodes,
                                       const std::string& role) {
  std::multiset<std::string> names;
  for (int i : nodes)
    if (tree.nodes[i].role == role) names.insert(tree.nodes[i].name);
  return names;
}

// A name that says nothing: empty, or without two letters in a row ("...", "+", "C", "1").
bool SaysNothing(const std::string& name) {
  for (size_t i = 1; i < name.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(name[i - 1])) &&
        std::isalpha(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

// What a window must show: the names of its text boxes (each named by a label window,
// or by a label the window paints), buttons that must be there and showing, and its
// drawn sliders, read as sliders by the name of their field.
struct Expected {
  std::multiset<std::string> labelledTexts;
  std::multiset<std::string> paintedTexts;
  std::vector<std::string> buttons;
  std::multiset<std::string> sliders;
};

void ExpectReadable(const AccessibleTree& tree, int top, wxWindow* window,
                    const Expected& expected) {
  ASSERT_EQ(tree.error, "");
  ASSERT_GE(top, 0) << "the window is not in the tree";
  const std::vector<int> nodes = tree.Subtree(top);

  const std::multiset<std::string> labels = NamesOfRole(tree, nodes, "label");
  std::vector<wxWindow*> labelWindows;
  CollectLabels(window, labelWindows);
  std::vector<std::string> texts;
  for (wxWindow* label : labelWindows) texts.push_back(label->GetLabel().utf8_string());
  for (const std::string& text : texts)
    EXPECT_GE(labels.count(text),
              static_cast<size_t>(std::count(texts.begin(), texts.end(), text)))
        << "label \"" << text << "\"";

  std::multiset<std::string> allTexts = expected.labelledTexts;
  allTexts.insert(expected.paintedTexts.begin(), expected.paintedTexts.end());
  EXPECT_EQ(NamesOfRole(tree, nodes, "text"), allTexts);

  // Each node named by a label is named by its text (with what tells two fields under one
  // label apart after it), and that label is the one the window declared: no other
  // pairing is made up from the order the controls were made in.
  std::multiset<std::string> labelled;
  for (int i : nodes) {
    const guitest::AccessibleNode& node = tree.nodes[i];
    if (node.labelledBy.empty()) continue;
    for (int label : node.labelledBy) {
      ASSERT_GE(label, 0) << node.name << " is labelled by a node outside the tree";
      EXPECT_EQ(tree.nodes[label].role, "label") << node.name;
      EXPECT_FALSE(tree.nodes[label].name.empty()) << node.name;
      EXPECT_EQ(node.name.rfind(tree.nodes[label].name, 0), 0u)
          << "\"" << node.name << "\" is labelled by \"" << tree.nodes[label].name << "\"";
    }
    if (node.role == "text") labelled.insert(node.name);
  }
  EXPECT_EQ(labelled, expected.labelledTexts);

  for (int i : nodes) {
    const guitest::AccessibleNode& node = tree.nodes[i];
    if (node.role == "push button" || node.role == "check box" || node.role == "combo box" ||
        node.role == "slider") {
      EXPECT_FALSE(SaysNothing(node.name)) << node.role << " named \"" << node.name << "\"";
    }
    // A button one cannot reach with the keyboard is one that does nothing.
    if (node.role == "push button" && node.showing)
      EXPECT_TRUE(node.focusable) << "button \"" << node.name << "\" cannot take the focus";
  }
  for (const std::string& button : expected.buttons) {
    int showing = 0;
    for (int i : nodes)
      if (tree.nodes[i].role == "push button" && tree.nodes[i].name == button)
        showing += tree.nodes[i].showing ? 1 : 0;
    EXPECT_EQ(showing, 1) << "button \"" << button << "\"";
  }
  EXPECT_EQ(NamesOfRole(tree, nodes, "slider"), expected.sliders);
}

const Expected kMainWindow{
    // the header, then the editor page
    {"Name", "Icon File", "Preview File", "Author", "Location", "Comment", "Link", "BW Name",
     "Image File", "Mask File", "Width", "Height", "AreaWidth", "AreaHeight", "Light Color",
     "Multiply", "Object File", "Object Frame", "Frame Color", "Scale", "Shape",
     "Camera Kelvin", "DMX Base", "DMX Offset"},
    // the Measurement page paints its labels
    {"Comment", "Measure Distance", "Burntime", "LightType"},
    {"Icon File ...", "Preview File ...", "Generate Icon", "Image File ...",
     "Mask File ...", "Generate Mask", "Auto Texture Size", "Auto Area Size", "Auto Light",
     "Object File ...", "Generate Object", "Object Frame ...", "Light Color", "Frame Color"},
    // the editor page's, then the Measurement page's
    {"Width", "Height", "AreaWidth", "AreaHeight", "Scale", "Measure Distance", "Burntime"}};

// The Measurement page with two channel rows: the rows' fields are named as their painted
// labels, their buttons for what they do to which channel.
const Expected kMeasurementPage{
    {},
    {"Comment", "Measure Distance", "Burntime", "LightType", "Name", "Type", "DMX Channel",
     "Color", "Name", "Type", "DMX Channel", "Color"},
    {"Add Channel", "Edit Whitepoint", "Calibrate Channel Red", "Delete Channel Red",
     "Channel Color Red", "Calibrate Channel Green", "Delete Channel Green",
     "Channel Color Green"},
    {"Measure Distance", "Burntime", "Color", "Color"}};

// The first row made a Saturation Channel, which paints no label beside its value slider.
const Expected kSaturationRow{
    {},
    {"Comment", "Measure Distance", "Burntime", "LightType", "Name", "Type", "DMX Channel",
     "Saturation", "Name", "Type", "DMX Channel", "Color"},
    kMeasurementPage.buttons,
    {"Measure Distance", "Burntime", "Saturation", "Color"}};

// The numbers each row paints in its block, read as the text of the row: labels in the
// page the screen reader reads.
std::vector<std::string> RowValues(const AccessibleTree& tree, int page) {
  std::vector<std::string> values;
  for (int i : tree.Subtree(page))
    if (tree.nodes[i].role == "label" && tree.nodes[i].name.find("Lux: ") != std::string::npos)
      values.push_back(tree.nodes[i].name);
  return values;
}

const Expected kConfigDialog{
    // the folder list's edit box, the fields, the theme drop-down's text
    {"sIBL Directory:", "Plugin Dir", "PC IP", "Universe", "Subnet", "Interface Color:"},
    {},
    {"OK", "Cancel", "Show Options", "Plugin Dir ...", "Add Folder", "Remove Folder",
     "Choose Folder", "Window Text Color", "Window Background Color", "Input Text Color",
     "Input Background Color", "Select Color", "Element1 Text Color",
     "Element1 Background Color", "Element2 Text Color", "Element2 Background Color",
     "Title Bar Color", "Image BG Color"}};

// The boxes and the drop-downs' and sliders' number boxes.
const Expected kCalibrationDialog{
    {"Exposure:", "F-Stop:", "ISO:", "Filter:", "Lux", "Meter Distance", "Light Size Width",
     "Light Size Height", "Checker Distance", "Camera Distance", "Checker Size",
     "Channel Type", "Channel Color", "Real Intensity", "Dial Intensity", "Real Saturation",
     "Dial Saturation", "DMX Offset"},
    {},
    {"OK", "Cancel", "Load Reference", "Gen Pseudo Spectrum", "Load Spectrum",
     "Gen Color from Spectrum", "Gen Color from Patch", "Gen Intensity from Meter",
     "Gen Intensity from Patch", "Channel Color"},
    {"Dial Intensity", "Real Saturation", "Dial Saturation", "DMX Offset"}};

// The channel list's editors are named as the labels it paints.
const Expected kWhitepointDialog{
    {"Camera Select", "Target Kelvin", "WP Name", "WP Kelvin", "WP Camera", "WP Lut"},
    {"Camera Value", "Intensity", "DMX"},
    {"OK", "Cancel", "Auto Whitepoint", "Switch DMX Output On", "Add Whitepoint"},
    {"Camera Value", "Intensity"}};

// The pictures are images, not buttons: they do nothing.
const Expected kBrowser{{"Search:", "Folder:", "Comment"}, {}, {"OK", "Cancel"}};

const Expected kViewer{{"Multiply", "Gamma"}, {}, {}, {"Multiply", "Gamma"}};

constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

// What each list of the name tells of its selected row.
std::vector<std::string> ListDescriptions(const AccessibleTree& tree, const std::string& name) {
  std::vector<std::string> descriptions;
  for (const guitest::AccessibleNode& node : tree.nodes)
    if (node.role == "list" && node.name == name) descriptions.push_back(node.description);
  return descriptions;
}

class AccessibleTreeTest : public FrameWindowTest {};

TEST_F(AccessibleTreeTest, MainWindowAndMeasurementPage) {
  ExeFolder exe{true};
  m_frame = new MyFrame("Lumavar");
  m_frame->Show();
  PumpEvents();
  AccessibleTree tree = guitest::ReadAccessibleTree();
  {
    SCOPED_TRACE("editor page");
    ExpectReadable(tree, tree.TopLevel("frame", "Lumavar"), m_frame, kMainWindow);
  }

  for (const char* name : {"Red", "Green"}) {
    ChannellArray& channel = CurrentLight().AppendNewChannel();
    channel.name = name;
    channel.colorValue = 0.25;
    channel.saturationValue = 0.5;
    channel.lux = 120;
    m_frame->m_measurePage->AddChannelRow();
  }
  CurrentLight().channels[1]->radiance = 3.5;
  m_frame->m_measurePage->LayoutRows();
  wxCommandEvent tab(wxEVT_BUTTON, kIdMeasureTab);
  m_frame->GetEventHandler()->ProcessEvent(tab);
  PumpEvents();
  // The page is a scrolled window of the frame; read on its own.
  const auto pageOf = [](const AccessibleTree& read) {
    int page = -1;
    for (int i : read.Subtree(read.TopLevel("frame", "Lumavar")))
      if (read.nodes[i].role == "scroll pane") {
        for (int child : read.Subtree(i))
          if (read.nodes[child].name == "LightType") page = i;
      }
    return page;
  };
  tree = guitest::ReadAccessibleTree();
  {
    SCOPED_TRACE("Measurement page");
    ASSERT_EQ(tree.error, "");
    ExpectReadable(tree, pageOf(tree), m_frame->m_measurePage, kMeasurementPage);
    EXPECT_EQ(RowValues(tree, pageOf(tree)),
              (std::vector<std::string>{
                  "Color: 0.250000, Saturation: 0.500000, Intensity: 1.000000, Lux: 120.000000, "
                  "Radiance: 1.000000",
                  "Color: 0.250000, Saturation: 0.500000, Intensity: 1.000000, Lux: 120.000000, "
                  "Radiance: 3.500000"}));
  }

  SCOPED_TRACE("a Saturation Channel row");
  MyPopup* type = m_frame->m_measurePage->m_rows[0]->m_typePopup;
  type->m_selection = kChannelSaturation;  // as the drop-down's list chooses it
  wxCommandEvent choice(wxEVT_BUTTON, type->m_text->GetId());
  type->GetEventHandler()->ProcessEvent(choice);
  PumpEvents();
  tree = guitest::ReadAccessibleTree();
  ASSERT_EQ(tree.error, "");
  ExpectReadable(tree, pageOf(tree), m_frame->m_measurePage, kSaturationRow);
  // A Saturation Channel paints neither its colour nor its saturation.
  ASSERT_EQ(RowValues(tree, pageOf(tree)).size(), 2u);
  EXPECT_EQ(RowValues(tree, pageOf(tree))[0],
            "Intensity: 1.000000, Lux: 120.000000, Radiance: 1.000000");

  // A renamed channel's buttons say the new name.
  MyPopup* name = m_frame->m_measurePage->m_rows[1]->m_namePopup;
  name->m_text->SetValue("Amber");
  PumpEvents();
  tree = guitest::ReadAccessibleTree();
  const std::multiset<std::string> buttons =
      NamesOfRole(tree, tree.Subtree(pageOf(tree)), "push button");
  EXPECT_EQ(buttons.count("Delete Channel Amber"), 1u);
  EXPECT_EQ(buttons.count("Delete Channel Green"), 0u);
}

// At the first start the dialog shows before the main window is built; later the menu
// opens the same dialog over it. The folder list's marks are buttons, the remove and
// choose marks shown with the selected line only.
TEST_F(AccessibleTreeTest, ConfigurationDialogAtFirstStartAndFromTheMenu) {
  ExeFolder exe{false};
  std::vector<AccessibleTree> trees;
  std::vector<std::set<std::string>> marksShown;
  MyConfigDialog* shown = nullptr;
  m_dialogs.onModal = [&](wxDialog& dialog) {
    shown = static_cast<MyConfigDialog*>(&dialog);
    MyTxtCanvas& list = *shown->m_folderList;
    list.m_lines.Clear();
    list.m_lines.Add("/sets");
    list.m_selection = -1;
    dialog.Show();
    PumpEvents();
    AccessibleTree before = guitest::ReadAccessibleTree();
    std::set<std::string> names;
    for (int i : before.Subtree(before.TopLevel("frame", "Lumavar Config")))
      if (before.nodes[i].showing && before.nodes[i].name.find("Folder") != std::string::npos)
        names.insert(before.nodes[i].name);
    marksShown.push_back(names);
    guitest::SendMouse(&list, wxEVT_LEFT_DOWN, wxPoint(100, 5));  // selects the line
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
    EXPECT_EQ(marksShown[i], std::set<std::string>{"Add Folder"});
    // The lines are a list, which reads out the selected one.
    EXPECT_EQ(ListDescriptions(trees[i], "sIBL Directory:"), std::vector<std::string>{"/sets"});
    ExpectReadable(trees[i], trees[i].TopLevel("frame", "Lumavar Config"), shown,
                   kConfigDialog);
  }
}

// The dialogs as their commands make them; each is read twice, the second time after
// every label of it took a larger font and was sized to its text, which moves it
// against its field.
struct DialogCase {
  const char* title;
  std::function<wxDialog*(wxWindow* parent)> open;
  const Expected* expected;
};

const DialogCase kDialogs[] = {
    {"Calibrate Channel",
     [](wxWindow* p) {
       return new MyCalibDialog(p, wxID_ANY, "Calibrate Channel", wxDefaultPosition,
                                wxSize(1200, 880), kStyle, "Calin");
     },
     &kCalibrationDialog},
    {"Calibrate Whitepoint",
     [](wxWindow* p) {
       return new Mywpdlg(p, wxID_ANY, "Calibrate Whitepoint", wxDefaultPosition,
                          wxSize(1000, 880), kStyle, "Calin");
     },
     &kWhitepointDialog},
    {"Browse Light",
     [](wxWindow* p) {
       return new MyBrowseDialog(p, wxID_ANY, "Browse Light", wxDefaultPosition,
                                 wxSize(900, 780), kStyle, "Browse");
     },
     &kBrowser},
    {"Flat View - a.hdr",
     [](wxWindow* p) {
       return new MyBrowseViewGL(p, wxID_ANY, 1, "Flat View - a.hdr", wxDefaultPosition,
                                 wxSize(1200, 780), kStyle | wxRESIZE_BORDER, "Browse");
     },
     &kViewer},
    {"Spherical View - a.hdr",
     [](wxWindow* p) {
       return new MyBrowseViewGL(p, wxID_ANY, 0, "Spherical View - a.hdr", wxDefaultPosition,
                                 wxSize(1200, 780), kStyle | wxRESIZE_BORDER, "Browse");
     },
     &kViewer},
};

TEST_F(AccessibleTreeTest, DialogsNameTheirFieldsWhateverTheLabelsFont) {
  ExeFolder exe{true};
  m_frame = new MyFrame("Lumavar");
  m_frame->Show();
  PumpEvents();
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.title);
    std::unique_ptr<wxDialog> dialog(c.open(m_frame));
    dialog->Show();
    PumpEvents();
    for (const char* step : {"as made", "labels in a larger font"}) {
      SCOPED_TRACE(step);
      const AccessibleTree tree = guitest::ReadAccessibleTree();
      ExpectReadable(tree, tree.TopLevel("frame", c.title), dialog.get(), *c.expected);
      std::vector<wxWindow*> labels;
      CollectLabels(dialog.get(), labels);
      for (wxWindow* label : labels) {
        label->SetFont(ProgramFont(14));
        label->SetSize(label->GetBestSize());
      }
      PumpEvents();
    }
    dialog->Hide();
    dialog.reset();
    PumpEvents();
  }
}

// The whitepoint list paints its blocks: the selected one is read out as the list's
// description, and follows what is selected and typed.
TEST_F(AccessibleTreeTest, WhitepointListReadsOutTheSelectedWhitepoint) {
  ExeFolder exe{true};
  m_frame = new MyFrame("Lumavar");
  g_workingLight.ClearLists();
  for (const char* name : {"A", "B"}) {
    WPArray& wp = AppendNewWhitepoint(g_workingLight);
    wp.name = name;
    wp.camera = "cam";
    wp.lut = "warm";
  }
  g_workingLight.whitepoints[1]->kelvin = 6500;
  Mywpdlg dialog(m_frame, wxID_ANY, "Calibrate Whitepoint", wxDefaultPosition,
                 wxSize(1000, 880), kStyle, "Calin");
  dialog.Show();
  PumpEvents();
  const auto press = [&](int code) {
    SendKey(dialog.m_wpList, code);
    PumpEvents();
  };
  const auto listRead = [] {
    const AccessibleTree tree = guitest::ReadAccessibleTree();
    EXPECT_EQ(tree.error, "");
    std::vector<std::string> descriptions;
    for (int i : tree.Subtree(tree.TopLevel("frame", "Calibrate Whitepoint")))
      if (tree.nodes[i].name == "Whitepoints") descriptions.push_back(tree.nodes[i].description);
    return descriptions;
  };
  press(WXK_DOWN);
  press(WXK_DOWN);
  EXPECT_EQ(listRead(), std::vector<std::string>{
                            "Name: B, Kelvin: 6500.000000, Camera: cam, Lut: warm"});
  dialog.m_wpNameText->SetValue("north wall");
  PumpEvents();
  EXPECT_EQ(listRead(), std::vector<std::string>{
                            "Name: north wall, Kelvin: 6500.000000, Camera: cam, Lut: warm"});
  press(WXK_DELETE);
  EXPECT_EQ(listRead(), std::vector<std::string>{""});
  dialog.Hide();
  g_workingLight.ClearLists();
}

// The channel list reads out the channel its editors stand on, chosen by keys or the
// pointer, and follows what is typed.
TEST_F(AccessibleTreeTest, ChannelListReadsOutTheChosenChannel) {
  ExeFolder exe{true};
  m_frame = new MyFrame("Lumavar");
  g_workingLight.ClearLists();
  for (const char* name : {"Red", "Green"}) {
    auto channel = std::make_unique<ChannellArray>();
    channel->name = name;
    channel->dmxChannel = name[0] == 'R' ? 3 : 4;
    g_workingLight.channels.push_back(std::move(channel));
  }
  AppendNewWhitepoint(g_workingLight).levels = {0.25, 0.5};
  Mywpdlg dialog(m_frame, wxID_ANY, "Calibrate Whitepoint", wxDefaultPosition,
                 wxSize(1000, 880), kStyle, "Calin");
  dialog.Show();
  PumpEvents();
  const auto press = [](wxWindow* list, int code) {
    SendKey(list, code);
    PumpEvents();
  };
  press(dialog.m_wpList, WXK_DOWN);
  MyWChanCanvas& channels = *dialog.m_channelList;
  ASSERT_TRUE(channels.IsShown());
  EXPECT_EQ(ListDescriptions(guitest::ReadAccessibleTree(), "Channel Levels"),
            std::vector<std::string>{""});
  press(&channels, WXK_END);
  EXPECT_EQ(ListDescriptions(guitest::ReadAccessibleTree(), "Channel Levels"),
            std::vector<std::string>{"Green, Intensity: 0.500000, DMX: 4"});
  channels.m_levelText->SetValue("0.75");
  channels.m_dmxText->SetValue("9");
  CommitField(channels.m_dmxText, FieldCommit::Return);  // a typed number counts from then
  PumpEvents();
  EXPECT_EQ(ListDescriptions(guitest::ReadAccessibleTree(), "Channel Levels"),
            std::vector<std::string>{"Green, Intensity: 0.750000, DMX: 9"});
  // The pointer over the first row, then between the rows, where the editors go away.
  guitest::SendMouse(&channels, wxEVT_MOTION, wxPoint(20, 20));
  EXPECT_EQ(ListDescriptions(guitest::ReadAccessibleTree(), "Channel Levels"),
            std::vector<std::string>{"Red, Intensity: 0.250000, DMX: 3"});
  guitest::SendMouse(&channels, wxEVT_MOTION, wxPoint(20, channels.m_rowHeight));
  EXPECT_EQ(ListDescriptions(guitest::ReadAccessibleTree(), "Channel Levels"),
            std::vector<std::string>{""});
  dialog.Hide();
  g_workingLight.ClearLists();
}

// The browser on the screen with one folder of sets listed.
void ShowWithFolder(MyBrowseDialog& dialog, const std::string& folder) {
  wxArrayString folders;
  folders.Add(browsetest::W(folder));
  dialog.ShowFolders(folders);
  dialog.Show();
  PumpEvents();
}

// The browser's set list reads out the selected set, and follows the selection.
TEST_F(AccessibleTreeTest, SetListReadsTheSelectedSet) {
  ExeFolder exe{true};
  TempDir sets;
  browsetest::WriteFile(sets, "beach", "beach.ibl",
                        browsetest::SetText("Beach House", "sand at noon"));
  browsetest::WriteFile(sets, "dock", "dock.ibl", browsetest::SetText("Dock", "harbour"));
  m_frame = new MyFrame("Lumavar");
  m_frame->Show();
  PumpEvents();
  MyBrowseDialog dialog(m_frame, wxID_ANY, "Browse Light", wxDefaultPosition, wxSize(900, 780),
                        kStyle, "Browse");
  ShowWithFolder(dialog, sets.str());
  MyBrowseCanvas& list = *dialog.m_setList;
  ASSERT_EQ(list.m_sets.size(), 2u);
  EXPECT_EQ(ListDescriptions(guitest::ReadAccessibleTree(), "Sets"), std::vector<std::string>{""});
  for (int index : {0, 1}) {
    const sIBLClass& set = *list.m_sets[index];
    SCOPED_TRACE(set.name.utf8_string());
    list.m_selection = index;
    list.Refresh();
    PumpEvents();
    const std::vector<std::string> read = ListDescriptions(guitest::ReadAccessibleTree(), "Sets");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], (set.name + ", " + set.comment).utf8_string());
  }
  dialog.Hide();
}

// The element strip is a list that reads out the element the keys are on; the pictures
// are images.
TEST_F(AccessibleTreeTest, ElementStripReadsTheElementUnderTheKeys) {
  ExeFolder exe{true};
  browsetest::SetTree sets;
  m_frame = new MyFrame("Lumavar");
  m_frame->Show();
  PumpEvents();
  MyBrowseDialog dialog(m_frame, wxID_ANY, "Browse Light", wxDefaultPosition, wxSize(900, 780),
                        kStyle, "Browse");
  ShowWithFolder(dialog, sets.root.str());
  MyBrowseCanvas& list = *dialog.m_setList;
  list.m_selection = browsetest::SetIndex(list, "Full Set");
  wxCommandEvent chosen(wxEVT_BUTTON, kIdBrowseSetList);
  dialog.GetEventHandler()->ProcessEvent(chosen);
  PumpEvents();
  MyElmentCanvas& strip = *dialog.m_elementStrip;
  ASSERT_EQ(strip.m_kinds.size(), 4u);
  EXPECT_EQ(ListDescriptions(guitest::ReadAccessibleTree(), "Elements"),
            std::vector<std::string>{""});
  const char* const read[] = {"Preview", "Location", "Image 1: Background",
                              "Image 2: Environment"};
  for (const char* element : read) {
    SendKey(&strip, WXK_RIGHT);
    PumpEvents();
    EXPECT_EQ(ListDescriptions(guitest::ReadAccessibleTree(), "Elements"),
              std::vector<std::string>{element});
  }
  const AccessibleTree tree = guitest::ReadAccessibleTree();
  std::set<std::string> images;
  for (int i : tree.Subtree(tree.TopLevel("frame", "Browse Light")))
    if (tree.nodes[i].role == "image") images.insert(tree.nodes[i].name);
  EXPECT_EQ(images, (std::set<std::string>{"Thumbnail", "Preview"}));
  dialog.Hide();
}

// The about box is made of no controls: its painted notices are its description.
TEST_F(AccessibleTreeTest, AboutBoxReadsOutItsNotices) {
  ExeFolder exe{true};
  m_frame = new MyFrame("Lumavar");
  MyAboutDialog about(m_frame);
  about.Show();
  PumpEvents();
  const AccessibleTree tree = guitest::ReadAccessibleTree();
  ASSERT_EQ(tree.error, "");
  const int top = tree.TopLevel("frame", about.GetTitle().utf8_string());
  ASSERT_GE(top, 0);
  const std::string& description = tree.nodes[top].description;
  for (const MyAboutDialog::Notice& notice : MyAboutDialog::kNotices)
    EXPECT_NE(description.find(notice.text), std::string::npos) << notice.text;
  about.Hide();
}

}  // namespace
