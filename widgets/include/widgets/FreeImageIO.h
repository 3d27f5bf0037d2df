#pragma once
#include "widgets/FreeImageHeader.h"
#include "widgets/FreeImagePtr.h"
#include <wx/string.h>

/// The one FreeImage I/O record: read, write, seek and tell over a C FILE*.
extern FreeImageIO g_freeImageIO;

/// Fills g_freeImageIO with the four callbacks. Start-up calls it first.
void InitFreeImageIO();

/// The loader idiom every image reader uses: open the file "rb" (the name as UTF-8),
/// let FreeImage detect the type from the handle, load it with the given flags, close.
/// Returns null when the file does not open or is not a regular file, the type is
/// unknown or the load fails; typeKnown, when given, says whether FreeImage recognised
/// the file's type (so a caller can tell "no picture" from "a picture that did not load").
FreeImagePtr LoadImageThroughIO(const wxString& path, int flags = 0, bool* typeKnown = nullptr);
