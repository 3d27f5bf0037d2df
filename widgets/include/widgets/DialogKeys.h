#pragma once
#include <wx/dialog.h>

class SkinBitmapButton;

/// Escape in dialog does what a click on cancel does, or closes the dialog as its close
/// box does when there is no cancel; Return does what a click on ok does (nothing without
/// one). Return stays with the focused control where it has its own meaning: a button
/// presses itself, a multi-line box takes the line, and a box that reports Enter reports
/// it first (only one nobody handles reaches ok).
void TakeDialogKeys(wxDialog& dialog, SkinBitmapButton* ok, SkinBitmapButton* cancel);
