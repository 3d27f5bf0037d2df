// Test main for window tests: a wxApp is running for the whole program, the
// real event loop is available, and GTK draws on the private Xvfb display.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/imagbmp.h>
#include <wx/imaggif.h>
#include <wx/imagiff.h>
#include <wx/imagjpeg.h>
#include <wx/imagpcx.h>
#include <wx/imagpng.h>
#include <wx/imagpnm.h>
#include <wx/imagtga.h>
#include <wx/imagxpm.h>
#include <wx/init.h>
#include <wx/log.h>
#include <cstdio>
#include <string>

namespace {
class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// A framework assertion is a fault of the program or of the test, never something to
// read past in a log: inside a test it fails that test, outside any (start-up, exit) it
// fails the run.
bool g_assertedOutsideTests = false;

void FailOnAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                     const wxString& msg) {
  const std::string what = "wx assertion in " + std::string(func.utf8_str()) + ": " +
                           std::string(cond.utf8_str()) + " " + std::string(msg.utf8_str());
  if (testing::UnitTest::GetInstance()->current_test_info()) {
    ADD_FAILURE_AT(file.utf8_str(), line) << what;
    return;
  }
  g_assertedOutsideTests = true;
  fprintf(stderr, "%s:%d: %s\n", static_cast<const char*>(file.utf8_str()), line, what.c_str());
}
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Not the framework's modal assert dialog, which would hang a run without a person.
  wxSetAssertHandler(FailOnAssertion);
  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "cannot start wxWidgets (no display?)\n");
    return 1;
  }
  wxLog::SetLogLevel(wxLOG_Info);
  // Every image handler but TIFF's: making that one takes libtiff's error reports for the
  // whole process, and FreeImage's TIFF decoder shares the library, so a damaged TIFF it
  // refuses would raise the framework's error dialog, which the program never shows.
  wxImage::AddHandler(new wxPNGHandler);
  wxImage::AddHandler(new wxJPEGHandler);
  wxImage::AddHandler(new wxGIFHandler);
  wxImage::AddHandler(new wxPNMHandler);
  wxImage::AddHandler(new wxPCXHandler);
  wxImage::AddHandler(new wxIFFHandler);
  wxImage::AddHandler(new wxICOHandler);
  wxImage::AddHandler(new wxCURHandler);
  wxImage::AddHandler(new wxANIHandler);
  wxImage::AddHandler(new wxTGAHandler);
  wxImage::AddHandler(new wxXPMHandler);
  wxTheApp->CallOnInit();
  int result = RUN_ALL_TESTS();
  // A filter naming a case that no longer exists would pass without testing anything.
  if (result == 0 && testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    fprintf(stderr, "no test matches the filter\n");
    result = 1;
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  if (g_assertedOutsideTests) {
    fprintf(stderr, "framework assertions outside the tests\n");
    result = 1;
  }
  return result;
}
