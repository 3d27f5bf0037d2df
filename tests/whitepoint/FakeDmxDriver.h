/*
 * Loads one named build of a fake FTDI driver with dlopen from the folder in
 * LUMAVAR_FAKE_FTD2XX_DIR, and clears its record at once. What the driver recorded is read back
 * through its exported FakeFtd2xx_ functions, looked up by dlsym. The library stays loaded as long
 * as the object and is closed in the destructor, and copying is deleted so one object owns it.
 */
#pragma once
// One build of the fake FTDI driver (fakeftd2xx/), loaded straight from the test build,
// with what it recorded.
#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class FakeDmxDriver {
 public:
  explicit FakeDmxDriver(const std::string& variant = "full") {
    const char* root = std::getenv("LUMAVAR_FAKE_FTD2XX_DIR");
    EXPECT_NE(root, nullptr) << "run through ctest: LUMAVAR_FAKE_FTD2XX_DIR is not set";
    const std::string path = std::string(root ? root : "/nonexistent") + "/" + variant +
                             "/libftd2xx.so";
    // RTLD_LOCAL keeps its symbols out of lookups made for libraries loaded later.
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(module, nullptr) << dlerror();
    if (module) Fn<void (*)()>("FakeFtd2xx_Reset")();
  }
  ~FakeDmxDriver() {
    if (module) dlclose(module);
  }
  FakeDmxDriver(const FakeDmxDriver&) = delete;
  FakeDmxDriver& operator=(const FakeDmxDriver&) = delete;

  std::vector<std::string> Calls() const {
    std::vector<std::string> lines;
    if (!module) return lines;
    std::string all = Fn<const char* (*)()>("FakeFtd2xx_Calls")();
    // Only text ending in a newline becomes a line; a trailing piece without one is dropped.
    for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(all.substr(start, end - start));
    return lines;
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& line : Calls()) n += line == call;
    return n;
  }
  /// The last frame FT_Write received; empty before the first.
  std::vector<unsigned char> LastWrite() const {
    if (!module) return {};
    uint32_t n = 0;
    const unsigned char* p =
        Fn<const unsigned char* (*)(uint32_t*)>("FakeFtd2xx_LastWrite")(&n);
    // The bytes are copied out, so the result does not follow later writes.
    return std::vector<unsigned char>(p, p + n);
  }
  void Reset() const {
    if (module) Fn<void (*)()>("FakeFtd2xx_Reset")();
  }

  void* module = nullptr;

 private:
  template <class F>
  F Fn(const char* name) const {
    auto f = reinterpret_cast<F>(dlsym(module, name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
};
