#pragma once
// The OpenEXR module: a library of its own beside the executable, built against OpenEXR's
// headers and linked to its exception library, so that the program itself does not load
// OpenEXR at start-up. Loaded when the image loader's EXR stream first has to end a read.

#ifdef __cplusplus
extern "C" {
#endif

/// Throws OpenEXR's input error with the text: FreeImage's EXR loader catches only
/// OpenEXR's exceptions. Never returns.
__attribute__((visibility("default"))) void OpenExrModule_ThrowInputError(const char* text);

#ifdef __cplusplus
}
#endif

/// The module's file name, beside the executable.
#define OPEN_EXR_MODULE_FILE_NAME "liblumavarexr.so"
