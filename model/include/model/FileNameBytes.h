#pragma once
#include <wx/buffer.h>
#include <wx/string.h>

/// The bytes the file system knows a path by. A name read from a folder listing may hold
/// bytes that are not UTF-8; the framework keeps them as private-use characters, which
/// only the file-name conversion turns back into the original bytes.
wxScopedCharBuffer FileNameBytes(const wxString& path);

/// The text a field shows for a file name: its bytes read as a text's line is read
/// (DecodeLineBytes, model/TextLines), so a name that is not UTF-8 shows its Latin-1 reading,
/// not glyphs the font lacks. For showing only: the name itself keeps its bytes.
wxString FileNameText(const wxString& name);
