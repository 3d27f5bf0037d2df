// OpenEXR's input error through the OpenEXR module, loaded from the executable's folder
// by the first EXR read that ends early (FreeImage has brought OpenEXR by then).
#include "platform/FreeImageOnDemand.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/exr/OpenExrModule.h"

namespace {

// Always our own folder, never a library found on a search path.
std::string ModulePath() {
  char exe[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (length <= 0) return OPEN_EXR_MODULE_FILE_NAME;
  const std::string path(exe, static_cast<size_t>(length));
  return path.substr(0, path.rfind('/') + 1) + OPEN_EXR_MODULE_FILE_NAME;
}

decltype(&OpenExrModule_ThrowInputError) LoadThrow() {
  const std::string path = ModulePath();
  void* const module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* const found = module ? dlsym(module, "OpenExrModule_ThrowInputError") : nullptr;
  if (!found)
    std::fprintf(stderr,
                 "The OpenEXR module could not be loaded (%s): an EXR image cut short is not "
                 "told.\n",
                 dlerror());
  return reinterpret_cast<decltype(&OpenExrModule_ThrowInputError)>(found);
}

}  // namespace

void ThrowOpenExrInputError(const char* text) {
  static const auto throwInputError = LoadThrow();
  if (throwInputError) throwInputError(text);
}
