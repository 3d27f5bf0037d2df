#pragma once
#include <wx/string.h>

/// The folder of the running executable, without a trailing "/". It holds img/,
/// "bwE.ini" and the FTDI driver library. Tests point it elsewhere.
wxString GetExecutableFolder();

/// The folder the running executable itself is in, wherever tests point the executable
/// folder: the programs built beside it are found there.
wxString GetRealExecutableFolder();

/// Points the executable folder at another folder while in scope.
class ScopedExecutableFolder {
 public:
  explicit ScopedExecutableFolder(const wxString& folder);
  ~ScopedExecutableFolder();
  ScopedExecutableFolder(const ScopedExecutableFolder&) = delete;
  ScopedExecutableFolder& operator=(const ScopedExecutableFolder&) = delete;

 private:
  wxString m_previous;
};
