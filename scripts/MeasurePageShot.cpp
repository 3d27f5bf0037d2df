// Shows the Measurement page on its own for a person to look at, filled as the kind
// says: "empty" (a fixture without channels), "four" (four channels of every sort, with
// spectra) or "scrolled" (the four, scrolled down by 40 rows). Prints "ready" once the
// page has been painted; scripts/measure-page-screenshot.sh then takes the picture.
#include <wx/wx.h>

#include <cmath>
#include <cstdio>

#include "settings/Settings.h"
#include "channels/MyMeasureCanvas.h"
#include "model/CurrentSet.h"
#include "widgets/SkinImages.h"

namespace {

struct Channel {
  const char* name;
  int type;
  double colorValue, hue, saturation;
  int dmx;
};

void FillFixture(sIBLLamp& light) {
  const Channel channels[] = {{"warm white", 0, 3200, 5600, 0, 1},
                              {"amber", 1, 0.1, 0.1, 1, 2},
                              {"master", 4, 0.8, 0, 0, 3},
                              {"fan", 5, 0, 0, 0, 4}};
  for (const Channel& c : channels) {
    auto channel = std::make_unique<ChannellArray>();
    channel->name = c.name;
    channel->type = c.type;
    channel->colorValue = c.colorValue;
    channel->hue = c.hue;
    channel->saturation = c.saturation;
    channel->saturationValue = c.saturation;
    channel->dmxChannel = c.dmx;
    channel->intensity = 1;
    channel->radiance = 12.5;
    channel->dmxCorrection = 20;
    channel->lux = 850;
    for (int nm = 380; nm <= 740; nm += 10) {
      channel->spectrumWavelengths.push_back(nm);
      channel->spectrumValues.push_back(std::exp(-std::pow((nm - 450.0 - 60 * c.type) / 40, 2)));
    }
    light.AppendChannel(std::move(channel));
  }
  light.type = 3;
  light.measureDistance = 2;
  light.burnTime = 30;
}

class ShotApp : public wxApp {
 public:
  bool OnInit() override {
    if (argc < 3) {
      fprintf(stderr, "usage: MeasurePageShot <source folder> empty|four|scrolled\n");
      return false;
    }
    const wxString kind = argv[2];
    if (kind != "empty" && kind != "four" && kind != "scrolled") {
      fprintf(stderr, "unknown kind %s\n", static_cast<const char*>(kind.utf8_str()));
      return false;
    }
    wxLog::SetLogLevel(wxLOG_Info);  // no debug chatter on the terminal
    wxInitAllImageHandlers();         // the skins are PNG files
    SetDefaultInterfaceColours();
    LoadSkinImages(argv[1]);
    g_currentSet.AddLight();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Measurement page", wxPoint(0, 0),
                              wxSize(540, 720));
    frame->SetBackgroundColour(g_colourWindowBg);
    // On a panel, so the frame does not stretch the page over its client area.
    auto* panel = new wxPanel(frame, wxID_ANY);
    auto* page = new MyMeasureCanvas(panel, wxID_ANY, wxPoint(0, 0), wxSize(520, 700),
                                     wxBORDER_NONE);
    page->SetForegroundColour(g_colourWindowFg);
    page->SetBackgroundColour(g_colourWindowBg);
    if (kind != "empty") {
      FillFixture(CurrentLight());
      for (size_t i = 0; i < CurrentLight().channels.size(); ++i) page->AddChannelRow();
      page->LayoutRows();
    }
    page->RefreshHeader(CurrentLight());
    frame->Show();
    m_wantScrolled = m_scroll = kind == "scrolled";
    page->Bind(wxEVT_PAINT, &ShotApp::OnPagePaint, this);
    m_page = page;
    return true;
  }

  int OnExit() override {
    FreeSkinImages();
    return wxApp::OnExit();
  }

 private:
  // Ready after the first paint of the page in its final position: the first paint
  // sets the page's scrollable height, so a scroll can only follow it.
  void OnPagePaint(wxPaintEvent& event) {
    event.Skip();
    if (m_ready) return;
    if (m_scroll) {
      m_scroll = false;
      m_page->CallAfter([this] {
        m_page->Scroll(0, 40);
        m_page->Refresh();
        m_scrolled = true;
      });
      return;
    }
    if (m_wantScrolled && !m_scrolled) return;
    m_ready = true;
    CallAfter([] {
      printf("ready\n");
      fflush(stdout);
    });
  }

  MyMeasureCanvas* m_page = nullptr;
  bool m_wantScrolled = false;
  bool m_scroll = false;
  bool m_scrolled = false;
  bool m_ready = false;
};

}  // namespace

wxIMPLEMENT_APP(ShotApp);
