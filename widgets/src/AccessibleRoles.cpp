#include "widgets/AccessibleRoles.h"

#include <gtk/gtk.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>
#include <vector>

namespace {

AtkObject* AccessibleOf(wxWindow* window) {
  if (!window) return nullptr;
  auto* widget = static_cast<GtkWidget*>(window->GetHandle());
  return widget ? gtk_widget_get_accessible(widget) : nullptr;
}

AtkRole AtkRoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Label: return ATK_ROLE_LABEL;
    case AccessibleRole::PushButton: return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::CheckBox: return ATK_ROLE_CHECK_BOX;
    case AccessibleRole::ComboBox: return ATK_ROLE_COMBO_BOX;
    case AccessibleRole::Slider: return ATK_ROLE_SLIDER;
    case AccessibleRole::Image: return ATK_ROLE_IMAGE;
  }
  return ATK_ROLE_UNKNOWN;
}

void Relate(AtkObject* field, AtkObject* label) {
  // Added once: building a window twice over the same controls must not list a label twice.
  AtkRelationSet* relations = atk_object_ref_relation_set(field);
  const bool known = relations && atk_relation_set_contains_target(
                                      relations, ATK_RELATION_LABELLED_BY, label);
  if (relations) g_object_unref(relations);
  if (known) return;
  atk_object_add_relationship(field, ATK_RELATION_LABELLED_BY, label);
  atk_object_add_relationship(label, ATK_RELATION_LABEL_FOR, field);
}

}  // namespace

void SetAccessibleRole(wxWindow* window, AccessibleRole role, const wxString& name) {
  AtkObject* accessible = AccessibleOf(window);
  if (!accessible) return;
  if (atk_object_get_role(accessible) != AtkRoleOf(role))
    atk_object_set_role(accessible, AtkRoleOf(role));
  SetAccessibleName(window, name);
}

void SetAccessibleName(wxWindow* window, const wxString& name) {
  AtkObject* accessible = AccessibleOf(window);
  if (!accessible) return;
  // Telling the same name again would make a screen reader repeat it.
  const char* now = atk_object_get_name(accessible);
  const wxScopedCharBuffer text = name.utf8_str();
  if (now && std::strcmp(now, text.data()) == 0) return;
  atk_object_set_name(accessible, text.data());
}

void SetAccessibleDescription(wxWindow* window, const wxString& description) {
  if (AtkObject* accessible = AccessibleOf(window))
    atk_object_set_description(accessible, description.utf8_str());
}

namespace {
// A scrolled window takes the focus in the window inside its frame.
AtkObject* FocusPartOf(wxWindow* window) {
  GtkWidget* widget = window ? window->GetConnectWidget() : nullptr;
  return widget ? gtk_widget_get_accessible(widget) : nullptr;
}
}  // namespace

void NameList(wxWindow* list, const wxString& name) {
  if (AtkObject* accessible = FocusPartOf(list)) {
    atk_object_set_role(accessible, ATK_ROLE_LIST);
    atk_object_set_name(accessible, name.utf8_str());
  }
}

void DescribeSelectedRow(wxWindow* list, const wxString& row) {
  AtkObject* accessible = FocusPartOf(list);
  if (!accessible) return;
  // Telling the same text again would make a screen reader repeat it.
  const char* now = atk_object_get_description(accessible);
  const wxScopedCharBuffer text = row.utf8_str();
  if (now && std::strcmp(now, text.data()) == 0) return;
  atk_object_set_description(accessible, text.data());
}

namespace {
// The field and the text boxes it is made of; a text box is one already.
std::vector<AtkObject*> FieldParts(wxWindow* field) {
  std::vector<AtkObject*> parts;
  if (AtkObject* accessible = AccessibleOf(field)) parts.push_back(accessible);
  if (dynamic_cast<wxTextCtrl*>(field)) {
    // A box of many lines is a text view inside a scrolled window.
    GtkWidget* text = field->GetConnectWidget();
    if (text && text != field->GetHandle()) parts.push_back(gtk_widget_get_accessible(text));
    return parts;
  }
  for (wxWindow* child : field->GetChildren())
    if (dynamic_cast<wxTextCtrl*>(child))
      if (AtkObject* box = AccessibleOf(child)) parts.push_back(box);
  return parts;
}
}  // namespace

void NameField(wxWindow* field, const wxString& name) {
  for (AtkObject* part : FieldParts(field)) atk_object_set_name(part, name.utf8_str());
}

void SetLabelledBy(wxWindow* field, wxWindow* label, const wxString& suffix) {
  AtkObject* labelAccessible = AccessibleOf(label);
  if (!labelAccessible || !field) return;
  const wxString name = label->GetLabel() + suffix;
  for (AtkObject* part : FieldParts(field)) {
    atk_object_set_name(part, name.utf8_str());
    Relate(part, labelAccessible);
  }
}

namespace {
constexpr char kGuessRefused[] = "lumavar-mnemonic-guess-refused";

void RefuseMnemonicGuess(GtkLabel* label) {
  if (gtk_label_get_mnemonic_widget(label)) gtk_label_set_mnemonic_widget(label, nullptr);
}

void OnMnemonicWidget(GObject* label, GParamSpec*, gpointer) {
  RefuseMnemonicGuess(GTK_LABEL(label));
}
}  // namespace

void LabelFields(wxWindow* window, std::initializer_list<LabelledField> fields) {
  // wxWidgets sets each native label's mnemonic widget to the next control that takes
  // focus whenever it orders the focus chain (at idle time, after this); GTK then relates
  // the two, both ways, unless a relation was set. None of the labels has a mnemonic, so
  // the pairing serves nothing else and is refused each time it is made.
  for (wxWindow* child : window->GetChildren()) {
    if (!dynamic_cast<wxStaticText*>(child)) continue;
    auto* widget = static_cast<GtkWidget*>(child->GetHandle());
    if (!widget || !GTK_IS_LABEL(widget) || g_object_get_data(G_OBJECT(widget), kGuessRefused))
      continue;
    g_object_set_data(G_OBJECT(widget), kGuessRefused, GINT_TO_POINTER(1));
    RefuseMnemonicGuess(GTK_LABEL(widget));
    g_signal_connect(widget, "notify::mnemonic-widget", G_CALLBACK(OnMnemonicWidget), nullptr);
  }
  for (const LabelledField& pair : fields)
    SetLabelledBy(pair.field, pair.label, wxString::FromUTF8(pair.suffix));
}

void NamePicker(wxWindow* button, wxWindow* fieldLabel) {
  if (fieldLabel) SetAccessibleName(button, fieldLabel->GetLabel() + " ...");
}
