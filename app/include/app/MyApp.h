#pragma once
#include <wx/wx.h>

class MyFrame;

/// The application object. Its start-up prepares every process-wide service in a fixed
/// order and then builds and shows the main window.
class MyApp : public wxApp {
 public:
  ~MyApp() override;
  bool OnInit() override;

  /// The whole start-up, without the application object: image input, a temporary
  /// en-US locale, the PNG handler, the default document, the DMX driver awaited (its
  /// first use loads it), the interface colours, the skins from the executable's folder,
  /// then the shown main window.
  /// Tests run it under a wxApp of their own.
  static MyFrame* StartUp();
};
