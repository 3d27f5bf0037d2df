#include "widgets/AccessibleRoles.h"

#include <gtk/gtk.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"
#include "widgets/ProgramLabel.h"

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

bool IsLabel(wxWindow* window) {
  return dynamic_cast<ProgramLabel*>(window) || dynamic_cast<wxStaticText*>(window);
}

// Controls that show no text naming themselves.
bool NeedsLabel(wxWindow* window) {
  return dynamic_cast<wxTextCtrl*>(window) || dynamic_cast<MyPopupBase*>(window) ||
         dynamic_cast<MySliderNew*>(window) || dynamic_cast<MyColorButton*>(window);
}

bool SameRow(const wxRect& a, const wxRect& b) {
  const int overlap = std::min(a.GetBottom(), b.GetBottom()) - std::max(a.GetTop(), b.GetTop());
  return overlap * 2 >= std::min(a.height, b.height);
}

// Labels may touch or overlap their field by a pixel or two.
constexpr int kSlack = 2;
// How far above its field a label heading it may end.
constexpr int kMaxGapAbove = 12;

wxWindow* LabelBeside(wxWindow* field, const std::vector<wxWindow*>& labels,
                      const std::vector<wxWindow*>& controls) {
  const wxRect at = field->GetRect();
  wxWindow* left = nullptr;
  int leftGap = INT_MAX;
  for (wxWindow* label : labels) {
    const wxRect r = label->GetRect();
    if (!SameRow(r, at) || r.GetRight() > at.GetLeft() + kSlack) continue;
    const int gap = at.GetLeft() - r.GetRight();
    if (gap < leftGap) {
      left = label;
      leftGap = gap;
    }
  }
  // A swatch shows the colour of the row's label; another field is named by the label
  // only when nothing stands between them.
  if (left) {
    if (dynamic_cast<MyColorButton*>(field)) return left;
    const wxRect r = left->GetRect();
    for (wxWindow* other : controls) {
      const wxRect o = other->GetRect();
      if (other != field && SameRow(o, at) && o.GetLeft() >= r.GetRight() - kSlack &&
          o.GetRight() <= at.GetLeft() + kSlack)
        return nullptr;
    }
    return left;
  }
  wxWindow* above = nullptr;
  int aboveGap = INT_MAX;
  for (wxWindow* label : labels) {
    const wxRect r = label->GetRect();
    const int gap = at.GetTop() - r.GetBottom();
    if (gap < -kSlack || gap > kMaxGapAbove) continue;
    // A heading starts at most a little left of its field and over it.
    if (r.GetLeft() > at.GetRight() || r.GetRight() < at.GetLeft() - 40) continue;
    if (gap < aboveGap) {
      above = label;
      aboveGap = gap;
    }
  }
  return above;
}

}  // namespace

void SetAccessibleRole(wxWindow* window, AccessibleRole role, const wxString& name) {
  AtkObject* accessible = AccessibleOf(window);
  if (!accessible) return;
  atk_object_set_role(accessible, AtkRoleOf(role));
  atk_object_set_name(accessible, name.utf8_str());
}

void SetAccessibleName(wxWindow* window, const wxString& name) {
  if (AtkObject* accessible = AccessibleOf(window))
    atk_object_set_name(accessible, name.utf8_str());
}

namespace {
// The field and the text boxes it is made of; a text box is one already.
std::vector<AtkObject*> FieldParts(wxWindow* field) {
  std::vector<AtkObject*> parts;
  if (AtkObject* accessible = AccessibleOf(field)) parts.push_back(accessible);
  if (dynamic_cast<wxTextCtrl*>(field)) return parts;
  for (wxWindow* child : field->GetChildren())
    if (dynamic_cast<wxTextCtrl*>(child))
      if (AtkObject* box = AccessibleOf(child)) parts.push_back(box);
  return parts;
}
}  // namespace

void NameField(wxWindow* field, const wxString& name) {
  for (AtkObject* part : FieldParts(field)) atk_object_set_name(part, name.utf8_str());
}

void SetLabelledBy(wxWindow* field, wxWindow* label) {
  AtkObject* labelAccessible = AccessibleOf(label);
  if (!labelAccessible || !field) return;
  const wxString name = label->GetLabel();
  for (AtkObject* part : FieldParts(field)) {
    atk_object_set_name(part, name.utf8_str());
    Relate(part, labelAccessible);
  }
}

void LabelFieldsByLayout(wxWindow* parent) {
  std::vector<wxWindow*> labels;
  std::vector<wxWindow*> controls;
  for (wxWindow* child : parent->GetChildren()) {
    if (child->IsTopLevel()) continue;
    (IsLabel(child) ? labels : controls).push_back(child);
  }
  for (wxWindow* field : controls) {
    if (!NeedsLabel(field)) continue;
    if (wxWindow* label = LabelBeside(field, labels, controls)) SetLabelledBy(field, label);
  }
}
