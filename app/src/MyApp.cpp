#include "app/MyApp.h"

#include <locale.h>

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "app/FileSizeSignal.h"
#include "executable_folder/ExecutableFolder.h"
#include "app/MyFrame.h"
#include "editor/BWGLCanvas.h"
#include "settings/Settings.h"
#include "calibration/ChannelCalibrationLauncher.h"
#include "channels/MeasureLaunchers.h"
#include "widgets/FontSetUp.h"
#include "imageloader/FreeImageIO.h"
#include "model/CurrentSet.h"
#include "widgets/ModalDialogs.h"
#include "widgets/SkinImages.h"
#include "whitepoint/DmxDevice.h"
#include "whitepoint/WhitepointLauncher.h"


#include "app/sample.xpm"

namespace {

// The names under which the framework would find en-US; it tries these first.
bool EnglishUsLocaleExists() {
  for (const char* name : {"en_US.UTF-8", "en_US"}) {
    if (const locale_t found = newlocale(LC_ALL_MASK, name, locale_t{})) {
      freelocale(found);
      return true;
    }
  }
  return false;
}

}  // namespace

MyApp::~MyApp() = default;

bool MyApp::OnInit() {
  StartUp();
  return true;
}

MyFrame* MyApp::StartUp() {
  IgnoreFileSizeSignal();
  StartFontSetUp();  // the fonts are read while the windows are built
  InitFreeImageIO();

  // Lives until start-up returns, then the earlier locale is back. A machine without
  // en-US is fine: nothing is said, and numbers never depend on the locale. The C library
  // is asked first: without en-US the framework tries many names before it gives up.
  wxLocale locale;
  if (EnglishUsLocaleExists()) {
    wxLogNull quiet;
    locale.Init(wxLANGUAGE_ENGLISH_US, wxLOCALE_LOAD_DEFAULT);
  }

  wxImage::AddHandler(new wxPNGHandler);  // the skins are PNG files

  g_currentSet.Clear();
  g_currentSet.AddLight();

  AwaitFtdiDriver(g_dmxDevice);  // loaded, opened and set up when DMX is first used

  SetDefaultInterfaceColours();
  LoadSkinImages(GetExecutableFolder());
  // Without its skins every picker button and drop-down arrow is invisible: say why.
  const wxString missingSkins = MissingSkinsText(GetExecutableFolder());
  if (!missingSkins.empty()) ShowMessageBox(missingSkins, "Missing Skins", wxOK | wxCENTRE);

  // The Measurement page opens the two calibration dialogs through these.
  MeasureLaunchers launchers;
  launchers.calibrateChannel = LaunchChannelCalibration;
  launchers.editWhitepoints = LaunchWhitepointDialog;
  SetMeasureLaunchers(launchers);

  // Reads the settings file, or asks for the settings, before its children exist.
  auto* frame = new MyFrame("Lumavar");
  frame->SetIcon(wxIcon(sample_xpm));
  frame->SetBackgroundColour(g_colourWindowBg);
  frame->SetForegroundColour(g_colourWindowFg);
  frame->Refresh(true);
  frame->Show();
  // The map request is on its way to the X server (making the context talks to it), so
  // the window maps while the context is made; the first paints all find it there.
  frame->m_glView->MakeContextBeforeFirstPaint();
  return frame;
}
