#pragma once
#include <wx/string.h>
#include <wx/window.h>

#include <initializer_list>

/// What assistive technology is told a control drawn by the program is. GTK makes every
/// plain window an unnamed panel; these give the window's GTK widget the role and name of
/// the native control it stands for. A native button that only shows a picture and does
/// nothing is told as an Image, not a button one cannot press.
enum class AccessibleRole { Label, PushButton, CheckBox, ComboBox, Slider, Image };

/// Sets the role and the name the window is read out by.
void SetAccessibleRole(wxWindow* window, AccessibleRole role, const wxString& name);
/// Sets the name only; the role stays as it is.
void SetAccessibleName(wxWindow* window, const wxString& name);

/// What a window shows beyond its name that is painted, not made of controls (the about
/// box's notices).
void SetAccessibleDescription(wxWindow* window, const wxString& description);

/// A list whose rows the program paints: the part of it that takes the focus is read as a
/// list of that name. GTK gives such a window no rows to read, so the selected row's text
/// is told as the list's description (DescribeSelectedRow), which a screen reader speaks
/// with the name and again when it changes.
void NameList(wxWindow* list, const wxString& name);
/// What the selected row of a list named with NameList shows; empty with none selected.
void DescribeSelectedRow(wxWindow* list, const wxString& row);

/// Names a field whose label is painted, not a window, and the text boxes inside it (a
/// drop-down's, a slider's number box).
void NameField(wxWindow* field, const wxString& name);

/// The field is named by the label and each points at the other (labelled by / label
/// for), as a native label does for its field. The text boxes inside the field (a
/// drop-down's, a slider's number box) are named and related the same way. A suffix
/// follows the label's text in the name, where one label heads two controls.
void SetLabelledBy(wxWindow* field, wxWindow* label, const wxString& suffix = wxString());

/// A field and the label that names it.
struct LabelledField {
  wxWindow* field;
  wxWindow* label;
  const char* suffix = "";
};

/// Names the fields of window as it declares them, next to where it makes them: each by
/// its label (SetLabelledBy). Every other pairing of window's native labels is taken
/// back: GTK pairs a native label with whatever control was made next after it.
void LabelFields(wxWindow* window, std::initializer_list<LabelledField> fields);

/// Names a button that picks a file or folder for a field after the field's label, as
/// "Icon File ...": the button itself shows only the dots.
void NamePicker(wxWindow* button, wxWindow* fieldLabel);
