#pragma once
// The lines of a file as the framework's text file class gives them with automatic
// encoding detection, as UTF-8: what our own line reader must reproduce. A mark that does
// not fit the bytes after it falls back to Latin-1 without the mark.
#include <string>
#include <vector>

#include <wx/convauto.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/textfile.h>

inline std::vector<std::string> FrameworkTextLines(const std::string& path) {
  std::vector<std::string> lines;
  wxLogNull quiet;
  const wxString name = wxString::FromUTF8(path);
  wxTextFile file;
  const bool decoded = file.Open(name, wxConvAuto(wxFONTENCODING_ISO8859_1)) &&
                       (file.GetLineCount() > 0 || wxFileName::GetSize(name) == 0);
  if (!decoded) {
    if (file.IsOpened()) file.Close();
    if (!file.Open(name, wxConvISO8859_1)) return lines;
    if (file.GetLineCount() > 0) {
      wxString& first = file.GetLine(0);
      if (first.StartsWith(wxString::FromUTF8("\xC3\xAF\xC2\xBB\xC2\xBF"))) first.erase(0, 3);
      else if (first.StartsWith(wxString::FromUTF8("\xC3\xBF\xC3\xBE")) ||
               first.StartsWith(wxString::FromUTF8("\xC3\xBE\xC3\xBF")))
        first.erase(0, 2);
    }
  }
  for (size_t i = 0; i < file.GetLineCount(); ++i) {
    const wxScopedCharBuffer utf8 = file.GetLine(i).utf8_str();
    lines.emplace_back(utf8.data(), utf8.length());
  }
  return lines;
}
