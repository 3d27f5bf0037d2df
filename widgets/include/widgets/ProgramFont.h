#pragma once
#include <wx/font.h>

class wxStaticText;

/// The program's text font: Swiss (sans-serif), normal style and weight, 8 points
/// unless a window names another size.
wxFont ProgramFont(int points = 8);

/// Sizes a label to its text in its current font. GTK keeps the size a label got from
/// the font it was created with, which cuts larger text short.
void FitLabelToText(wxStaticText* label);
