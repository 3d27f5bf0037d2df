#pragma once
// The fake FTDI drivers of fakeftd2xx/, loaded the way the program loads the real one.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "executable_folder/ExecutableFolder.h"
#include "whitepoint/DmxDevice.h"

// Where the test build put the fake drivers (set by ctest).
inline std::string FakeDriverRoot() {
  const char* root = std::getenv("LUMAVAR_FAKE_FTD2XX_DIR");
  EXPECT_NE(root, nullptr) << "run through ctest: LUMAVAR_FAKE_FTD2XX_DIR is not set";
  return root ? root : "/nonexistent";
}

// One fake driver build (see fakeftd2xx/), loaded the way the program loads the real one.
class FakeDriver {
 public:
  explicit FakeDriver(const std::string& variant) : m_folder(FakeDriverRoot() + "/" + variant) {
    ScopedExecutableFolder folder(wxString::FromUTF8(m_folder));
    loaded = LoadFtdiDriver(module);
    if (module != nullptr) {
      Fn<void (*)()>("FakeFtd2xx_Reset")();
    }
  }

  std::vector<std::string> Calls() const {
    std::vector<std::string> lines;
    std::string all = Fn<const char* (*)()>("FakeFtd2xx_Calls")();
    for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(all.substr(start, end - start));
    return lines;
  }
  /// hook runs at every driver call, with the call as Calls() shows it; null removes it.
  void SetCallHook(void (*hook)(const char* call)) const {
    Fn<void (*)(void (*)(const char*))>("FakeFtd2xx_SetCallHook")(hook);
  }
  void Reset() const { Fn<void (*)()>("FakeFtd2xx_Reset")(); }
  void FailOpen(FT_STATUS status) const { Fn<void (*)(FT_STATUS)>("FakeFtd2xx_SetOpenStatus")(status); }
  /// When each call of Calls() came in, monotonic nanoseconds, in the same order.
  std::vector<int64_t> CallTimes() const {
    size_t n = 0;
    const int64_t* p = Fn<const int64_t* (*)(size_t*)>("FakeFtd2xx_CallTimes")(&n);
    return std::vector<int64_t>(p, p + n);
  }
  std::vector<unsigned char> LastWrite() const {
    uint32_t n = 0;
    const unsigned char* p = Fn<const unsigned char* (*)(uint32_t*)>("FakeFtd2xx_LastWrite")(&n);
    return std::vector<unsigned char>(p, p + n);
  }

  /// A device as its first use leaves it: the module stored, then Open, then Setup unless Open failed.
  DmxDevice StartUp(bool* openFailed = nullptr, bool* setupFailed = nullptr) const {
    DmxDevice device;
    device.m_module = module;
    bool failed = device.Open();
    if (openFailed) *openFailed = failed;
    bool setup = failed ? true : device.Setup();
    if (setupFailed) *setupFailed = setup;
    return device;
  }

  bool loaded = false;
  void* module = nullptr;

 private:
  template <class F>
  F Fn(const char* name) const {
    auto f = reinterpret_cast<F>(dlsym(module, name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  std::string m_folder;
};


/// What DmxDevice::Setup sends through the full fake driver for an open device, in order.
inline const std::vector<std::string> kSetupCalls = {
    "FT_ResetDevice(dev)",  "FT_SetDivisor(dev, 12)",        "FT_SetDataCharacteristics(dev, 8, 2, 0)",
    "FT_SetFlowControl(dev, 0, 0, 0)", "FT_ClrRts(dev)", "FT_Purge(dev, 2)",
    "FT_Purge(dev, 1)",     "FT_SetBreakOn(dev)",            "FT_SetBreakOff(dev)"};
