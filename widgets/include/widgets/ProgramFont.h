#pragma once
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxStaticText;
class wxTextCtrl;
class wxWindow;

/// The program's text font: Swiss (sans-serif), normal style and weight, 8 points
/// unless a window names another size.
wxFont ProgramFont(int points = 8);

/// Sizes a label to its text in its current font. GTK keeps the size a label got from
/// the font it was created with, which cuts larger text short.
void FitLabelToText(wxStaticText* label);

/// A borderless one-line text field (Enter sends an event) with its font and colours given
/// before it is made, so GTK styles it once instead of after every setting.
wxTextCtrl* NewStyledTextField(wxWindow* parent, wxWindowID id, const wxString& value,
                               wxPoint pos, wxSize size, const wxFont& font,
                               const wxColour& foreground, const wxColour& background);
