/*
 * Checks, through GTK's ATK accessibility objects, the role and accessible name that each
 * program-drawn control exposes, and the labelled-by and label-for relations that LabelFields,
 * NamePicker and NameField set up. Small helpers turn a wxWindow into its AtkObject by way of the
 * native GtkWidget handle, then read names and relations from it. Each test builds controls in a
 * TestFrame, declares pairings, and inspects what ATK reports. Relation sets are reference-counted
 * and released after each query.
 */
#include "support/GuiTest.h"

#include <gtk/gtk.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

#include "widgets/AccessibleRoles.h"
#include "widgets/ApplyButton.h"
#include "widgets/MyCheckbox.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MyXIcns.h"
#include "widgets/ProgramFont.h"
#include "widgets/ProgramLabel.h"
#include "widgets/SkinImages.h"

namespace {

using namespace guitest;

// Under wxGTK the window's handle is a GtkWidget; the accessible object belongs to the widget, so
// callers do not unref it.
AtkObject* Accessible(wxWindow* window) {
  return gtk_widget_get_accessible(static_cast<GtkWidget*>(window->GetHandle()));
}

std::string NameOf(wxWindow* window) {
  // atk_object_get_name can return null when no name is set; mapping that to an empty string lets
  // tests compare against "" instead of building a std::string from null.
  const char* name = atk_object_get_name(Accessible(window));
  return name ? name : "";
}

// The one target of a relation of the window's, or null.
AtkObject* Target(wxWindow* window, AtkRelationType type) {
  // The relation set comes back with a new reference, released below whichever branch is taken.
  AtkRelationSet* relations = atk_object_ref_relation_set(Accessible(window));
  AtkObject* target = nullptr;
  if (AtkRelation* relation = atk_relation_set_get_relation_by_type(relations, type)) {
    GPtrArray* targets = atk_relation_get_target(relation);
    // A relation with zero or several targets yields null, so a test expecting one particular
    // label fails when a field is labelled by more than one.
    if (targets->len == 1) target = ATK_OBJECT(g_ptr_array_index(targets, 0));
  }
  g_object_unref(relations);
  return target;
}

// Unlike Target, this accepts the relation when `to` is any one of several targets.
bool Relates(wxWindow* from, AtkRelationType type, wxWindow* to) {
  AtkRelationSet* relations = atk_object_ref_relation_set(Accessible(from));
  const bool found = atk_relation_set_contains_target(relations, type, Accessible(to));
  g_object_unref(relations);
  return found;
}

ProgramLabel* Label(wxWindow* parent, const char* text, wxPoint at) {
  // Every label here uses the same 8-point font, white on black; only text and position vary.
  return new ProgramLabel(parent, text, at, ProgramFont(8), *wxWHITE, *wxBLACK);
}

TEST(AccessibleRoles, ControlsTheProgramDrawsCarryRoleAndText) {
  TestFrame frame;
  // Called before the ApplyButton is made, so Skin(g_skinButOk) reads what this call left loaded.
  LoadSkinImages("/no/such/folder");  // the buttons' text is their stand-in's
  auto* label = Label(frame.get(), "Camera Kelvin", wxPoint(5, 5));
  auto* command = new MyXIcns(frame.get(), wxID_ANY, wxNullBitmap, "Generate Mask",
                              wxPoint(5, 30), wxSize(130, 15));
  auto* check = new MyCheckbox(frame.get(), wxID_ANY, wxNullBitmap, "Loop", wxPoint(5, 50));
  auto* ok = new ApplyButton(frame.get(), wxID_ANY, Skin(g_skinButOk), Skin(g_skinButOkMo),
                             wxPoint(5, 70));
  const wxString items[] = {"Square", "Circular"};
  auto* popup = new MyPopup(frame.get(), wxID_ANY, wxNullBitmap, 0, 8, 2, items,
                            wxPoint(5, 90), wxSize(200, 15));
  // Each case pairs a window with the role ATK must report for it and its expected accessible
  // name.
  const struct {
    wxWindow* window;
    AtkRole role;
    const char* name;
  } cases[] = {
      {label, ATK_ROLE_LABEL, "Camera Kelvin"},
      {command, ATK_ROLE_PUSH_BUTTON, "Generate Mask"},
      {check, ATK_ROLE_CHECK_BOX, "Loop"},
      {ok, ATK_ROLE_PUSH_BUTTON, "OK"},
      {popup, ATK_ROLE_COMBO_BOX, ""},  // named by its label, where it has one
  };
  for (const auto& c : cases) {
    // Failures are tagged with the expected name; for the popup that tag is empty.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(atk_object_get_role(Accessible(c.window)), c.role);
    EXPECT_EQ(NameOf(c.window), c.name);
  }

  // Renaming the label after creation must update its accessible name, not only its drawn text.
  label->SetLabel("DMX Base");
  EXPECT_EQ(NameOf(label), "DMX Base");
}

// A window declares which label names which field; where they stand does not matter.
TEST(AccessibleRoles, FieldsAreNamedByTheLabelTheWindowDeclares) {
  TestFrame frame;
  // swatch picks a MyColorButton instead of a text box; suffix is appended to the label's text,
  // e.g. "label" + " Width" gives "label Width".
  const struct Case {
    const char* what;
    wxPoint label;
    wxPoint field;
    bool swatch;
    const char* suffix;
    const char* name;
  } cases[] = {
      {"left on its row", {5, 5}, {80, 5}, false, "", "label"},
      {"far below it", {5, 5}, {80, 80}, false, "", "label"},
      {"right of it", {120, 5}, {5, 5}, false, "", "label"},
      {"a swatch", {5, 5}, {120, 5}, true, " Text Color", "label Text Color"},
      {"one of two boxes under it", {5, 5}, {80, 5}, false, " Width", "label Width"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh panel per case, destroyed at the end of the iteration, holds only that case's label
    // and field.
    auto* panel = new wxPanel(frame.get(), wxID_ANY, wxPoint(0, 0), wxSize(400, 100));
    auto* label = Label(panel, "label", c.label);
    wxWindow* field = c.swatch ? static_cast<wxWindow*>(new MyColorButton(
                                     panel, wxID_ANY, 0, 0, 0, 0, c.field, wxSize(15, 15)))
                               : new wxTextCtrl(panel, wxID_ANY, "", c.field, wxSize(50, 15));
    LabelFields(panel, {{field, label, c.suffix}});
    EXPECT_EQ(NameOf(field), c.name);
    // Both directions are checked: the field is labelled by the label, and the label is a label
    // for the field.
    EXPECT_TRUE(Relates(field, ATK_RELATION_LABELLED_BY, label));
    EXPECT_TRUE(Relates(label, ATK_RELATION_LABEL_FOR, field));
    panel->Destroy();
  }
}

// Labels made as a group before their boxes, one of them grown by a larger font after,
// keep naming the box declared for each.
TEST(AccessibleRoles, GroupedLabelsNameTheirBoxesWhateverTheirFont) {
  TestFrame frame;
  const char* const texts[] = {"Lux", "Meter Distance", "Light Size"};
  wxStaticText* labels[3];
  wxTextCtrl* boxes[3];
  // All labels are made before any box, at y = 5, 22 and 39, so creation order alone does not pair
  // label i with box i.
  for (int i = 0; i < 3; ++i)
    labels[i] = new wxStaticText(frame.get(), wxID_ANY, texts[i], wxPoint(5, 5 + 17 * i));
  for (int i = 0; i < 3; ++i)
    boxes[i] = new wxTextCtrl(frame.get(), wxID_ANY, "", wxPoint(90, 5 + 17 * i), wxSize(50, 15));
  LabelFields(frame.get(), {{boxes[0], labels[0]}, {boxes[1], labels[1]}, {boxes[2], labels[2]}});
  // The middle label grows to 20 points and its best size, spilling over its neighbours' rows;
  // PumpEvents lets the resize land before the checks.
  labels[1]->SetFont(ProgramFont(20));
  labels[1]->SetSize(labels[1]->GetBestSize());
  PumpEvents();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(NameOf(boxes[i]), texts[i]);
    EXPECT_EQ(Target(boxes[i], ATK_RELATION_LABELLED_BY), Accessible(labels[i]));
  }
}

// GTK pairs a native label with the control made next after it; a window's declaration
// takes that back where the label names nothing there.
TEST(AccessibleRoles, NativeLabelsNameOnlyWhatIsDeclared) {
  TestFrame frame;
  // The heading is made just before the command button, so GTK's own pairing would make it the
  // button's label; the two null checks below show the declaration undid that.
  auto* heading = new wxStaticText(frame.get(), wxID_ANY, "Blue  : 0.0", wxPoint(5, 5));
  auto* command = new MyXIcns(frame.get(), wxID_ANY, wxNullBitmap, "Gen Color from Patch",
                              wxPoint(5, 30), wxSize(130, 15));
  auto* caption = new wxStaticText(frame.get(), wxID_ANY, "ISO:", wxPoint(5, 50));
  auto* box = new wxTextCtrl(frame.get(), wxID_ANY, "", wxPoint(60, 50), wxSize(50, 15));
  LabelFields(frame.get(), {{box, caption}});
  EXPECT_EQ(Target(command, ATK_RELATION_LABELLED_BY), nullptr);
  EXPECT_EQ(Target(heading, ATK_RELATION_LABEL_FOR), nullptr);
  EXPECT_EQ(Target(box, ATK_RELATION_LABELLED_BY), Accessible(caption));
  // The button keeps its own text as its name, not the heading's.
  EXPECT_EQ(NameOf(command), "Gen Color from Patch");
}

// A picker is named after the field it fills.
TEST(AccessibleRoles, PickersAreNamedAfterTheirField) {
  TestFrame frame;
  LoadSkinImages("/no/such/folder");
  auto* label = Label(frame.get(), "Icon File", wxPoint(5, 5));
  auto* picker = new ApplyButton(frame.get(), wxID_ANY, Skin(g_skinFileButton),
                                 Skin(g_skinFileButtonMo), wxPoint(100, 5), wxSize(15, 15));
  // Before NamePicker the picker's name is its own "..."; afterwards it is the label's text, a
  // space, then "...".
  EXPECT_EQ(NameOf(picker), "...");
  NamePicker(picker, label);
  EXPECT_EQ(NameOf(picker), "Icon File ...");
}

// A drop-down and a slider are named with the text boxes they are made of; naming twice
// relates them once.
TEST(AccessibleRoles, ComposedFieldsNameTheirTextBoxes) {
  TestFrame frame;
  auto* label = Label(frame.get(), "Shape", wxPoint(5, 5));
  const wxString items[] = {"Square", "Circular"};
  auto* popup = new MyPopup(frame.get(), wxID_ANY, wxNullBitmap, 0, 8, 2, items,
                            wxPoint(80, 5), wxSize(200, 15));
  LabelFields(frame.get(), {{popup, label}});
  // Declaring the same pair twice must not add duplicate targets; the count of 2 below checks
  // that.
  LabelFields(frame.get(), {{popup, label}});
  EXPECT_EQ(NameOf(popup), "Shape");
  // The popup's inner text box m_text gets the label's name and relation as well as the popup.
  EXPECT_EQ(NameOf(popup->m_text), "Shape");
  EXPECT_EQ(Target(popup->m_text, ATK_RELATION_LABELLED_BY), Accessible(label));
  AtkRelationSet* relations = atk_object_ref_relation_set(Accessible(label));
  AtkRelation* labelFor = atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABEL_FOR);
  ASSERT_TRUE(labelFor);
  EXPECT_EQ(atk_relation_get_target(labelFor)->len, 2u);  // the drop-down and its text box
  g_object_unref(relations);

  // NameField names the field directly without a label, replacing the label-derived name on both
  // the popup and its text box.
  NameField(popup, "LightType");
  EXPECT_EQ(NameOf(popup), "LightType");
  EXPECT_EQ(NameOf(popup->m_text), "LightType");
}

}  // namespace
