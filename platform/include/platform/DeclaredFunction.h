#pragma once
// Functions of a library loaded at run time are found by name. The name comes from the
// function's declaration, and so does the type it is found as: a typo does not compile,
// where a string would build and then find nothing at every start.
#include <dlfcn.h>

/// library's function of the declared function's name (C linkage), as the declared
/// function's type; null when the library lacks it.
#define LUMAVAR_FIND_DECLARED(library, function) \
  reinterpret_cast<decltype(&function)>(dlsym(library, #function))
