/*
 * Converts a file name to bytes in the file-system encoding, and back to display text through
 * line-byte decoding.
 */
#include "model/FileNameBytes.h"

#include <string_view>

#include <wx/strconv.h>

#include "model/TextLines.h"

// Converted straight from the characters, so the string itself is only read.
wxScopedCharBuffer FileNameBytes(const wxString& path) {
  const wxCharBuffer bytes =
      wxConvFile.cWC2MB(wxScopedWCharBuffer::CreateNonOwned(path.wc_str(), path.length()));
  // A failed conversion yields an empty buffer, so FileNameText keeps the name unchanged.
  if (!bytes.data()) return wxScopedCharBuffer::CreateNonOwned("", 0);
  return bytes;
}

wxString FileNameText(const wxString& name) {
  const wxScopedCharBuffer bytes = FileNameBytes(name);
  if (bytes.length() == 0) return name;
  return wxString::FromUTF8(DecodeLineBytes(std::string_view(bytes.data(), bytes.length())));
}
