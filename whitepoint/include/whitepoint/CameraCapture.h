#pragma once
#include <functional>
#include <memory>

#include "whitepoint/CameraFrame.h"

/// Capture properties, in OpenCV's numbering.
enum CameraProperty : int {
  kCameraFrameWidth = 3,
  kCameraFrameHeight = 4,
  kCameraAutoExposure = 21,
};

/// One camera as the whitepoint dialog uses it: the few calls it makes of OpenCV's
/// capture. Tests put a fake in its place through the factory.
class CameraCapture {
 public:
  virtual ~CameraCapture() = default;
  /// Opens capture device index; false when there is none.
  virtual bool Open(int index) = 0;
  virtual bool IsOpened() const = 0;
  /// Sets one capture property (OpenCV's numbering: 3 width, 4 height, 21 auto exposure).
  virtual bool Set(int property, double value) = 0;
  /// Reads the next frame; false or an empty frame when none came.
  virtual bool Read(CameraFrame& frame) = 0;
  virtual void Release() = 0;
};

using CameraCaptureFactory = std::function<std::unique_ptr<CameraCapture>()>;

/// A new, unopened capture from the current factory; null when the program has no camera
/// support.
std::unique_ptr<CameraCapture> NewCameraCapture();

/// Replaces the factory for the whole process; an empty one restores the default.
void SetCameraCaptureFactory(CameraCaptureFactory factory);
