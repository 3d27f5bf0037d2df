#pragma once
#include <cstdint>

#include "platform/ftd2xx/Ftd2xx.h"

/// The FTDI driver library the program loads from its own folder.
extern const char* const g_ftdiDriverFileName;  // "libftd2xx.so"

/// One DMX512 frame and the FTDI USB-DMX interface it goes out through. A plain record:
/// copies share the driver module and the device handle. Every driver function is looked
/// up by name right before it is called.
struct DmxDevice {
  static constexpr int kFrameSize = 513;

  uint8_t m_frame[kFrameSize] = {};  ///< byte 0 start code, bytes 1..512 slots 1..512
  int32_t m_frameLength = kFrameSize;
  FT_HANDLE m_handle = nullptr;
  uint32_t m_bytesWritten = 0;
  FT_STATUS m_status = FT_OK;  ///< status of the last open, or of a failed receive purge
  void* m_module = nullptr;    ///< the loaded driver library (dlopen handle)
  uint8_t m_wordLength = FT_BITS_8;
  uint8_t m_stopBits = FT_STOP_BITS_2;
  uint8_t m_parity = FT_PARITY_NONE;
  uint16_t m_flowControl = FT_FLOW_NONE;
  uint32_t m_purgeReceiveMask = FT_PURGE_RX;
  uint32_t m_purgeTransmitMask = FT_PURGE_TX;
  bool m_verbose = false;
  bool m_driverAwaited = false;  ///< start-up found the driver; the first use of DMX loads it

  /// Opens device 0. True (failure) only when the driver has no FT_Open; the driver's
  /// status is kept in m_status whatever it is.
  bool Open();
  /// Resets the device, sets the line to 250 000 baud 8N2 without flow control, clears
  /// RTS, purges both buffers and sends a break of at least 110 us followed by a mark of
  /// at least 16 us (monotonic clock). True (failure) at the first function
  /// the driver lacks; the driver's statuses are not acted on.
  bool Setup();
  /// Zeroes the frame, start code included.
  void Clear();
  /// Sets slot pos (1..512); any other position changes nothing.
  void SetChannel(int pos, uint8_t value);
  /// Sends the 513-byte frame when the driver has FT_Write.
  void Write();
};

/// The program's one device, without a driver until DMX is first used.
extern DmxDevice g_dmxDevice;

/// Start-up's part: the first use of DMX is to load the driver into device, not start-up
/// (it brings libftdi1, libusb and libudev). A driver missing from GetExecutableFolder()
/// is said at once, as a failed load is, and nothing is awaited then.
void AwaitFtdiDriver(DmxDevice& device);
/// The first use of DMX: loads the driver start-up awaited into device, opens device 0
/// and sets the line up (unless the open failed). Does nothing when no driver is awaited,
/// so only the first call acts.
void StartAwaitedFtdiDriver(DmxDevice& device);

/// Loads the driver from GetExecutableFolder(), unless its headers say the loader could
/// not map it whole. On failure shows "Could not load the dynamic library" and returns
/// false with module null.
bool LoadFtdiDriver(void*& module);
