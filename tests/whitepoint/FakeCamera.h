#pragma once
// Cameras for window tests: every capture the program creates while a FakeCameras is in
// scope talks to it. It says which indices have a camera, gives frames from a function
// and records every call.
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "whitepoint/CameraCapture.h"

class FakeCameras {
 public:
  FakeCameras() {
    SetCameraCaptureFactory([this] { return std::make_unique<Capture>(this); });
  }
  ~FakeCameras() { SetCameraCaptureFactory(nullptr); }
  FakeCameras(const FakeCameras&) = delete;
  FakeCameras& operator=(const FakeCameras&) = delete;

  /// Indices at which Open succeeds.
  std::set<int> present;
  /// The frame for a read by the camera at index; an empty frame is a failed read. Unset:
  /// a uniform grey 640 x 480 frame.
  std::function<CameraFrame(int index)> frames;

  std::vector<std::string> calls;  ///< "open 2", "set 21 3", "read 0", "release", "destroy"
  /// The room the frame handed to each read already had: what a caller keeps between reads.
  std::vector<size_t> roomAtRead;
  int created = 0;
  int live = 0;  ///< captures not yet destroyed

  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
    return n;
  }

  /// A uniform frame of one colour, given as red, green, blue.
  static CameraFrame Uniform(int red, int green, int blue, int width = 640, int height = 480) {
    CameraFrame frame;
    frame.rows = height;
    frame.cols = width;
    frame.type = kCameraFrameBgr8;
    frame.step = static_cast<size_t>(width) * 3;
    frame.bytes.resize(frame.step * static_cast<size_t>(height));
    Paint(frame, 0, 0, width, height, red, green, blue);
    return frame;
  }

  /// Paints the rectangle at (x, y), width x height pixels, in one colour.
  static void Paint(CameraFrame& frame, int x, int y, int width, int height, int red, int green,
                    int blue) {
    // One row, copied: a frame is made for every read, and the camera timer's tests must
    // not wait for pixel-by-pixel loops.
    const unsigned char bgr[3] = {static_cast<unsigned char>(blue),
                                  static_cast<unsigned char>(green),
                                  static_cast<unsigned char>(red)};
    std::vector<unsigned char> run(3 * static_cast<size_t>(width));
    for (size_t i = 0; i < run.size(); i += 3) std::copy(bgr, bgr + 3, run.begin() + i);
    for (int row = y; row < y + height; ++row)
      std::copy(run.begin(), run.end(), frame.bytes.begin() + frame.step * row + 3 * x);
  }

 private:
  class Capture : public CameraCapture {
   public:
    explicit Capture(FakeCameras* owner) : m_owner(owner) {
      ++m_owner->created;
      ++m_owner->live;
    }
    ~Capture() override {
      m_owner->calls.push_back("destroy");
      --m_owner->live;
    }
    bool Open(int index) override {
      m_owner->calls.push_back("open " + std::to_string(index));
      m_index = m_owner->present.count(index) ? index : -1;
      return m_index >= 0;
    }
    bool IsOpened() const override { return m_index >= 0; }
    bool Set(int property, double value) override {
      m_owner->calls.push_back("set " + std::to_string(property) + " " +
                               std::to_string(static_cast<int>(value)));
      return m_index >= 0;
    }
    bool Read(CameraFrame& frame) override {
      m_owner->calls.push_back("read " + std::to_string(m_index));
      m_owner->roomAtRead.push_back(frame.bytes.capacity());
      if (m_index < 0) {
        frame.release();
        return false;
      }
      // Copied in, as the real capture copies the module's frame.
      const CameraFrame made = m_owner->frames ? m_owner->frames(m_index) : Uniform(128, 128, 128);
      if (made.bytes.empty()) frame.release();
      else frame.Assign(made.bytes.data(), made.rows, made.cols, made.type, made.step);
      return !frame.empty();
    }
    void Release() override {
      m_owner->calls.push_back("release");
      m_index = -1;
    }

   private:
    FakeCameras* m_owner;
    int m_index = -1;
  };
};
