#pragma once
#include <wx/wx.h>
#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <memory>

class DialogPlacement;

/// The about box: a stay-on-top dialog without a title bar showing the program's
/// picture and the notices of the libraries it uses. Any left click closes it with
/// the cancel result. The caller runs it modally (through RunModal).
/// It has no border either: a window manager would frame one that has, and GTK takes
/// the frame out of the size asked for, cutting the picture.
class MyAboutDialog : public wxDialog {
 public:
  MyAboutDialog(wxWindow* parent, wxWindowID id = -1,
                const wxString& title = "About Lumavar Edit",
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(350, 450),
                long style = wxSTAY_ON_TOP | wxBORDER_NONE,
                const wxString& name = "About");
  ~MyAboutDialog() override;

  /// Clears to g_colourWindowBg and draws picture and notices, centred vertically
  /// on the DC's height.
  void Draw(wxDC& dc);

  /// The picture, 350 x 450: img/about.png beside the executable, or a plain light
  /// panel of that size when the file is missing or unreadable.
  static wxBitmap LoadPicture();

  /// Where the notices start, measured from the picture's top edge, and their texts.
  struct Notice {
    int offset;
    const char* text;
  };
  static const Notice kNotices[4];

 private:
  void OnLeftDown(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);

  wxBitmap m_picture;
  std::unique_ptr<DialogPlacement> m_placement;  // centred on its parent when shown

  wxDECLARE_EVENT_TABLE();
};
