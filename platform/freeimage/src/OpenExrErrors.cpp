// OpenEXR's exception thrown without linking OpenEXR: the library is found among those
// FreeImage brought, and the exception's type, constructor and destructor by name.
#include "platform/FreeImageOnDemand.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <string>
#include <typeinfo>

#include <IexBaseExc.h>

#define LUMAVAR_STRING(x) #x
#define LUMAVAR_EXPAND_STRING(x) LUMAVAR_STRING(x)

namespace {

// "InputExc" in OpenEXR's versioned namespace, as the compiler spells it in symbols.
std::string InputExcName() {
  const std::string space = LUMAVAR_EXPAND_STRING(IEX_INTERNAL_NAMESPACE);
  return std::to_string(space.size()) + space + "8InputExc";
}

}  // namespace

void ThrowOpenExrInputError(const char* text) {
  struct Members {
    void (*construct)(void*, const char*) = nullptr;
    void (*destroy)(void*) = nullptr;
    std::type_info* type = nullptr;
  };
  static const Members members = [] {
    Members found;
    void* const iex = dlopen(LUMAVAR_IEX_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!iex) return found;
    const std::string name = InputExcName();
    found.construct = reinterpret_cast<void (*)(void*, const char*)>(
        dlsym(iex, ("_ZN" + name + "C1EPKc").c_str()));
    found.destroy = reinterpret_cast<void (*)(void*)>(dlsym(iex, ("_ZN" + name + "D1Ev").c_str()));
    found.type = static_cast<std::type_info*>(dlsym(iex, ("_ZTIN" + name + "E").c_str()));
    return found;
  }();
  if (!members.construct || !members.destroy || !members.type) return;
  void* const exception = __cxxabiv1::__cxa_allocate_exception(sizeof(Iex::InputExc));
  members.construct(exception, text);
  __cxxabiv1::__cxa_throw(exception, members.type, members.destroy);
}
