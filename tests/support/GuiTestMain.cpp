// Test main for window tests: a wxApp is running for the whole program, the
// real event loop is available, and GTK draws on the private Xvfb display.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <cstdio>

namespace {
class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Report framework assertions without the modal assert dialog, which would hang.
  wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                        const wxString& cond, const wxString& msg) {
    fprintf(stderr, "wx assertion %s:%d %s: %s %s\n", static_cast<const char*>(file.utf8_str()),
            line, static_cast<const char*>(func.utf8_str()),
            static_cast<const char*>(cond.utf8_str()), static_cast<const char*>(msg.utf8_str()));
  });
  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "cannot start wxWidgets (no display?)\n");
    return 1;
  }
  wxLog::SetLogLevel(wxLOG_Info);
  wxInitAllImageHandlers();
  wxTheApp->CallOnInit();
  int result = RUN_ALL_TESTS();
  // A filter naming a case that no longer exists would pass without testing anything.
  if (result == 0 && testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    fprintf(stderr, "no test matches the filter\n");
    result = 1;
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
