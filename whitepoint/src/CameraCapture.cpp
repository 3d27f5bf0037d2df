/*
 * Hands out camera captures. A factory set with SetCameraCaptureFactory takes precedence; without
 * one, each call makes an OpenCvCapture, which is null when the module cannot load.
 */
#include "whitepoint/CameraCapture.h"

#include <utility>

#include "whitepoint/OpenCvCapture.h"

namespace {

std::unique_ptr<CameraCapture> DefaultCapture() { return OpenCvCapture::Create(); }

CameraCaptureFactory& Factory() {
  static CameraCaptureFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<CameraCapture> NewCameraCapture() {
  const CameraCaptureFactory& factory = Factory();
  return factory ? factory() : DefaultCapture();
}

void SetCameraCaptureFactory(CameraCaptureFactory factory) { Factory() = std::move(factory); }
