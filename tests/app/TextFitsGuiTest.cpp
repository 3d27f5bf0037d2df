// Every window of the program is laid out in pixels. At the text scale this process runs at
// (GDK_DPI_SCALE, one test process per scale: tests/CMakeLists.txt), every text a control
// shows must be whole inside its box and clear of its neighbours, labels of one kind must
// share one size, and every window must have a title.
#include "support/GuiTest.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/FrameFixture.h"
#include "app/FrameWindowTest.h"
#include "app/MyColorButCanvas.h"
#include "app/MyConfigDialog.h"
#include "app/MyFrame.h"
#include "browser/MyBrowseDialog.h"
#include "browser/MyBrowseViewGL.h"
#include "calibration/MyCalibDialog.h"
#include "channels/MyMeasureCanvas.h"
#include "editor/MyBWCanvas.h"
#include "model/CurrentSet.h"
#include "browser/BrowseTestFiles.h"
#include "whitepoint/Mywpdlg.h"
#include "widgets/MyAboutDialog.h"
#include "widgets/MyPopup.h"
#include "widgets/MyXIcns.h"
#include "widgets/ProgramLabel.h"

namespace {

using namespace guitest;
using namespace frametest;

constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

bool IsLabel(wxWindow* w) {
  return dynamic_cast<ProgramLabel*>(w) || dynamic_cast<wxStaticText*>(w);
}

wxString What(wxWindow* w) {
  wxString text = w->GetClassInfo()->GetClassName();
  if (auto* box = dynamic_cast<wxTextCtrl*>(w)) return text + " \"" + box->GetValue() + "\"";
  if (auto* button = dynamic_cast<MyXIcns*>(w)) return text + " \"" + button->m_label + "\"";
  if (!w->GetLabel().empty()) text += " \"" + w->GetLabel() + "\"";
  return text;
}

// A native text box: its text as GTK lays it out lies inside the area the box draws text
// in, across and down (a descender cut off at the bottom is a cut text too).
// A colour field shows its three numbers whole and scrolls where they do not fit (none is
// rounded away to make them fit), so only its height is held to its text.
bool ScrollsItsText(wxTextCtrl* box) {
  for (wxWindow* w = box->GetParent(); w; w = w->GetParent())
    if (auto* page = dynamic_cast<MyBWCanvas*>(w))
      return box == page->m_colorText || box == page->m_frameColorText;
  return false;
}

void ExpectBoxShowsItsText(wxTextCtrl* box) {
  const ShownText shown = ReadShownText(box);
  if (shown.text.empty()) return;
  if (!ScrollsItsText(box)) EXPECT_LE(shown.width, shown.room) << What(box);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(gtk_entry_get_layout(GTK_ENTRY(box->GetHandle())), nullptr,
                                 &logical);
  EXPECT_LE(logical.height, gtk_widget_get_allocated_height(box->GetHandle())) << What(box);
}

// A label: its drawn text ends inside its parent and touches no other control beside it.
void ExpectLabelClear(wxWindow* label) {
  const auto span = ShownLabelSpan(label);
  if (span.second <= span.first) return;  // an empty label
  wxWindow* parent = label->GetParent();
  EXPECT_LE(span.second, parent->GetVirtualSize().x) << What(label);
  // Down, the rows the text takes: a native label centres its text in its window.
  int top = label->GetPosition().y, height = label->GetSize().y;
  if (GTK_IS_LABEL(label->GetHandle())) {
    GtkLabel* native = GTK_LABEL(label->GetHandle());
    PangoRectangle logical{};
    pango_layout_get_pixel_extents(gtk_label_get_layout(native), nullptr, &logical);
    GtkAllocation allocation{};
    gtk_widget_get_allocation(label->GetHandle(), &allocation);
    int x = 0, y = 0;
    gtk_label_get_layout_offsets(native, &x, &y);
    top += y - allocation.y;
    height = logical.height;
  }
  // A native label paints its background over all the room GTK gives it, text or not,
  // and so over the start of a control made before it.
  if (GTK_IS_LABEL(label->GetHandle())) {
    GtkAllocation allocation{};
    gtk_widget_get_allocation(label->GetHandle(), &allocation);
    const wxRect painted(label->GetPosition(), wxSize(allocation.width, allocation.height));
    for (wxWindow* other : parent->GetChildren()) {
      if (other == label) break;
      if (!other->IsShown() || other->IsTopLevel() || IsLabel(other)) continue;
      EXPECT_FALSE(painted.Intersects(other->GetRect()))
          << What(label) << " paints " << painted.x << "," << painted.y << " " << painted.width
          << "x" << painted.height << " over " << What(other) << " at " << other->GetRect().x
          << "," << other->GetRect().y;
    }
  }
  // Two pixels on either side kept clear: text up against a field reads as part of it.
  const wxRect drawn(span.first - 2, top, span.second - span.first + 4, height);
  for (wxWindow* other : parent->GetChildren()) {
    if (other == label || !other->IsShown() || other->IsTopLevel()) continue;
    EXPECT_FALSE(drawn.Intersects(other->GetRect()))
        << What(label) << " " << drawn.x << "," << drawn.y << " " << drawn.width << "x"
        << drawn.height << " runs into " << What(other) << " at " << other->GetRect().x << ","
        << other->GetRect().y;
  }
}

// A button the program draws with a text: the text stops before the button's right edge,
// where a cut text would run on to the last pixel.
void ExpectButtonTextWhole(MyXIcns* button) {
  const wxImage shot = GrabWindow(button);
  ASSERT_TRUE(shot.IsOk());
  const int x = shot.GetWidth() - 2;
  for (int y = 3; y < shot.GetHeight() - 3; ++y)
    EXPECT_EQ(PixelAt(shot, x, y), g_colourInputBg) << What(button) << " row " << y;
}

void ExpectTextsFit(wxWindow* window) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
    if (auto* box = dynamic_cast<wxTextCtrl*>(child))
      ExpectBoxShowsItsText(box);
    else if (IsLabel(child))
      ExpectLabelClear(child);
    else if (auto* button = dynamic_cast<MyXIcns*>(child))
      ExpectButtonTextWhole(button);
    ExpectTextsFit(child);
  }
}

void ExpectOneSize(const char* kind, const std::vector<wxWindow*>& labels) {
  SCOPED_TRACE(kind);
  for (wxWindow* label : labels)
    EXPECT_EQ(label->GetFont().GetFractionalPointSize(),
              labels.front()->GetFont().GetFractionalPointSize())
        << What(label);
}

void ShowAndCheck(wxTopLevelWindow& window, const char* name) {
  SCOPED_TRACE(name);
  window.Show();
  ASSERT_TRUE(WaitUntil([&] { return window.IsShownOnScreen(); }));
  PumpEvents();
  EXPECT_FALSE(window.GetTitle().empty());
  ExpectTextsFit(&window);
  wxImage shot = GrabWindow(&window);
  KeepScreenshot(shot, wxString::Format("%s-scale-%s.png", name,
                                        std::getenv("GDK_DPI_SCALE") ? std::getenv("GDK_DPI_SCALE") : "1"));
}

class TextFits : public FrameWindowTest {
 protected:
  ExeFolder m_exe{true};
};

// The main window with both pages, the editor's fields filled, and the configuration dialog
// it keeps.
TEST_F(TextFits, MainWindowItsPagesAndTheConfiguration) {
  auto* frame = new MyFrame("Lumavar");
  sIBLLamp& light = CurrentLight();
  light.width = 123.456789;
  light.multi = 12.345678;
  light.camKelvin = 5600.5;
  light.measureDistance = 4.959350;
  light.burnTime = 0.000001;
  frame->RefreshFromDocument();
  frame->m_measurePage->AddNewChannel();  // a row, with its 30-pixel slider box
  ShowAndCheck(*frame, "main");

  MyBWCanvas* editor = frame->m_editorPage;
  ExpectOneSize("editor labels",
                {editor->m_nameLabel, editor->m_imageFileLabel, editor->m_widthLabel,
                 editor->m_areaWidthLabel, editor->m_multiplyLabel, editor->m_frameFileLabel,
                 editor->m_scaleLabel, editor->m_cameraKelvinLabel, editor->m_dmxOffsetLabel});
  ExpectOneSize("header labels", {frame->m_nameLabel, frame->m_iconFileLabel,
                                  frame->m_previewFileLabel, frame->m_linkLabel});

  wxCommandEvent measure(wxEVT_BUTTON, frame->m_measureTabButton->GetId());
  measure.SetEventObject(frame->m_measureTabButton);
  frame->m_measureTabButton->GetEventHandler()->ProcessEvent(measure);
  ASSERT_TRUE(WaitUntil([&] { return frame->m_measurePage->IsShownOnScreen(); }));
  ShowAndCheck(*frame, "main-measure");

  MyConfigDialog* config = frame->m_configDialog;
  ShowAndCheck(*config, "configuration");
  ExpectOneSize("configuration labels",
                {config->m_folderListLabel, config->m_pluginDirLabel, config->m_artnetIpLabel,
                 config->m_universeLabel, config->m_subnetLabel});
  MyColorButCanvas* colours = config->m_colourEditor;
  ExpectOneSize("colour editor labels",
                {colours->m_labelHeading, colours->m_labelWindow, colours->m_labelElement2,
                 colours->m_labelTitleBar, colours->m_labelImageBg});
  config->Hide();
  frame->Destroy();
}

TEST_F(TextFits, Dialogs) {
  TestFrame parent;
  const struct {
    const char* name;
    std::function<wxDialog*()> open;
  } dialogs[] = {
      {"calibration",
       [&] {
         return new MyCalibDialog(parent.get(), wxID_ANY, "Calibrate Channel",
                                  wxDefaultPosition, wxSize(1200, 880), kStyle, "Calin");
       }},
      {"whitepoint",
       [&] {
         return new Mywpdlg(parent.get(), wxID_ANY, "Calibrate Whitepoint", wxDefaultPosition,
                            wxSize(1000, 880), kStyle, "Calin");
       }},
      {"browser",
       [&] {
         return new MyBrowseDialog(parent.get(), wxID_ANY, "Browse Light", wxDefaultPosition,
                                   wxSize(900, 780), kStyle, "Browse");
       }},
      {"about", [&] { return new MyAboutDialog(parent.get()); }},
  };
  for (const auto& d : dialogs) {
    std::unique_ptr<wxDialog> dialog(d.open());
    ShowAndCheck(*dialog, d.name);
    dialog->Hide();
    PumpEvents();
  }
}

// The calibration dialog's captions beside their boxes make one column.
TEST_F(TextFits, CalibrationColumnKeepsOneSize) {
  TestFrame parent;
  std::unique_ptr<MyCalibDialog> dialog(new MyCalibDialog(parent.get(), wxID_ANY,
                                                          "Calibrate Channel", wxDefaultPosition,
                                                          wxSize(1200, 880), kStyle, "Calin"));
  std::vector<wxWindow*> column;
  for (const char* text : {"Lux", "Meter Distance", "Light Size", "Checker Distance",
                           "Camera Distance", "Checker Size"}) {
    for (wxWindow* child : dialog->GetChildren())
      if (IsLabel(child) && child->GetLabel() == text) column.push_back(child);
  }
  ASSERT_EQ(column.size(), 6u);
  ExpectOneSize("calibration captions", column);
}

// The browser as a user has it: a folder chosen and a search typed.
TEST_F(TextFits, BrowserWithAFolderAndASearch) {
  g_sIBLDirs.Add("/sets/studio");
  TestFrame parent;
  std::unique_ptr<MyBrowseDialog> dialog(new MyBrowseDialog(
      parent.get(), wxID_ANY, "Browse Light", wxDefaultPosition, wxSize(900, 780), kStyle,
      "Browse"));
  dialog->ShowFolders(g_sIBLDirs);
  dialog->m_folderPopup->SetSelection(0);
  dialog->m_searchBox->SetValue("studio");
  ShowAndCheck(*dialog, "browser-filled");
  dialog->Hide();
  PumpEvents();
}

// Both viewers as the browser opens them, with the numbers a set may give their sliders.
TEST_F(TextFits, ImageViewers) {
  TempDir dir;
  const std::string picture = dir.File("sky.png");
  browsetest::SaveSolid(picture, FIF_PNG, 256, 128, 90, 120, 200);
  int seen = 0;
  m_dialogs.onModal = [&](wxDialog& viewer) {
    ShowAndCheck(viewer, seen == 0 ? "viewer-flat" : "viewer-sphere");
    ++seen;
    return wxID_CANCEL;
  };
  TestFrame parent;
  EXPECT_TRUE(RunImageViewer(parent.get(), wxString::FromUTF8(picture), 1, 4.959350, 2.2));
  EXPECT_TRUE(RunImageViewer(parent.get(), wxString::FromUTF8(picture), 0, 0.000123, 1.8));
  EXPECT_EQ(seen, 2);
}

}  // namespace
