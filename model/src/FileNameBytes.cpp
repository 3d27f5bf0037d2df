#include "model/FileNameBytes.h"

wxScopedCharBuffer FileNameBytes(const wxString& path) { return path.fn_str(); }
