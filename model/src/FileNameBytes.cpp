#include "model/FileNameBytes.h"

#include <string_view>

#include <wx/strconv.h>

#include "model/TextLines.h"

// Converted apart from the string: fn_str() keeps its result inside the string, a write that
// names read on several threads at once (the pieces of a save) must not make.
wxScopedCharBuffer FileNameBytes(const wxString& path) {
  const wxCharBuffer bytes =
      wxConvFile.cWC2MB(wxScopedWCharBuffer::CreateNonOwned(path.wc_str(), path.length()));
  if (!bytes.data()) return wxScopedCharBuffer::CreateNonOwned("", 0);
  return bytes;
}

wxString FileNameText(const wxString& name) {
  const wxScopedCharBuffer bytes = FileNameBytes(name);
  if (bytes.length() == 0) return name;
  return wxString::FromUTF8(DecodeLineBytes(std::string_view(bytes.data(), bytes.length())));
}
