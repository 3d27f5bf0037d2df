#pragma once
#include <string>

#include "whitepoint/CameraCapture.h"

struct CameraModuleCapture;

/// The real camera: OpenCV's capture on its V4L2 back end, reached through the camera
/// module. With the default back end, trying an index that has no camera takes a long
/// time and OpenCV warns about each one.
class OpenCvCapture : public CameraCapture {
 public:
  /// A capture of the camera module; null when the module cannot be loaded.
  static std::unique_ptr<OpenCvCapture> Create();
  ~OpenCvCapture() override;
  OpenCvCapture(const OpenCvCapture&) = delete;
  OpenCvCapture& operator=(const OpenCvCapture&) = delete;

  bool Open(int index) override;
  bool IsOpened() const override;
  bool Set(int property, double value) override;
  /// The frame is a copy of its own, kept when the next one is read.
  bool Read(CameraFrame& frame) override;
  void Release() override;

  /// Opens a video file instead of a device, with whichever back end reads it.
  bool OpenFile(const std::string& path);

 private:
  struct Module;
  OpenCvCapture(const Module& module, CameraModuleCapture* capture)
      : m_module(module), m_capture(capture) {}

  const Module& m_module;
  CameraModuleCapture* m_capture;
};

/// The camera module's file name, beside the executable.
extern const char* const g_cameraModuleFileName;
