#include "whitepoint/DmxDevice.h"

#include <wx/wx.h>

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include <cstring>

#include "platform/DeclaredFunction.h"
#include "executable_folder/ExecutableFolder.h"
#include "platform/SharedLibraryFile.h"
#include "settings/Settings.h"
#include "widgets/ModalDialogs.h"

const char* const g_ftdiDriverFileName = "libftd2xx.so";

DmxDevice g_dmxDevice;

namespace {

// The driver's function of the declared one's name and type. dlsym with a null module
// would search the whole process, so no module means no function.
#define DRIVER_FUNCTION(module, function) \
  ((module) == nullptr ? nullptr : LUMAVAR_FIND_DECLARED(module, function))

// Sleeps until at least the given time has passed on the monotonic clock, signals or not.
void SleepAtLeast(long microseconds) {
  timespec until;
  clock_gettime(CLOCK_MONOTONIC, &until);
  until.tv_nsec += microseconds * 1000;
  until.tv_sec += until.tv_nsec / 1000000000;
  until.tv_nsec %= 1000000000;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

// DMX512 asks for a break of at least 88 us and a mark after it of at least 8 us; many
// receivers want more.
constexpr long kBreakMicroseconds = 110;
constexpr long kMarkAfterBreakMicroseconds = 16;

}  // namespace

namespace {

// Always the absolute path in our own folder: never a library found on a search path.
wxString DriverPath() { return GetExecutableFolder() + g_pathSeparator + g_ftdiDriverFileName; }

void SayDriverNotLoaded() {
  ShowMessageBox("Could not load the dynamic library", "Message", wxOK | wxCENTRE);
}

// A file the loader could not map whole, or one for another machine, is no driver.
bool DriverLoadable() {
  return SharedLibraryRefusal(std::string(DriverPath().utf8_str())).empty();
}

}  // namespace

bool LoadFtdiDriver(void*& module) {
  module = DriverLoadable() ? dlopen(DriverPath().utf8_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (module == nullptr) {
    SayDriverNotLoaded();
    return false;
  }
  return true;
}

void AwaitFtdiDriver(DmxDevice& device) {
  device.m_driverAwaited = access(DriverPath().utf8_str(), R_OK) == 0;
  if (!device.m_driverAwaited) SayDriverNotLoaded();
}

void StartAwaitedFtdiDriver(DmxDevice& device) {
  if (!device.m_driverAwaited) return;
  device.m_driverAwaited = false;
  void* module = nullptr;
  if (!LoadFtdiDriver(module)) return;  // it says so itself
  device.m_module = module;
  if (!device.Open()) device.Setup();
}

bool DmxDevice::Open() {
  auto open = DRIVER_FUNCTION(m_module, FT_Open);
  if (open == nullptr) return true;
  m_status = open(0, &m_handle);
  return false;
}

bool DmxDevice::Setup() {
  auto reset = DRIVER_FUNCTION(m_module, FT_ResetDevice);
  if (reset == nullptr) return true;
  reset(m_handle);

  auto setDivisor = DRIVER_FUNCTION(m_module, FT_SetDivisor);
  if (setDivisor == nullptr) return true;
  setDivisor(m_handle, 12);  // 3 MHz / 12 = 250 000 baud

  auto setData = DRIVER_FUNCTION(m_module, FT_SetDataCharacteristics);
  if (setData == nullptr) return true;
  setData(m_handle, m_wordLength, m_stopBits, m_parity);

  auto setFlow = DRIVER_FUNCTION(m_module, FT_SetFlowControl);
  if (setFlow == nullptr) return true;
  setFlow(m_handle, m_flowControl, 0, 0);

  auto clrRts = DRIVER_FUNCTION(m_module, FT_ClrRts);
  if (clrRts == nullptr) return true;
  clrRts(m_handle);

  auto purge = DRIVER_FUNCTION(m_module, FT_Purge);
  if (purge == nullptr) return true;
  purge(m_handle, m_purgeTransmitMask);
  FT_STATUS status = purge(m_handle, m_purgeReceiveMask);
  if (status != FT_OK) m_status = status;

  // The break that starts the packet, and the mark after it, held for their minimum
  // times whatever a USB round trip takes.
  auto breakOn = DRIVER_FUNCTION(m_module, FT_SetBreakOn);
  if (breakOn == nullptr) return true;
  breakOn(m_handle);
  SleepAtLeast(kBreakMicroseconds);

  auto breakOff = DRIVER_FUNCTION(m_module, FT_SetBreakOff);
  if (breakOff == nullptr) return true;
  breakOff(m_handle);
  SleepAtLeast(kMarkAfterBreakMicroseconds);
  return false;
}

namespace {
// Never more than the frame holds, whatever m_frameLength says.
uint32_t FrameBytes(int32_t length) {
  return length < 0 ? 0u : static_cast<uint32_t>(length > DmxDevice::kFrameSize ? DmxDevice::kFrameSize : length);
}
}  // namespace

void DmxDevice::Clear() { std::memset(m_frame, 0, FrameBytes(m_frameLength)); }

void DmxDevice::SetChannel(int pos, uint8_t value) {
  if (pos >= 1 && pos <= 512) m_frame[pos] = value;
}

void DmxDevice::Write() {
  auto write = DRIVER_FUNCTION(m_module, FT_Write);
  if (write == nullptr) return;
  write(m_handle, m_frame, FrameBytes(m_frameLength), &m_bytesWritten);
}
