#pragma once
// What the Measurement page tests share: skins, colours, a current set with one fixture
// and a shown page on a frame.
#include "support/GuiTest.h"

#include <cstdlib>
#include <memory>

#include "app/Settings.h"
#include "channels/MyMeasureCanvas.h"
#include "model/CurrentSet.h"
#include "widgets/SkinImages.h"

class MeasurePageTest : public ::testing::Test {
 protected:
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
    guitest::PumpEvents();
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
