#pragma once
#include <wx/string.h>
#include <wx/window.h>

/// What assistive technology is told a control drawn by the program is. GTK makes every
/// plain window an unnamed panel; these give the window's GTK widget the role and name of
/// the native control it stands for.
enum class AccessibleRole { Label, PushButton, CheckBox, ComboBox };

/// Sets the role and the name the window is read out by.
void SetAccessibleRole(wxWindow* window, AccessibleRole role, const wxString& name);
/// Sets the name only; the role stays as it is.
void SetAccessibleName(wxWindow* window, const wxString& name);

/// Names a field whose label is painted, not a window, and the text boxes inside it (a
/// drop-down's, a slider's number box).
void NameField(wxWindow* field, const wxString& name);

/// The field is named by the label and each points at the other (labelled by / label
/// for), as a native label does for its field. The text boxes inside the field (a
/// drop-down's, a slider's number box) are named and related the same way.
void SetLabelledBy(wxWindow* field, wxWindow* label);

/// Relates every field among the children of parent (text boxes, drop-downs, sliders,
/// colour swatches) to the label beside it: the nearest label to its left on its row,
/// with nothing between (a swatch takes its row's label past a field), else a label just
/// above it. Called once the children are placed.
void LabelFieldsByLayout(wxWindow* parent);
