#include <wx/wx.h>

#include "app/MyApp.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv) {
  // Framework assertions are ignored, and the command line is not handed on: only the
  // program's name reaches the framework.
  wxSetAssertHandler(nullptr);
  wxLog::SetLogLevel(wxLOG_Info);
  char* programOnly[] = {argc > 0 ? argv[0] : const_cast<char*>("lumavar"), nullptr};
  int count = 1;
  return wxEntry(count, programOnly);
}
