// A stand-in FTDI driver for the DMX tests: every call is logged with its arguments, in
// order, and nothing touches USB. Built once per function it may lack (FAKE_OMIT_<name>).
#include "platform/ftd2xx/Ftd2xx.h"

#include <time.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

int g_device;  // the one handle FT_Open gives out
std::string g_calls;
FT_STATUS g_openStatus = FT_OK;
std::vector<unsigned char> g_lastWrite;
void (*g_callHook)(const char* call) = nullptr;

std::string Handle(FT_HANDLE h) {
  if (h == nullptr) return "null";
  return h == &g_device ? "dev" : "other";
}

std::vector<int64_t> g_times;  // when each logged call came in, monotonic nanoseconds

void Log(const std::string& line) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  g_times.push_back(static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec);
  g_calls += line + "\n";
  if (g_callHook) g_callHook(line.c_str());
}

}  // namespace

extern "C" {

// What the tests read and set.
FTD2XX_API const char* FakeFtd2xx_Calls() { return g_calls.c_str(); }
FTD2XX_API void FakeFtd2xx_Reset() {
  g_calls.clear();
  g_times.clear();
  g_openStatus = FT_OK;
  g_lastWrite.clear();
  g_callHook = nullptr;
}
// The arrival time of every call in FakeFtd2xx_Calls, in the same order.
FTD2XX_API const int64_t* FakeFtd2xx_CallTimes(size_t* count) {
  *count = g_times.size();
  return g_times.data();
}
/// Called with every logged call as it is made (null: none), so a test can see what else
/// has happened by then.
FTD2XX_API void FakeFtd2xx_SetCallHook(void (*hook)(const char* call)) { g_callHook = hook; }
FTD2XX_API void FakeFtd2xx_SetOpenStatus(FT_STATUS status) { g_openStatus = status; }
FTD2XX_API const unsigned char* FakeFtd2xx_LastWrite(uint32_t* length) {
  *length = static_cast<uint32_t>(g_lastWrite.size());
  return g_lastWrite.data();
}

#ifndef FAKE_OMIT_FT_Open
FT_STATUS FT_Open(int deviceNumber, FT_HANDLE* handle) {
  Log("FT_Open(" + std::to_string(deviceNumber) + ")");
  if (g_openStatus == FT_OK) *handle = &g_device;
  return g_openStatus;
}
#endif

FT_STATUS FT_Close(FT_HANDLE handle) {
  Log("FT_Close(" + Handle(handle) + ")");
  return FT_OK;
}

FT_STATUS FT_ResetDevice(FT_HANDLE handle) {
  Log("FT_ResetDevice(" + Handle(handle) + ")");
  return FT_OK;
}

FT_STATUS FT_SetDivisor(FT_HANDLE handle, uint16_t divisor) {
  Log("FT_SetDivisor(" + Handle(handle) + ", " + std::to_string(divisor) + ")");
  return FT_OK;
}

FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, uint8_t wordLength, uint8_t stopBits,
                                    uint8_t parity) {
  Log("FT_SetDataCharacteristics(" + Handle(handle) + ", " + std::to_string(wordLength) + ", " +
      std::to_string(stopBits) + ", " + std::to_string(parity) + ")");
  return FT_OK;
}

FT_STATUS FT_SetFlowControl(FT_HANDLE handle, uint16_t flowControl, uint8_t xon, uint8_t xoff) {
  Log("FT_SetFlowControl(" + Handle(handle) + ", " + std::to_string(flowControl) + ", " +
      std::to_string(xon) + ", " + std::to_string(xoff) + ")");
  return FT_OK;
}

FT_STATUS FT_ClrRts(FT_HANDLE handle) {
  Log("FT_ClrRts(" + Handle(handle) + ")");
  return FT_OK;
}

FT_STATUS FT_Purge(FT_HANDLE handle, uint32_t mask) {
  Log("FT_Purge(" + Handle(handle) + ", " + std::to_string(mask) + ")");
  // Without a device the receive purge fails, as the real driver's would.
  return handle == &g_device ? FT_OK : FT_INVALID_HANDLE;
}

FT_STATUS FT_SetBreakOn(FT_HANDLE handle) {
  Log("FT_SetBreakOn(" + Handle(handle) + ")");
  return FT_OK;
}

#ifndef FAKE_OMIT_FT_SetBreakOff
FT_STATUS FT_SetBreakOff(FT_HANDLE handle) {
  Log("FT_SetBreakOff(" + Handle(handle) + ")");
  return FT_OK;
}
#endif

#ifndef FAKE_OMIT_FT_Write
FT_STATUS FT_Write(FT_HANDLE handle, void* buffer, uint32_t bytesToWrite, uint32_t* bytesWritten) {
  Log("FT_Write(" + Handle(handle) + ", " + std::to_string(bytesToWrite) + ")");
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  g_lastWrite.assign(bytes, bytes + bytesToWrite);
  *bytesWritten = bytesToWrite;
  return FT_OK;
}
#endif

}  // extern "C"
