#include "model/FileNameBytes.h"

#include <string_view>

#include "model/TextLines.h"

wxScopedCharBuffer FileNameBytes(const wxString& path) { return path.fn_str(); }

wxString FileNameText(const wxString& name) {
  const wxScopedCharBuffer bytes = FileNameBytes(name);
  if (bytes.length() == 0) return name;
  return wxString::FromUTF8(DecodeLineBytes(std::string_view(bytes.data(), bytes.length())));
}
