#pragma once
// The camera module: OpenCV's capture in a library of its own, which the program loads
// from its folder only when it first looks for cameras, so start-up does not load the
// codecs and video stacks OpenCV's capture brings. A plain C interface: a capture is an
// opaque handle, a frame is a view of bytes the capture owns.
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CAMERA_MODULE_API __attribute__((visibility("default")))

typedef struct CameraModuleCapture CameraModuleCapture;

/// The latest frame: rows x cols pixels of OpenCV element type `type` (16 for 8-bit
/// blue, green, red), rows `step` bytes apart with no gap between them, rows x step bytes
/// in all. Empty (data null, rows and cols 0) when no frame came. Valid until the next
/// read, release or delete of its capture.
typedef struct {
  const unsigned char* data;
  int rows;
  int cols;
  int type;
  size_t step;
} CameraModuleFrame;

/// A new capture, not open; null when out of memory.
CAMERA_MODULE_API CameraModuleCapture* CameraModule_New(void);
CAMERA_MODULE_API void CameraModule_Delete(CameraModuleCapture* capture);
/// Opens capture device index on the V4L2 back end; non-zero on success. A missing device
/// is an expected answer and prints nothing.
CAMERA_MODULE_API int CameraModule_OpenDevice(CameraModuleCapture* capture, int index);
/// Opens a video file with whichever back end reads it; non-zero on success.
CAMERA_MODULE_API int CameraModule_OpenFile(CameraModuleCapture* capture, const char* path);
CAMERA_MODULE_API int CameraModule_IsOpened(const CameraModuleCapture* capture);
/// Sets a capture property (OpenCV's numbering); non-zero when the capture took it.
CAMERA_MODULE_API int CameraModule_Set(CameraModuleCapture* capture, int property, double value);
/// Reads the next frame into *frame; non-zero when the capture reported one.
CAMERA_MODULE_API int CameraModule_Read(CameraModuleCapture* capture, CameraModuleFrame* frame);
CAMERA_MODULE_API void CameraModule_Release(CameraModuleCapture* capture);

#ifdef __cplusplus
}
#endif
