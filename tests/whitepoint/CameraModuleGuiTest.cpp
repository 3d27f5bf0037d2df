// Loading the camera module: only when the whitepoint dialog looks for cameras, and a
// dialog without it is one without a camera.
#include "support/GuiTest.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/CurrentSet.h"
#include "executable_folder/ExecutableFolder.h"
#include "support/TempDir.h"
#include "whitepoint/CameraCapture.h"
#include "whitepoint/Mywpdlg.h"
#include "whitepoint/OpenCvCapture.h"
#include "widgets/MyCheckbox.h"
#include "widgets/MyPopup.h"

namespace {

using guitest::PumpEvents;

bool Loaded(const std::string& library) {
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

std::string ModuleBesideUs() {
  return std::string(GetExecutableFolder().utf8_str()) + "/" + g_cameraModuleFileName;
}

// One process: the module cannot be loaded, then is missing, then found where it
// belongs. The first failure is said once on standard error, naming the module; the
// camera list says "none" each time.
TEST(CameraModule, MissingMeansNoCameraThenLoadedOnTheFirstProbe) {
  g_workingLight.ClearLists();
  EXPECT_FALSE(Loaded(ModuleBesideUs()));
  EXPECT_FALSE(Loaded("libopencv_videoio.so.406"));
  {
    TempDir junk;
    junk.Write(g_cameraModuleFileName, "no library");
    ScopedExecutableFolder folder(wxString::FromUTF8(junk.str()));
    testing::internal::CaptureStderr();
    EXPECT_EQ(NewCameraCapture(), nullptr);
    EXPECT_EQ(NewCameraCapture(), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string line = "The camera module " + junk.File(g_cameraModuleFileName) +
                             " could not be loaded (";
    EXPECT_EQ(said.find(line), 0u) << said;
    EXPECT_NE(said.find("): no camera can be used.\n"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  {
    testing::internal::CaptureStderr();
    TempDir empty;
    ScopedExecutableFolder folder(wxString::FromUTF8(empty.str()));
    EXPECT_EQ(NewCameraCapture(), nullptr);
    auto* dialog = new Mywpdlg(nullptr, wxID_ANY, "Calibrate Whitepoint");
    dialog->Show();
    PumpEvents();
    EXPECT_EQ(dialog->m_cameraCount, 0);
    ASSERT_EQ(dialog->m_cameraPopup->m_list->m_items.GetCount(), 1u);
    EXPECT_EQ(dialog->m_cameraPopup->m_list->m_items[0], "none");
    EXPECT_FALSE(dialog->GrabFrame(1));
    wxCommandEvent liveView(wxEVT_BUTTON, Mywpdlg::kLiveViewId);
    dialog->GetEventHandler()->ProcessEvent(liveView);
    EXPECT_EQ(dialog->m_liveViewCheck->m_state, 0);
    dialog->Destroy();
    PumpEvents();
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("camera module"), std::string::npos);
  }
  EXPECT_FALSE(Loaded(ModuleBesideUs()));

  auto* dialog = new Mywpdlg(nullptr, wxID_ANY, "Calibrate Whitepoint");
  EXPECT_TRUE(Loaded(ModuleBesideUs()));
  EXPECT_NE(dynamic_cast<OpenCvCapture*>(NewCameraCapture().get()), nullptr);
  dialog->Destroy();
  PumpEvents();
}

// A module cut short (a copy broken off, a full disk) is refused before it is loaded, as a
// missing one is: the loader would map pieces past its end and die of SIGBUS. Run in a
// fresh process, where nothing has looked for the module yet.
TEST(CameraModuleDeathTest, ACutShortModuleMeansNoCamera) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto refused = [] {
    TempDir dir;
    std::string bytes = TempDir::Read(ModuleBesideUs());
    bytes.resize(bytes.size() / 2);
    const std::string module = dir.Write(g_cameraModuleFileName, bytes);
    ScopedExecutableFolder folder(wxString::FromUTF8(dir.str()));
    const std::string said = dir.File("stderr.txt");
    std::fflush(stderr);
    if (!std::freopen(said.c_str(), "w", stderr)) return false;
    g_workingLight.ClearLists();
    auto* dialog = new Mywpdlg(nullptr, wxID_ANY, "Calibrate Whitepoint");
    dialog->Show();
    PumpEvents();
    const bool none = dialog->m_cameraCount == 0 &&
                      dialog->m_cameraPopup->m_list->m_items.GetCount() == 1 &&
                      dialog->m_cameraPopup->m_list->m_items[0] == "none";
    dialog->Destroy();
    PumpEvents();
    std::fflush(stderr);
    const std::string text = TempDir::Read(said);
    return none && !Loaded(module) &&
           text.rfind("The camera module " + module + " could not be loaded (cut short", 0) == 0 &&
           text.find("): no camera can be used.\n") != std::string::npos;
  };
  EXPECT_EXIT(std::_Exit(refused() ? 0 : 1), testing::ExitedWithCode(0), "");
}

}  // namespace
