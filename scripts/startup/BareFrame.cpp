// The smallest program with a shown wxWidgets frame: what start-up costs before the
// program does anything of its own. The frame's title is the first argument.
#include <wx/wx.h>

class BareApp : public wxApp {
 public:
  bool OnInit() override {
    const wxString title = argc > 1 ? wxString(argv[1]) : wxString("Bare");
    (new wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(800, 600)))->Show();
    return true;
  }
};

wxIMPLEMENT_APP(BareApp);
