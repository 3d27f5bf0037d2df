#pragma once
#include <string>

#include <opencv2/videoio.hpp>

#include "whitepoint/CameraCapture.h"

/// The real camera: OpenCV's capture on its V4L2 back end. With the default back end,
/// trying an index that has no camera takes a long time and OpenCV warns about each one.
class OpenCvCapture : public CameraCapture {
 public:
  bool Open(int index) override;
  bool IsOpened() const override;
  bool Set(int property, double value) override;
  bool Read(cv::Mat& frame) override;
  void Release() override;

  /// Opens a video file instead of a device, with whichever back end reads it.
  bool OpenFile(const std::string& path);

 private:
  cv::VideoCapture m_capture;
};
