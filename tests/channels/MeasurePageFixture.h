#pragma once
// What the Measurement page tests share: skins, colours, a current set with one fixture
// and a shown page on a frame.
#include "support/GuiTest.h"

#include <cstdlib>
#include <memory>

#include "settings/Settings.h"
#include "channels/MyMeasureCanvas.h"
#include "model/CurrentSet.h"
#include "widgets/SkinImages.h"

/// The fields a test channel is built from.
struct ChannelSetup {
  const char* name;
  int type;
  double colorValue, hue, saturation;
  int dmx;
};

class MeasurePageTest : public ::testing::Test {
 protected:
  /// Appends a channel made from setup to the fixture and returns it for more fields.
  static ChannellArray& AddTestChannel(const ChannelSetup& setup) {
    auto channel = std::make_unique<ChannellArray>();
    channel->name = setup.name;
    channel->type = setup.type;
    channel->colorValue = setup.colorValue;
    channel->hue = setup.hue;
    channel->saturation = setup.saturation;
    channel->dmxChannel = setup.dmx;
    Light().channels.push_back(std::move(channel));
    return *Light().channels.back();
  }

  static void SetUpTestSuite() {
    SetDefaultInterfaceColours();
    if (const char* root = std::getenv("LUMAVAR_SOURCE_DIR")) LoadSkinImages(root);
  }
  static void TearDownTestSuite() { FreeSkinImages(); }

  void SetUp() override {
    g_currentSet.Clear();
    g_currentSet.lights.push_back(std::make_unique<sIBLLamp>());
    // On a panel, so the frame does not stretch the page over its client area.
    m_owner = new wxPanel(m_frame.get(), wxID_ANY);
    m_page = new MyMeasureCanvas(m_owner, wxID_ANY, wxPoint(0, 0), wxSize(520, 700),
                                 wxBORDER_NONE);
    m_page->SetForegroundColour(g_colourWindowFg);
    m_page->SetBackgroundColour(g_colourWindowBg);
    // The panel takes the frame's client size only when the X server answers; a scroll
    // made before that would be clamped again later.
    guitest::WaitUntil([this] {
      return m_page->IsShownOnScreen() && m_owner->GetSize() == m_frame->GetClientSize();
    });
  }

  void TearDown() override {
    m_page->Destroy();
    guitest::PumpEvents();
    g_currentSet.Clear();
  }

  static sIBLLamp& Light() { return *g_currentSet.lights[0]; }

  guitest::TestFrame m_frame{wxSize(540, 720)};
  wxPanel* m_owner = nullptr;
  MyMeasureCanvas* m_page = nullptr;
};
