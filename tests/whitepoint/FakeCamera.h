#pragma once
// Cameras for window tests: every capture the program creates while a FakeCameras is in
// scope talks to it. It says which indices have a camera, gives frames from a function
// and records every call.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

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
  /// The frame for a read by the camera at index; an empty Mat is a failed read. Unset:
  /// a uniform grey 640 x 480 frame.
  std::function<cv::Mat(int index)> frames;

  std::vector<std::string> calls;  ///< "open 2", "set 21 3", "read 0", "release", "destroy"
  int created = 0;
  int live = 0;  ///< captures not yet destroyed

  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
    return n;
  }

  /// A uniform frame of one colour, given as red, green, blue.
  static cv::Mat Uniform(int red, int green, int blue, int width = 640, int height = 480) {
    return cv::Mat(height, width, CV_8UC3, cv::Scalar(blue, green, red));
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
    bool Read(cv::Mat& frame) override {
      m_owner->calls.push_back("read " + std::to_string(m_index));
      if (m_index < 0) {
        frame.release();
        return false;
      }
      frame = m_owner->frames ? m_owner->frames(m_index) : Uniform(128, 128, 128);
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
