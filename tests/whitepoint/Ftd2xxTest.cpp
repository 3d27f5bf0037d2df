// The real driver library on libftdi1, on a machine with no FTDI device attached.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "executable_folder/ExecutableFolder.h"
#include "platform/ftd2xx/Ftd2xx.h"
#include "whitepoint/DmxDevice.h"

namespace {

// Loads the driver the build puts in the program folder, by its file name, and looks its functions
// up by name in each test.
class RealDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests run from the program's folder, where the build puts the driver.
    std::string path = std::string(GetExecutableFolder().utf8_str()) + "/" + g_ftdiDriverFileName;
    m_module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Failing here ends the test before any lookup runs on a null module.
    ASSERT_NE(m_module, nullptr) << dlerror();
  }
  template <class F>
  F Fn(const char* name) {
    auto f = reinterpret_cast<F>(dlsym(m_module, name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  void* m_module = nullptr;
};

TEST_F(RealDriver, OpenFindsNoDeviceAndLeavesTheHandleEmpty) {
  FT_HANDLE handle = nullptr;
  FT_STATUS status = Fn<FT_Open_Fn>("FT_Open")(0, &handle);
  // Either status passes; the test only needs opening index 0 to fail and leave the handle null.
  EXPECT_TRUE(status == FT_DEVICE_NOT_FOUND || status == FT_DEVICE_NOT_OPENED) << status;
  EXPECT_EQ(handle, nullptr);
  // A null out-parameter is rejected as a bad parameter and index -1 as no device.
  EXPECT_EQ(Fn<FT_Open_Fn>("FT_Open")(0, nullptr), FT_INVALID_PARAMETER);
  EXPECT_EQ(Fn<FT_Open_Fn>("FT_Open")(-1, &handle), FT_DEVICE_NOT_FOUND);
}

TEST_F(RealDriver, EveryCallOnAHandleItNeverGaveOutFails) {
  int notADevice = 0;
  // A null handle and the address of a local int: FT_Open returned neither of them.
  for (FT_HANDLE handle : {static_cast<FT_HANDLE>(nullptr), static_cast<FT_HANDLE>(&notADevice)}) {
    SCOPED_TRACE(handle == nullptr ? "null handle" : "foreign handle");
    EXPECT_EQ(Fn<FT_ResetDevice_Fn>("FT_ResetDevice")(handle), FT_INVALID_HANDLE);
    EXPECT_EQ(Fn<FT_SetDivisor_Fn>("FT_SetDivisor")(handle, 12), FT_INVALID_HANDLE);
    EXPECT_EQ(Fn<FT_SetDataCharacteristics_Fn>("FT_SetDataCharacteristics")(handle, 8, 2, 0),
              FT_INVALID_HANDLE);
    EXPECT_EQ(Fn<FT_SetFlowControl_Fn>("FT_SetFlowControl")(handle, 0, 0, 0), FT_INVALID_HANDLE);
    EXPECT_EQ(Fn<FT_ClrRts_Fn>("FT_ClrRts")(handle), FT_INVALID_HANDLE);
    EXPECT_EQ(Fn<FT_Purge_Fn>("FT_Purge")(handle, FT_PURGE_TX), FT_INVALID_HANDLE);
    EXPECT_EQ(Fn<FT_Purge_Fn>("FT_Purge")(handle, FT_PURGE_RX), FT_INVALID_HANDLE);
    EXPECT_EQ(Fn<FT_SetBreakOn_Fn>("FT_SetBreakOn")(handle), FT_INVALID_HANDLE);
    EXPECT_EQ(Fn<FT_SetBreakOff_Fn>("FT_SetBreakOff")(handle), FT_INVALID_HANDLE);
    unsigned char frame[513] = {};
    // Starting at 77 lets the check below show that FT_Write sets the count to 0 when it fails.
    uint32_t written = 77;
    EXPECT_EQ(Fn<FT_Write_Fn>("FT_Write")(handle, frame, 513, &written), FT_INVALID_HANDLE);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(Fn<FT_Close_Fn>("FT_Close")(handle), FT_INVALID_HANDLE);
  }
}

TEST_F(RealDriver, StartUpWithoutADeviceRunsThroughSilently) {
  DmxDevice device;
  ASSERT_TRUE(LoadFtdiDriver(device.m_module));  // from the real program folder
  // False means FT_Open was found; the failure itself is carried only in m_status.
  EXPECT_FALSE(device.Open());
  EXPECT_NE(device.m_status, FT_OK);
  EXPECT_FALSE(device.Setup());  // every function is there; their failures are not acted on
  device.SetChannel(1, 255);
  device.Write();
  // Zero bytes written shows that Write without an open handle sends nothing.
  EXPECT_EQ(device.m_bytesWritten, 0u);
}

}  // namespace
