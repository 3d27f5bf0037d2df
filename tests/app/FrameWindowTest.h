#pragma once
// A main-window test: the program-wide state as start-up has it before, the window and
// the colours it set undone after, and every modal dialog answered by script.
#include <gtest/gtest.h>

#include "support/GuiTest.h"
#include "app/FrameFixture.h"
#include "app/MyFrame.h"

namespace frametest {

class FrameWindowTest : public testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    guitest::PumpEvents();
    SetDefaultInterfaceColours();
  }
  MyFrame* m_frame = nullptr;
  guitest::ScriptedDialogs m_dialogs;
};

}  // namespace frametest
