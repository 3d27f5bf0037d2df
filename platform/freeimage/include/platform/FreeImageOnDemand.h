#pragma once
#include <string>
#include <vector>

// FreeImage is loaded by the first FreeImage call, not at start-up (it brings a dozen
// codec libraries). Include FreeImage itself through imageloader/FreeImageHeader.h as ever.
// LUMAVAR_FREEIMAGE_LIBRARY, when set, names the library to open instead.

/// The names of the FreeImage functions handed on to the library, for a check that the
/// library has every one.
std::vector<std::string> FreeImageForwardedNames();

/// The library opened, unless LUMAVAR_FREEIMAGE_LIBRARY names another.
const char* FreeImageLibraryName();

struct FIBITMAP;

/// A bitmap of FreeImage's type (FREE_IMAGE_TYPE), size and masks whose pixels lie on pages
/// mapped for it alone, with huge pages asked for (FreeImage's own allocation touches every
/// page, each a fault), unmapped by FreeImage_Unload. Null when it cannot be made.
FIBITMAP* FreeImageAllocateOnOwnPages(int type, int width, int height, int bpp, unsigned red,
                                      unsigned green, unsigned blue);
