#pragma once
#include <string>

#include <wx/string.h>

/// Why path is no regular file to read, as words for a message ("no such file or
/// directory", "not a regular file"); empty when it is one. For telling the user why a
/// file gave nothing, after a reader that says no more failed.
std::string NotARegularFileReason(const wxString& path);
