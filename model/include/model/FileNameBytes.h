#pragma once
#include <wx/buffer.h>
#include <wx/string.h>

/// The bytes the file system knows a path by. A name read from a folder listing may hold
/// bytes that are not UTF-8; the framework keeps them as private-use characters, which
/// only the file-name conversion turns back into the original bytes.
wxScopedCharBuffer FileNameBytes(const wxString& path);
