// OpenEXR's input error behind the module's C interface.
#include "platform/exr/OpenExrModule.h"

#include <IexBaseExc.h>

void OpenExrModule_ThrowInputError(const char* text) { throw Iex::InputExc(text); }
