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
  /// Empty again; the buffer is kept for the next frame, so a frame that lives from grab to
  /// grab takes its memory once.
  void release() {
    rows = cols = type = 0;
    step = 0;
    bytes.clear();
  }
  /// A copy of rows x step bytes at data, into the buffer kept from the frame before.
  void Assign(const unsigned char* data, int frameRows, int frameCols, int frameType, size_t frameStep) {
    rows = frameRows;
    cols = frameCols;
    type = frameType;
    step = frameStep;
    bytes.assign(data, data + frameStep * static_cast<size_t>(frameRows));
  }
};
