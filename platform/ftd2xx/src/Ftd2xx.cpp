// The D2XX calls on top of libftdi1. A handle is only ever dereferenced after it has been
// found among the handles FT_Open gave out, so a stale or made-up handle gets an error
// status instead of a crash.
#include "platform/ftd2xx/Ftd2xx.h"

#include <ftdi.h>
#include <libusb.h>

#include <climits>
#include <mutex>
#include <set>

namespace {

struct Device {
  ftdi_context* ftdi = nullptr;
  // libftdi sets data bits, stop bits, parity and break in one request, so the line
  // settings are kept for the break calls.
  ftdi_bits_type bits = BITS_8;
  ftdi_stopbits_type stopBits = STOP_BIT_1;
  ftdi_parity_type parity = NONE;
  // Where the device sits on USB, so a second FT_Open of it gives back this handle.
  int bus = -1;
  int address = -1;
};

std::mutex g_devicesMutex;
std::set<Device*> g_devices;

Device* Find(FT_HANDLE handle) {
  std::lock_guard<std::mutex> lock(g_devicesMutex);
  auto it = g_devices.find(static_cast<Device*>(handle));
  return it == g_devices.end() ? nullptr : *it;
}

FT_STATUS Result(int libftdiResult) { return libftdiResult < 0 ? FT_IO_ERROR : FT_OK; }

FT_STATUS SetLine(Device& d, ftdi_break_type breakType) {
  return Result(ftdi_set_line_property2(d.ftdi, d.bits, d.stopBits, d.parity, breakType));
}

}  // namespace

extern "C" {

FT_STATUS FT_Open(int deviceNumber, FT_HANDLE* handle) {
  if (handle == nullptr) return FT_INVALID_PARAMETER;
  if (deviceNumber < 0) return FT_DEVICE_NOT_FOUND;
  ftdi_context* ftdi = ftdi_new();  // fails when USB cannot be reached at all
  if (ftdi == nullptr) return FT_DEVICE_NOT_FOUND;

  // Vendor and product 0: every FTDI serial chip libftdi knows.
  ftdi_device_list* list = nullptr;
  int count = ftdi_usb_find_all(ftdi, &list, 0, 0);
  ftdi_device_list* entry = list;
  for (int i = 0; entry != nullptr && i < deviceNumber; ++i) entry = entry->next;
  FT_STATUS status = FT_OK;
  int bus = -1, address = -1;
  if (count <= deviceNumber || entry == nullptr) {
    status = FT_DEVICE_NOT_FOUND;
  } else {
    bus = libusb_get_bus_number(entry->dev);
    address = libusb_get_device_address(entry->dev);
    // A device this process has open already: USB lets only one handle claim it, and the
    // program and its whitepoint dialog drive the same light, so they share the handle.
    std::lock_guard<std::mutex> lock(g_devicesMutex);
    for (Device* open : g_devices) {
      if (open->bus == bus && open->address == address) {
        ftdi_list_free(&list);
        ftdi_free(ftdi);
        *handle = open;
        return FT_OK;
      }
    }
  }
  if (status == FT_OK && ftdi_usb_open_dev(ftdi, entry->dev) < 0)  // detaches ftdi_sio itself
    status = FT_DEVICE_NOT_OPENED;
  ftdi_list_free(&list);
  if (status != FT_OK) {
    ftdi_free(ftdi);
    return status;
  }

  auto* device = new Device;
  device->ftdi = ftdi;
  device->bus = bus;
  device->address = address;
  {
    std::lock_guard<std::mutex> lock(g_devicesMutex);
    g_devices.insert(device);
  }
  *handle = device;
  return FT_OK;
}

FT_STATUS FT_Close(FT_HANDLE handle) {
  Device* d = Find(handle);
  if (d == nullptr) return FT_INVALID_HANDLE;
  {
    std::lock_guard<std::mutex> lock(g_devicesMutex);
    g_devices.erase(d);
  }
  ftdi_usb_close(d->ftdi);
  ftdi_free(d->ftdi);
  delete d;
  return FT_OK;
}

FT_STATUS FT_ResetDevice(FT_HANDLE handle) {
  Device* d = Find(handle);
  if (d == nullptr) return FT_INVALID_HANDLE;
  return Result(ftdi_usb_reset(d->ftdi));
}

FT_STATUS FT_SetDivisor(FT_HANDLE handle, uint16_t divisor) {
  Device* d = Find(handle);
  if (d == nullptr) return FT_INVALID_HANDLE;
  const int baud = divisor == 0 ? 3000000 : 3000000 / divisor;
  int r = ftdi_set_baudrate(d->ftdi, baud);
  if (r == -1) return FT_INVALID_BAUD_RATE;
  return Result(r);
}

FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, uint8_t wordLength, uint8_t stopBits,
                                    uint8_t parity) {
  Device* d = Find(handle);
  if (d == nullptr) return FT_INVALID_HANDLE;
  if ((wordLength != FT_BITS_7 && wordLength != FT_BITS_8) ||
      (stopBits != FT_STOP_BITS_1 && stopBits != FT_STOP_BITS_2) || parity > FT_PARITY_SPACE)
    return FT_INVALID_PARAMETER;
  d->bits = wordLength == FT_BITS_7 ? BITS_7 : BITS_8;
  d->stopBits = stopBits == FT_STOP_BITS_2 ? STOP_BIT_2 : STOP_BIT_1;
  d->parity = static_cast<ftdi_parity_type>(parity);  // same numbering in both
  return SetLine(*d, BREAK_OFF);
}

FT_STATUS FT_SetFlowControl(FT_HANDLE handle, uint16_t flowControl, uint8_t xon, uint8_t xoff) {
  Device* d = Find(handle);
  if (d == nullptr) return FT_INVALID_HANDLE;
  switch (flowControl) {
    case FT_FLOW_NONE: return Result(ftdi_setflowctrl(d->ftdi, SIO_DISABLE_FLOW_CTRL));
    case FT_FLOW_RTS_CTS: return Result(ftdi_setflowctrl(d->ftdi, SIO_RTS_CTS_HS));
    case FT_FLOW_DTR_DSR: return Result(ftdi_setflowctrl(d->ftdi, SIO_DTR_DSR_HS));
    case FT_FLOW_XON_XOFF: return Result(ftdi_setflowctrl_xonxoff(d->ftdi, xon, xoff));
    default: return FT_INVALID_PARAMETER;
  }
}

FT_STATUS FT_ClrRts(FT_HANDLE handle) {
  Device* d = Find(handle);
  if (d == nullptr) return FT_INVALID_HANDLE;
  return Result(ftdi_setrts(d->ftdi, 0));
}

FT_STATUS FT_Purge(FT_HANDLE handle, uint32_t mask) {
  Device* d = Find(handle);
  if (d == nullptr) return FT_INVALID_HANDLE;
  if ((mask & ~uint32_t(FT_PURGE_RX | FT_PURGE_TX)) != 0) return FT_INVALID_PARAMETER;
  FT_STATUS status = FT_OK;
  if ((mask & FT_PURGE_RX) && ftdi_tciflush(d->ftdi) < 0) status = FT_IO_ERROR;
  if ((mask & FT_PURGE_TX) && ftdi_tcoflush(d->ftdi) < 0) status = FT_IO_ERROR;
  return status;
}

FT_STATUS FT_SetBreakOn(FT_HANDLE handle) {
  Device* d = Find(handle);
  if (d == nullptr) return FT_INVALID_HANDLE;
  return SetLine(*d, BREAK_ON);
}

FT_STATUS FT_SetBreakOff(FT_HANDLE handle) {
  Device* d = Find(handle);
  if (d == nullptr) return FT_INVALID_HANDLE;
  return SetLine(*d, BREAK_OFF);
}

FT_STATUS FT_Write(FT_HANDLE handle, void* buffer, uint32_t bytesToWrite, uint32_t* bytesWritten) {
  if (bytesWritten != nullptr) *bytesWritten = 0;
  Device* d = Find(handle);
  if (d == nullptr) return FT_INVALID_HANDLE;
  if ((buffer == nullptr && bytesToWrite != 0) || bytesToWrite > INT_MAX || bytesWritten == nullptr)
    return FT_INVALID_PARAMETER;
  int n = ftdi_write_data(d->ftdi, static_cast<const unsigned char*>(buffer),
                          static_cast<int>(bytesToWrite));
  if (n < 0) return FT_IO_ERROR;
  *bytesWritten = static_cast<uint32_t>(n);
  return FT_OK;
}

}  // extern "C"
