#pragma once
// Include FreeImage through here. On Linux FreeImage.h defines _WINDOWS_ for its own
// type names, and wxWidgets headers that come after it would then take the Windows paths.
#include <FreeImage.h>
#ifndef _WIN32
#undef _WINDOWS_
#endif
