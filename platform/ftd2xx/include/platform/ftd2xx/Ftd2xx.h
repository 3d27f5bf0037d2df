#pragma once
// The FTDI D2XX calls the program makes, as our driver library exports them: device 0
// opened, the line set to DMX512 (250 000 baud, 8N2, no flow control), a break, frames
// written. Statuses follow the D2XX convention: 0 is success.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FTD2XX_API __attribute__((visibility("default")))

typedef void* FT_HANDLE;
typedef uint32_t FT_STATUS;

enum {
  FT_OK = 0,
  FT_INVALID_HANDLE = 1,
  FT_DEVICE_NOT_FOUND = 2,
  FT_DEVICE_NOT_OPENED = 3,
  FT_IO_ERROR = 4,
  FT_INSUFFICIENT_RESOURCES = 5,
  FT_INVALID_PARAMETER = 6,
  FT_INVALID_BAUD_RATE = 7,
  FT_OTHER_ERROR = 18
};

enum { FT_BITS_7 = 7, FT_BITS_8 = 8 };
enum { FT_STOP_BITS_1 = 0, FT_STOP_BITS_2 = 2 };
enum { FT_PARITY_NONE = 0, FT_PARITY_ODD = 1, FT_PARITY_EVEN = 2, FT_PARITY_MARK = 3, FT_PARITY_SPACE = 4 };
enum { FT_FLOW_NONE = 0x0000, FT_FLOW_RTS_CTS = 0x0100, FT_FLOW_DTR_DSR = 0x0200, FT_FLOW_XON_XOFF = 0x0400 };
enum { FT_PURGE_RX = 1, FT_PURGE_TX = 2 };

// Exported with C linkage (the libraries build with hidden visibility). Every call on a handle FT_Open did not give returns
// FT_INVALID_HANDLE.
// A device this process has open already is not opened again: its handle comes back.
FTD2XX_API FT_STATUS FT_Open(int deviceNumber, FT_HANDLE* handle);
FTD2XX_API FT_STATUS FT_Close(FT_HANDLE handle);
FTD2XX_API FT_STATUS FT_ResetDevice(FT_HANDLE handle);
FTD2XX_API FT_STATUS FT_SetDivisor(FT_HANDLE handle, uint16_t divisor);  // baud = 3 MHz / divisor
FTD2XX_API FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, uint8_t wordLength, uint8_t stopBits,
                                               uint8_t parity);
FTD2XX_API FT_STATUS FT_SetFlowControl(FT_HANDLE handle, uint16_t flowControl, uint8_t xon, uint8_t xoff);
FTD2XX_API FT_STATUS FT_ClrRts(FT_HANDLE handle);
FTD2XX_API FT_STATUS FT_Purge(FT_HANDLE handle, uint32_t mask);
FTD2XX_API FT_STATUS FT_SetBreakOn(FT_HANDLE handle);
FTD2XX_API FT_STATUS FT_SetBreakOff(FT_HANDLE handle);
FTD2XX_API FT_STATUS FT_Write(FT_HANDLE handle, void* buffer, uint32_t bytesToWrite, uint32_t* bytesWritten);

// The same functions as the loader finds them by name.
typedef FT_STATUS (*FT_Open_Fn)(int, FT_HANDLE*);
typedef FT_STATUS (*FT_Close_Fn)(FT_HANDLE);
typedef FT_STATUS (*FT_ResetDevice_Fn)(FT_HANDLE);
typedef FT_STATUS (*FT_SetDivisor_Fn)(FT_HANDLE, uint16_t);
typedef FT_STATUS (*FT_SetDataCharacteristics_Fn)(FT_HANDLE, uint8_t, uint8_t, uint8_t);
typedef FT_STATUS (*FT_SetFlowControl_Fn)(FT_HANDLE, uint16_t, uint8_t, uint8_t);
typedef FT_STATUS (*FT_ClrRts_Fn)(FT_HANDLE);
typedef FT_STATUS (*FT_Purge_Fn)(FT_HANDLE, uint32_t);
typedef FT_STATUS (*FT_SetBreakOn_Fn)(FT_HANDLE);
typedef FT_STATUS (*FT_SetBreakOff_Fn)(FT_HANDLE);
typedef FT_STATUS (*FT_Write_Fn)(FT_HANDLE, void*, uint32_t, uint32_t*);

#ifdef __cplusplus
}
#endif
