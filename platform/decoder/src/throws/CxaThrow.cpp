// Every C++ throw in the decoder, its libraries' too, is reported to ThrowWatch before it
// goes on to the next __cxa_throw (a sanitizer's, or the C++ library's): the OpenEXR
// decoder catches an exception from a chunk that does not unpack and reads on, and this
// is how the decoder learns of it. Linked into the decoder executable alone.
#include <cxxabi.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <typeinfo>

#include "imagedecoder/ThrowWatch.h"

namespace {

using Throw = void (*)(void*, std::type_info*, void (*)(void*));

std::atomic<Throw> g_next{nullptr};

}  // namespace

extern "C" void __cxa_throw(void* thrown, std::type_info* type, void (*destroy)(void*)) {
  ThrowWatch::Note();
  Throw next = g_next.load(std::memory_order_acquire);
  if (!next) {
    next = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (!next) std::abort();
    g_next.store(next, std::memory_order_release);
  }
  next(thrown, type, destroy);
  std::abort();  // the next one does not return
}
