#include <wx/wx.h>

#include "app/Settings.h"
#include "model/CurrentSet.h"

// The start-up sequence grows with the main window; for now the document and
// colours are set up and an empty window is shown.
class MyApp : public wxApp {
 public:
  bool OnInit() override {
    g_currentSet.Clear();
    g_currentSet.AddLight();
    SetDefaultInterfaceColours();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Lumavar", wxPoint(20, 20), wxSize(1280, 800));
    frame->SetBackgroundColour(g_colourWindowBg);
    frame->Show();
    return true;
  }
};

wxIMPLEMENT_APP(MyApp);
