#pragma once
#include <cstddef>
#include <vector>

/// OpenCV's element type number of the frames cameras deliver: 8 bits each of blue, green
/// and red.
constexpr int kCameraFrameBgr8 = 16;

/// One camera frame, a copy of the capture's bytes kept when the capture reads on:
/// rows x cols pixels of OpenCV element type `type`, each row `step` bytes long. The
/// camera module's own frame type does not leave it, so the program needs no OpenCV.
struct CameraFrame {
  int rows = 0;
  int cols = 0;
  int type = 0;
  size_t step = 0;
  std::vector<unsigned char> bytes;

  bool empty() const { return rows <= 0 || cols <= 0 || bytes.empty(); }
  void release() { *this = CameraFrame(); }
};
