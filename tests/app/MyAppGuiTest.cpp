#include "support/GuiTest.h"

#include <csignal>
#include <dlfcn.h>
#include <link.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameFixture.h"
#include "app/MyApp.h"
#include "app/MyConfigDialog.h"
#include "app/MyFrame.h"
#include "app/MyTxtCanvas.h"
#include "editor/BWGLCanvas.h"
#include "support/HostileImages.h"
#include "imageloader/FreeImageIO.h"
#include "widgets/ApplyButton.h"
#include "whitepoint/DmxDevice.h"
#include "widgets/SkinImages.h"

namespace {

using namespace frametest;
using guitest::PumpEvents;
using guitest::ScriptedDialogs;

std::string FakeDriver(const std::string& variant) {
  const char* root = std::getenv("LUMAVAR_FAKE_FTD2XX_DIR");
  EXPECT_NE(root, nullptr) << "run through ctest: LUMAVAR_FAKE_FTD2XX_DIR is not set";
  return std::string(root ? root : "/nonexistent") + "/" + variant + "/libftd2xx.so";
}

// What the fake driver that start-up loaded was asked, one call a line.
std::vector<std::string> DriverCalls() {
  auto calls = reinterpret_cast<const char* (*)()>(dlsym(g_dmxDevice.m_module, "FakeFtd2xx_Calls"));
  if (calls == nullptr) return {"(not the fake driver)"};
  std::vector<std::string> lines;
  std::string all = calls();
  for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(all.substr(start, end - start));
  return lines;
}

const std::vector<std::string> kOpenAndSetup = {
    "FT_Open(0)",         "FT_ResetDevice(dev)",
    "FT_SetDivisor(dev, 12)", "FT_SetDataCharacteristics(dev, 8, 2, 0)",
    "FT_SetFlowControl(dev, 0, 0, 0)", "FT_ClrRts(dev)",
    "FT_Purge(dev, 2)",   "FT_Purge(dev, 1)",
    "FT_SetBreakOn(dev)", "FT_SetBreakOff(dev)"};

class StartUpTest : public testing::Test {
 protected:
  void SetUp() override {
    // Leftovers start-up must clear.
    g_currentSet.Clear();
    g_currentSet.AddLight();
    g_currentSet.AddLight();
    g_currentSet.name = "old";
    g_currentSet.lights[0]->channels.push_back(std::make_unique<ChannellArray>());
    g_colourWindowBg = wxColour(1, 1, 1);
    g_dmxDevice = DmxDevice();
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    PumpEvents();
    if (g_dmxDevice.m_module) dlclose(g_dmxDevice.m_module);
    g_dmxDevice = DmxDevice();
    SetDefaultInterfaceColours();
  }

  void AddDriver(const std::string& variant) {
    std::filesystem::copy_file(FakeDriver(variant), m_exe.dir().File("libftd2xx.so"));
  }

  ScriptedDialogs m_dialogs;
  ExeFolder m_exe{true};
  MyFrame* m_frame = nullptr;
};

TEST_F(StartUpTest, ShowsTheFrameWithTheSettingsAndADefaultDocument) {
  AddDriver("full");
  const std::string localeBefore = std::setlocale(LC_ALL, nullptr);
  std::signal(SIGXFSZ, SIG_DFL);

  m_frame = MyApp::StartUp();
  PumpEvents();
  // A write past the file-size limit fails as on a full disk, not with the signal.
  EXPECT_EQ(std::signal(SIGXFSZ, SIG_IGN), SIG_IGN);

  ASSERT_NE(m_frame, nullptr);
  EXPECT_TRUE(m_dialogs.messages.empty());
  EXPECT_TRUE(m_dialogs.modalDialogs.empty());
  EXPECT_EQ(g_dmxDevice.m_module, nullptr) << "the driver waits for the first use of DMX";
  StartAwaitedFtdiDriver(g_dmxDevice);
  EXPECT_EQ(DriverCalls(), kOpenAndSetup);

  EXPECT_TRUE(m_frame->IsShown());
  EXPECT_EQ(m_frame->GetTitle(), "Lumavar");
  EXPECT_EQ(m_frame->GetPosition(), wxPoint(20, 20));
  EXPECT_EQ(m_frame->GetSize(), wxSize(1280, 800));
  EXPECT_EQ(m_frame->GetBackgroundColour(), kFileWindowBg);
  EXPECT_EQ(m_frame->GetForegroundColour(), kFileWindowFg);
  EXPECT_TRUE(m_frame->GetIcon().IsOk());
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), localeBefore);  // the en-US locale was temporary
  EXPECT_TRUE(wxImage::FindHandler(wxBITMAP_TYPE_PNG));

  // One fixture, as the reset leaves it; the header is empty.
  ASSERT_EQ(g_currentSet.lights.size(), 1u);
  const sIBLLamp& fixture = *g_currentSet.lights[0];
  EXPECT_EQ(fixture.areaWidth, 1.0);
  EXPECT_EQ(fixture.color[0], 1.0);
  EXPECT_EQ(fixture.dmxMultiply, 1.0);
  EXPECT_EQ(fixture.wpSelect, -1);
  EXPECT_TRUE(fixture.channels.empty());
  EXPECT_TRUE(g_currentSet.images.empty());
  EXPECT_TRUE(g_currentSet.name.empty());
  EXPECT_EQ(m_frame->m_pageTitle->GetLabel(), "Beamwrigth");

  // Closing writes nothing.
  const std::string before = TempDir::Read(m_exe.SettingsPath());
  g_colourWindowFg = wxColour(9, 9, 9);
  m_frame->Close(true);
  m_frame = nullptr;
  PumpEvents();
  EXPECT_EQ(TempDir::Read(m_exe.SettingsPath()), before);
  size_t files = 0;
  for (auto& entry : std::filesystem::directory_iterator(m_exe.dir().path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 3u);  // img, bwE.ini, the driver
}

TEST_F(StartUpTest, DriverVariants) {
  struct Case {
    const char* variant;
    std::vector<std::string> calls;
  } cases[] = {
      {"full", kOpenAndSetup},
      {"no-FT_Open", {}},  // Open fails, so no setup
      {"no-FT_SetBreakOff",
       std::vector<std::string>(kOpenAndSetup.begin(), kOpenAndSetup.end() - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    std::filesystem::remove(m_exe.dir().File("libftd2xx.so"));
    AddDriver(c.variant);
    m_frame = MyApp::StartUp();
    StartAwaitedFtdiDriver(g_dmxDevice);
    EXPECT_TRUE(m_dialogs.messages.empty());
    EXPECT_EQ(DriverCalls(), c.calls);
    m_frame->Destroy();
    m_frame = nullptr;
    PumpEvents();
    dlclose(g_dmxDevice.m_module);
    g_dmxDevice = DmxDevice();
  }
}

// The libraries loaded into the process whose file names contain one of the parts.
std::vector<std::string> LoadedLibraries(const std::vector<std::string>& parts) {
  struct Search {
    const std::vector<std::string>* parts;
    std::vector<std::string> found;
  } search{&parts, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        for (const std::string& part : *s->parts)
          if (name.find(part) != std::string::npos) s->found.push_back(name);
        return 0;
      },
      &search);
  return search.found;
}

// The camera's libraries, with the codecs and video stacks they bring, wait for the
// whitepoint dialog: loading them made start-up twice as slow as the window itself.
TEST_F(StartUpTest, StartsWithoutTheCameraLibraries) {
  AddDriver("full");
  m_frame = MyApp::StartUp();
  PumpEvents();
  EXPECT_TRUE(m_frame->IsShown());
  EXPECT_EQ(LoadedLibraries({"opencv_videoio", "opencv_imgcodecs", "libavcodec", "libgdal",
                             "libgstreamer", "lumavarcamera"}),
            std::vector<std::string>{});
}

// Making the 3D view's context changes how the other windows' first paints come out, so
// it is made before any of them paints, while the window maps.
TEST_F(StartUpTest, TheViewsContextIsThereBeforeTheFirstPaint) {
  AddDriver("full");
  m_frame = MyApp::StartUp();
  EXPECT_NE(m_frame->m_glView->m_context, nullptr);
}

// OpenCV's core brings linear algebra, Fortran and threading libraries: only the camera
// module links it, and camera frames reach the program as plain bytes.
TEST_F(StartUpTest, OpenCvsCoreWaitsForTheCameraModule) {
  AddDriver("full");
  m_frame = MyApp::StartUp();
  PumpEvents();
  EXPECT_EQ(LoadedLibraries({"libopencv_core", "liblapack", "libgfortran", "libtbb"}),
            std::vector<std::string>{});
}

// FreeImage brings a dozen codec libraries and nothing before the window shows reads an
// image through it: it waits for the first image, and decoders' messages, asked for at
// start-up, reach the loader then (a cut JPEG is only told by them).
TEST_F(StartUpTest, FreeImageWaitsForTheFirstImage) {
  AddDriver("full");
  m_frame = MyApp::StartUp();
  PumpEvents();
  EXPECT_EQ(LoadedLibraries({"libfreeimage", "libIex", "libraw", "libjxr", "libopenjp2"}),
            std::vector<std::string>{});

  const wxString about = wxString::FromUTF8(SourceDir() + "/img/about.png");
  EXPECT_NE(LoadImageThroughIO(about), nullptr);
  EXPECT_EQ(LoadedLibraries({"libfreeimage"}).size(), 1u);
  // The new document's black icon, made when it is asked for (a save writes it).
  FIBITMAP* const icon = m_frame->m_glView->Icon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(FreeImage_GetWidth(icon), 128u);
  RGBQUAD pixel{};
  ASSERT_TRUE(FreeImage_GetPixelColor(icon, 64, 64, &pixel));
  EXPECT_EQ(pixel.rgbRed + pixel.rgbGreen + pixel.rgbBlue, 0);

  const std::string jpeg =
      hostile::Saved(FIF_JPEG, hostile::Gradient(256, 256).get(), JPEG_QUALITYGOOD);
  m_exe.dir().Write("cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  wxString refusal;
  EXPECT_EQ(LoadImageThroughIO(wxString::FromUTF8(m_exe.dir().File("cut.jpg")), 0, nullptr,
                               &refusal),
            nullptr);
  EXPECT_NE(refusal.find("is damaged or cut short"), wxString::npos) << refusal;
}

// Without FreeImage every image fails to load as an unreadable file does, and it is said
// once. Run in a fresh process, before anything loads FreeImage.
TEST(StartUpWithoutFreeImageTest, EveryImageFailsAndItIsSaidOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto failsAsUnreadable = [] {
    TempDir dir;
    const std::string said = dir.File("stderr.txt");
    std::fflush(stderr);
    if (!std::freopen(said.c_str(), "w", stderr)) return false;
    setenv("LUMAVAR_FREEIMAGE_LIBRARY", "libno-such-image-library.so.3", 1);
    InitFreeImageIO();
    bool pictures = false, typesKnown = false;
    for (const char* name : {"about.png", "BWRIGHTThumb.png"}) {
      bool typeKnown = true;
      pictures |= LoadImageThroughIO(wxString::FromUTF8(SourceDir() + "/img/" + name), 0,
                                     &typeKnown) != nullptr;
      typesKnown |= typeKnown;
    }
    std::fflush(stderr);
    const std::string text = TempDir::Read(said);
    size_t times = 0;
    for (size_t at = 0; (at = text.find("could not be loaded", at)) != std::string::npos; ++at)
      ++times;
    return !pictures && !typesKnown && times == 1;
  };
  EXPECT_EXIT(std::_Exit(failsAsUnreadable() ? 0 : 1), testing::ExitedWithCode(0), "");
}

// The driver brings libftdi1, libusb and libudev, and the configuration dialog is hidden:
// both wait for their first use. The driver is started then as start-up once started it,
// and only once.
TEST_F(StartUpTest, TheDriverAndTheConfigurationDialogWaitForTheirFirstUse) {
  AddDriver("full");
  m_frame = MyApp::StartUp();
  PumpEvents();
  EXPECT_EQ(LoadedLibraries({"libftd2xx", "libftdi", "libusb"}), std::vector<std::string>{});
  EXPECT_FALSE(m_frame->m_configDialog.built());

  StartAwaitedFtdiDriver(g_dmxDevice);
  ASSERT_EQ(LoadedLibraries({"libftd2xx"}).size(), 1u);
  EXPECT_EQ(DriverCalls(), kOpenAndSetup);
  void* const module = g_dmxDevice.m_module;
  StartAwaitedFtdiDriver(g_dmxDevice);
  EXPECT_EQ(g_dmxDevice.m_module, module);
  EXPECT_EQ(DriverCalls(), kOpenAndSetup);
  EXPECT_TRUE(m_dialogs.messages.empty());
}

// A driver that is there but does not load is said at its first use; one that is not
// there at all is said at start-up (below), and not again.
TEST_F(StartUpTest, ADriverThatDoesNotLoadIsSaidAtItsFirstUse) {
  m_exe.dir().Write("libftd2xx.so", "not a library");
  m_frame = MyApp::StartUp();
  PumpEvents();
  EXPECT_TRUE(m_dialogs.messages.empty());
  StartAwaitedFtdiDriver(g_dmxDevice);
  ASSERT_EQ(m_dialogs.messages.size(), 1u);
  EXPECT_EQ(m_dialogs.messages[0].text, "Could not load the dynamic library");
  EXPECT_EQ(g_dmxDevice.m_module, nullptr);
  StartAwaitedFtdiDriver(g_dmxDevice);
  EXPECT_EQ(m_dialogs.messages.size(), 1u);
}

TEST_F(StartUpTest, WithoutTheDriverOneMessageThenTheWindow) {
  m_frame = MyApp::StartUp();
  PumpEvents();
  ASSERT_EQ(m_dialogs.messages.size(), 1u);
  EXPECT_EQ(m_dialogs.messages[0].text, "Could not load the dynamic library");
  EXPECT_EQ(m_dialogs.messages[0].caption, "Message");
  EXPECT_EQ(g_dmxDevice.m_module, nullptr);
  EXPECT_EQ(g_dmxDevice.m_handle, nullptr);
  EXPECT_TRUE(m_frame->IsShown());
  EXPECT_EQ(g_currentSet.lights.size(), 1u);
  StartAwaitedFtdiDriver(g_dmxDevice);
  EXPECT_EQ(m_dialogs.messages.size(), 1u);
  EXPECT_EQ(g_dmxDevice.m_module, nullptr);
}

}  // namespace

namespace {

// Without the skins beside the executable the controls would be invisible: one message
// names the folder that was searched, and start-up goes on.
TEST_F(StartUpTest, MissingSkinsGiveOneMessageNamingTheFolder) {
  std::filesystem::remove(m_exe.dir().File("img"));
  m_frame = MyApp::StartUp();
  PumpEvents();
  const wxString folder = wxString::FromUTF8(m_exe.dir().File("img/"));
  int skinMessages = 0;
  for (const auto& message : m_dialogs.messages)
    if (message.text.find(folder) != wxString::npos) {
      ++skinMessages;
      EXPECT_NE(message.text.find("43 of 43 skin images could not be loaded"), wxString::npos)
          << message.text;
    }
  EXPECT_EQ(skinMessages, 1);
  EXPECT_TRUE(m_frame->IsShown());
  LoadSkinImages(wxString::FromUTF8(SourceDir()));  // for the tests that follow
}

// Without the skins the settings can still be changed: the configuration dialog's
// buttons and the folder list's add mark keep their sizes and answer clicks.
TEST_F(StartUpTest, WithoutSkinsAFolderCanBeAddedAndSaved) {
  std::filesystem::remove(m_exe.dir().File("img"));
  m_frame = MyApp::StartUp();
  PumpEvents();
  ASSERT_EQ(MissingSkinCount(), 43);
  bool ran = false;
  m_dialogs.onModal = [&](wxDialog& d) {
    auto& dialog = static_cast<MyConfigDialog&>(d);
    dialog.Show();
    PumpEvents();
    EXPECT_EQ(dialog.m_okButton->GetSize(), wxSize(36, 18));
    EXPECT_EQ(dialog.m_cancelButton->GetSize(), wxSize(36, 18));
    // The stand-in shows: not a blank patch of the band's colour.
    const wxImage ok = guitest::RenderDraw(*dialog.m_okButton, wxSize(36, 18));
    int differing = 0;
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 36; ++x)
        if (guitest::PixelAt(ok, x, y) != g_colourTitleBar) ++differing;
    EXPECT_GT(differing, 50);

    MyTxtCanvas& list = *dialog.m_folderList;
    const int n = static_cast<int>(list.m_lines.size());
    guitest::Click(&list, wxPoint(9, 17 * n + 8));  // the add mark below the last line
    PumpEvents();
    EXPECT_EQ(static_cast<int>(list.m_lines.size()), n + 1);
    list.m_editField->SetValue("/sets/added");
    const wxSize size = dialog.m_okButton->GetSize();
    guitest::Click(dialog.m_okButton, wxPoint(size.x / 2, size.y - 1));
    PumpEvents();
    ran = true;
    return dialog.m_accepted == 1 ? wxID_OK : wxID_CANCEL;
  };
  wxCommandEvent menu(wxEVT_MENU, kIdConfiguration);
  m_frame->GetEventHandler()->ProcessEvent(menu);
  ASSERT_TRUE(ran);
  EXPECT_NE(TempDir::Read(m_exe.SettingsPath()).find("sIBLDir = /sets/added"), std::string::npos)
      << TempDir::Read(m_exe.SettingsPath());
  LoadSkinImages(wxString::FromUTF8(SourceDir()));  // for the tests that follow
}

TEST(MissingSkinsText, EmptyOnlyWhenEverySkinLoaded) {
  LoadSkinImages(wxString::FromUTF8(SourceDir()));
  EXPECT_EQ(MissingSkinCount(), 0);
  EXPECT_EQ(MissingSkinsText("/x"), "");
  FreeSkinImages();
  EXPECT_EQ(MissingSkinCount(), 43);
  LoadSkinImages(wxString::FromUTF8(SourceDir()));
}

}  // namespace
