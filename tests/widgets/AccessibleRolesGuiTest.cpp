#include "support/GuiTest.h"

#include <gtk/gtk.h>
#include <wx/panel.h>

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

AtkObject* Accessible(wxWindow* window) {
  return gtk_widget_get_accessible(static_cast<GtkWidget*>(window->GetHandle()));
}

std::string NameOf(wxWindow* window) {
  const char* name = atk_object_get_name(Accessible(window));
  return name ? name : "";
}

// The one target of a relation of the window's, or null.
AtkObject* Target(wxWindow* window, AtkRelationType type) {
  AtkRelationSet* relations = atk_object_ref_relation_set(Accessible(window));
  AtkObject* target = nullptr;
  if (AtkRelation* relation = atk_relation_set_get_relation_by_type(relations, type)) {
    GPtrArray* targets = atk_relation_get_target(relation);
    if (targets->len == 1) target = ATK_OBJECT(g_ptr_array_index(targets, 0));
  }
  g_object_unref(relations);
  return target;
}

bool Relates(wxWindow* from, AtkRelationType type, wxWindow* to) {
  AtkRelationSet* relations = atk_object_ref_relation_set(Accessible(from));
  const bool found = atk_relation_set_contains_target(relations, type, Accessible(to));
  g_object_unref(relations);
  return found;
}

ProgramLabel* Label(wxWindow* parent, const char* text, wxPoint at) {
  return new ProgramLabel(parent, text, at, ProgramFont(8), *wxWHITE, *wxBLACK);
}

TEST(AccessibleRoles, ControlsTheProgramDrawsCarryRoleAndText) {
  TestFrame frame;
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
    SCOPED_TRACE(c.name);
    EXPECT_EQ(atk_object_get_role(Accessible(c.window)), c.role);
    EXPECT_EQ(NameOf(c.window), c.name);
  }

  label->SetLabel("DMX Base");
  EXPECT_EQ(NameOf(label), "DMX Base");
}

// Each field is placed against labels as the program's windows place them; the name it
// gets is the label's, or none.
TEST(AccessibleRoles, FieldsAreNamedByTheLabelBesideThem) {
  TestFrame frame;
  const struct Case {
    const char* what;
    wxPoint label;
    wxPoint field;
    bool controlBetween;
    bool swatch;
    const char* name;
  } cases[] = {
      {"left on its row", {5, 5}, {80, 5}, false, false, "label"},
      {"touching it", {5, 5}, {30, 5}, false, false, "label"},
      {"just above", {20, 5}, {50, 25}, false, false, "label"},
      {"far above", {20, 5}, {50, 45}, false, false, ""},
      {"on another row", {5, 5}, {80, 30}, false, false, ""},
      {"right of it", {120, 5}, {5, 5}, false, false, ""},
      {"a control between", {5, 5}, {120, 5}, true, false, ""},
      {"a swatch past a field", {5, 5}, {120, 5}, true, true, "label"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* panel = new wxPanel(frame.get(), wxID_ANY, wxPoint(0, 0), wxSize(400, 100));
    auto* label = Label(panel, "label", c.label);
    if (c.controlBetween) new wxTextCtrl(panel, wxID_ANY, "", wxPoint(60, 5), wxSize(50, 15));
    wxWindow* field = c.swatch ? static_cast<wxWindow*>(new MyColorButton(
                                     panel, wxID_ANY, 0, 0, 0, 0, c.field, wxSize(15, 15)))
                               : new wxTextCtrl(panel, wxID_ANY, "", c.field, wxSize(50, 15));
    LabelFieldsByLayout(panel);
    EXPECT_EQ(NameOf(field), c.name);
    const bool related = *c.name != '\0';
    EXPECT_EQ(Relates(field, ATK_RELATION_LABELLED_BY, label), related);
    EXPECT_EQ(Relates(label, ATK_RELATION_LABEL_FOR, field), related);
    panel->Destroy();
  }
}

// A drop-down and a slider are named with the text boxes they are made of; naming twice
// relates them once.
TEST(AccessibleRoles, ComposedFieldsNameTheirTextBoxes) {
  TestFrame frame;
  auto* label = Label(frame.get(), "Shape", wxPoint(5, 5));
  const wxString items[] = {"Square", "Circular"};
  auto* popup = new MyPopup(frame.get(), wxID_ANY, wxNullBitmap, 0, 8, 2, items,
                            wxPoint(80, 5), wxSize(200, 15));
  LabelFieldsByLayout(frame.get());
  LabelFieldsByLayout(frame.get());
  EXPECT_EQ(NameOf(popup), "Shape");
  EXPECT_EQ(NameOf(popup->m_text), "Shape");
  EXPECT_EQ(Target(popup->m_text, ATK_RELATION_LABELLED_BY), Accessible(label));
  AtkRelationSet* relations = atk_object_ref_relation_set(Accessible(label));
  AtkRelation* labelFor = atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABEL_FOR);
  ASSERT_TRUE(labelFor);
  EXPECT_EQ(atk_relation_get_target(labelFor)->len, 2u);  // the drop-down and its text box
  g_object_unref(relations);

  NameField(popup, "LightType");
  EXPECT_EQ(NameOf(popup), "LightType");
  EXPECT_EQ(NameOf(popup->m_text), "LightType");
}

}  // namespace
