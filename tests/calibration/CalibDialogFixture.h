#pragma once
// A "Calibrate Channel" dialog as the launcher makes it, shown without a modal run, over
// a test frame, with the program's skins, colours and image loader.
#include <cstdlib>

#include "settings/Settings.h"
#include "calibration/MyCalibDialog.h"
#include "calibration/MyCalibview.h"
#include "calibration/MyChecker.h"
#include "imageloader/FreeImageIO.h"
#include "support/GuiTest.h"
#include "widgets/SkinImages.h"

class CalibDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetDefaultInterfaceColours();
    InitFreeImageIO();
    if (const char* root = std::getenv("LUMAVAR_SOURCE_DIR")) LoadSkinImages(root);
  }
  static void TearDownTestSuite() { FreeSkinImages(); }

  void SetUp() override {
    m_dialog = new MyCalibDialog(m_frame.get(), wxID_ANY, "Calibrate Channel", wxDefaultPosition,
                                 wxSize(1200, 880), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX,
                                 "Calin");
    m_dialog->SetBackgroundColour(g_colourWindowBg);
    m_dialog->SetForegroundColour(g_colourWindowFg);
  }
  void TearDown() override {
    m_dialog->Destroy();
    guitest::PumpEvents();
  }

  /// Shows the dialog and waits until the X server has mapped it.
  void ShowDialog() {
    m_dialog->Show();
    guitest::WaitUntil([this] { return m_dialog->IsShownOnScreen(); });
    guitest::PumpEvents();
  }

  /// What Render paints into a bitmap of the client size.
  wxImage Rendered() {
    const wxSize size = m_dialog->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
      wxMemoryDC dc(bitmap);
      m_dialog->Render(dc);
    }
    return bitmap.ConvertToImage();
  }

  guitest::TestFrame m_frame{wxSize(300, 200)};
  MyCalibDialog* m_dialog = nullptr;
};
