#pragma once
// FreeImage is loaded by the first FreeImage call, not at start-up (it brings a dozen
// codec libraries). Include FreeImage itself through widgets/FreeImageHeader.h as ever.
// LUMAVAR_FREEIMAGE_LIBRARY, when set, names the library to open instead.

/// Throws OpenEXR's input error with the text, the one OpenEXR's decoders catch (FreeImage,
/// which is loaded by then, brings OpenEXR). Returns only when OpenEXR cannot be reached.
void ThrowOpenExrInputError(const char* text);
