#pragma once
#include <wx/wx.h>
#include <wx/scrolwin.h>

#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/ProgramLabel.h"

/// The interface colour editor of the configuration dialog: one swatch per interface
/// colour and a theme choice that refills the swatches. It edits its swatches only;
/// the dialog's OK copies them into the interface colours.
class MyColorButCanvas : public wxScrolledWindow {
 public:
  static constexpr int kSwatchCount = 11;
  static constexpr int kFirstSwatchId = 337;  ///< swatch i has id 337 + i
  static constexpr int kThemePopupId = 348;
  static constexpr int kThemeCount = 3;       ///< "Ordevo new", "Ordevo old", "Ordevo bright"

  MyColorButCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   long style);
  ~MyColorButCanvas() override;

  /// The interface colour that swatch index (0..10, ids 337..347) shows and sets.
  static wxColour& SwatchColour(int index);
  /// The colour swatch index takes in theme 0..2 (popup entries 1..3).
  static wxColour ThemeColour(int theme, int index);

  /// Clears to the window background; the children paint themselves.
  void Render(wxDC& dc);
  void Draw(wxDC& dc) { Render(dc); }

  MyPopup* m_themePopup = nullptr;
  MyColorButton* m_swatches[kSwatchCount] = {};
  ProgramLabel* m_labelWindow = nullptr;
  ProgramLabel* m_labelElement1 = nullptr;
  ProgramLabel* m_labelElement2 = nullptr;
  ProgramLabel* m_labelInput = nullptr;
  ProgramLabel* m_labelTitleBar = nullptr;
  ProgramLabel* m_labelSelect = nullptr;
  ProgramLabel* m_labelImageBg = nullptr;
  ProgramLabel* m_labelHeading = nullptr;  ///< "Interface Color:"
  ProgramLabel* m_themeNote = nullptr;     ///< "Applied whole at next start"

 private:
  void OnPaint(wxPaintEvent& event);
  void OnThemeSelect(wxCommandEvent& event);
  void OnMouse(wxMouseEvent& event);
  ProgramLabel* AddLabel(const wxString& text, wxPoint pos);
  void AddSwatch(int index, wxPoint pos);

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(MyColorButCanvas);
  wxDECLARE_EVENT_TABLE();
  MyColorButCanvas() = default;
};
