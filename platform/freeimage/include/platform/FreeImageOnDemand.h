#pragma once
#include <cstddef>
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

/// A bitmap of FreeImage's type (FREE_IMAGE_TYPE), size, pitch and masks whose pixels are
/// bits, which lie in mapping (mappingBytes long, mapped for it alone); FreeImage_Unload
/// unmaps it with the bitmap. Null when it cannot be made, the mapping then unmapped.
FIBITMAP* FreeImageOverMapping(void* mapping, size_t mappingBytes, unsigned char* bits, int type,
                               int width, int height, unsigned pitch, int bpp, unsigned red,
                               unsigned green, unsigned blue);
