#pragma once
// What the whitepoint dialog tests share: skins, colours, a working fixture built from
// tables, a shown dialog and clicks through the X server.
#include "support/GuiTest.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>

#include <wx/uiaction.h>

#include "settings/Settings.h"
#include "model/CurrentSet.h"
#include "whitepoint/ArtnetOutput.h"
#include "whitepoint/MyWBCanvas.h"
#include "whitepoint/MyWChanCanvas.h"
#include "whitepoint/Mywpdlg.h"
#include "widgets/SkinImages.h"

class WhitepointTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetDefaultInterfaceColours();
    if (const char* root = std::getenv("LUMAVAR_SOURCE_DIR")) LoadSkinImages(root);
  }
  static void TearDownTestSuite() { FreeSkinImages(); }

  void SetUp() override {
    g_workingLight.ClearLists();
    g_workingLight.dmxBase = 0;
    g_artnetActive = 0;
  }
  void TearDown() override {
    if (m_dialog) m_dialog->Destroy();
    guitest::PumpEvents();
    g_workingLight.ClearLists();
  }

  static void AddChannel(sIBLLamp& light, const char* name, int dmx) {
    auto channel = std::make_unique<ChannellArray>();
    channel->name = name;
    channel->dmxChannel = dmx;
    light.channels.push_back(std::move(channel));
  }
  static WPArray& AddWhitepoint(sIBLLamp& light, const char* name, double kelvin,
                                std::initializer_list<double> levels, const char* camera = "",
                                const char* lut = "") {
    auto wp = std::make_unique<WPArray>();
    wp->name = name;
    wp->kelvin = kelvin;
    wp->camera = camera;
    wp->lut = lut;
    int index = 0;
    for (double level : levels) {
      wp->channelIndices.push_back(index++);
      wp->levels.push_back(level);
    }
    light.whitepoints.push_back(std::move(wp));
    return *light.whitepoints.back();
  }

  /// A shown dialog on the working fixture as it is now.
  Mywpdlg& OpenDialog() {
    m_dialog = new Mywpdlg(m_frame.get(), wxID_ANY, "Calibrate Whitepoint");
    m_dialog->Show();
    EXPECT_TRUE(guitest::WaitUntil([this] { return m_dialog->IsShownOnScreen(); }));
    guitest::PumpEvents();
    return *m_dialog;
  }

  /// A left click through the X server at a point of window's client area; waits until
  /// done() holds (the click's effect) and says whether it did.
  static bool RealClick(wxWindow* window, wxPoint client, const std::function<bool()>& done) {
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(client));
    guitest::WaitUntil([&] {
      return window->ScreenToClient(wxGetMousePosition()) == client;
    }, 1000);
    guitest::PumpEvents();
    sim.MouseClick();
    return guitest::WaitUntil(done);
  }

  /// The selection event a left press on the whitepoint list makes, without the X server.
  static void PressList(wxWindow* list, wxPoint client) {
    guitest::SendMouse(list, wxEVT_LEFT_DOWN, client);
    guitest::SendMouse(list, wxEVT_LEFT_UP, client);
  }

  /// A panel filling the frame, so a list on it keeps its own size.
  wxWindow* Owner() {
    if (m_owner == nullptr) {
      m_owner = new wxPanel(m_frame.get(), wxID_ANY);
      // A frame sizes its only child on its next size event, which may have come already.
      m_frame->SendSizeEvent();
      guitest::WaitUntil([this] {
        return m_owner->IsShownOnScreen() && m_owner->GetSize() == m_frame->GetClientSize();
      });
    }
    return m_owner;
  }

  guitest::TestFrame m_frame{wxSize(400, 300)};
  wxPanel* m_owner = nullptr;
  guitest::ScriptedDialogs m_dialogs;
  Mywpdlg* m_dialog = nullptr;
};
