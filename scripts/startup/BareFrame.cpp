// The smallest program with a shown wxWidgets frame: what start-up costs before the
// program does anything of its own. The frame has the main window's place and size, as
// mapping a larger window costs more. The frame's title is the first argument.
#include <wx/wx.h>

class BareApp : public wxApp {
 public:
  bool OnInit() override {
    const wxString title = argc > 1 ? wxString(argv[1]) : wxString("Bare");
    (new wxFrame(nullptr, wxID_ANY, title, wxPoint(20, 20), wxSize(1280, 800)))->Show();
    return true;
  }
};

wxIMPLEMENT_APP(BareApp);
