#pragma once
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

class wxDC;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

/// The program's text font: Swiss (sans-serif), normal style and weight, 8 points
/// unless a window names another size. The windows place their controls in pixels, so the
/// points are those of a 96-dpi screen: a larger text setting (GDK_DPI_SCALE) would make
/// the text outgrow the boxes laid out for it.
wxFont ProgramFont(double points = 8);

/// The one rule for text that does not fit its box: font, or a smaller size of it (half a
/// point at a time, down to 4 points), the largest at which every one of texts is at most
/// room wide (and, when room.y > 0, high) as extent measures it. Texts of one kind, such as
/// a column of labels, are fitted together so that they keep one size.
wxFont FitFontToRoom(const wxFont& font, const std::vector<wxString>& texts, wxSize room,
                     const std::function<wxSize(const wxString&, const wxFont&)>& extent);
/// The same, measured as dc draws text.
wxFont FitFontToRoom(const wxDC& dc, const wxFont& font, const std::vector<wxString>& texts,
                     wxSize room);
/// The same, measured as window draws text.
wxFont FitFontToRoom(const wxWindow& window, const wxFont& font,
                     const std::vector<wxString>& texts, wxSize room);

/// Sizes a label to its text in its current font. GTK keeps the size a label got from
/// the font it was created with, which cuts larger text short, leaves a smaller one lower
/// than its row and paints the label's background past its text, over whatever control
/// follows: the label is made as wide and as high as its text.
void FitLabelToText(wxStaticText* label);

/// A borderless one-line text field (by default Enter sends an event) with its font and
/// colours given before it is made, so GTK styles it once instead of after every setting.
wxTextCtrl* NewStyledTextField(wxWindow* parent, wxWindowID id, const wxString& value,
                               wxPoint pos, wxSize size, const wxFont& font,
                               const wxColour& foreground, const wxColour& background,
                               long style = wxBORDER_NONE | wxTE_PROCESS_ENTER);
