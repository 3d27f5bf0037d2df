// OpenCV's capture behind the module's C interface.
#include "platform/camera/CameraModule.h"

#include <new>

#include <opencv2/core/utils/logger.hpp>
#include <opencv2/videoio.hpp>

struct CameraModuleCapture {
  cv::VideoCapture capture;
  cv::Mat frame;
  cv::Mat packed;  // a frame with gaps between its rows, without them; kept from read to read
};

namespace {

// A missing device is an expected answer when looking for cameras, not worth a warning
// on the terminal for every index tried.
class QuietOpenCv {
 public:
  QuietOpenCv() : m_level(cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_ERROR)) {}
  ~QuietOpenCv() { cv::utils::logging::setLogLevel(m_level); }
  QuietOpenCv(const QuietOpenCv&) = delete;
  QuietOpenCv& operator=(const QuietOpenCv&) = delete;

 private:
  cv::utils::logging::LogLevel m_level;
};

// No exception may cross the C interface: OpenCV's become a failure.
template <class F>
int Guarded(F f) {
  try {
    return f() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace

CameraModuleCapture* CameraModule_New(void) { return new (std::nothrow) CameraModuleCapture; }

void CameraModule_Delete(CameraModuleCapture* capture) { delete capture; }

int CameraModule_OpenDevice(CameraModuleCapture* capture, int index) {
  // The default back end takes a long time over an index without a camera.
  QuietOpenCv quiet;
  return Guarded([&] { return capture->capture.open(index, cv::CAP_V4L2); });
}

int CameraModule_OpenFile(CameraModuleCapture* capture, const char* path) {
  QuietOpenCv quiet;
  return Guarded([&] { return capture->capture.open(path, cv::CAP_ANY); });
}

int CameraModule_IsOpened(const CameraModuleCapture* capture) {
  return capture->capture.isOpened() ? 1 : 0;
}

int CameraModule_Set(CameraModuleCapture* capture, int property, double value) {
  return Guarded([&] { return capture->capture.set(property, value); });
}

int CameraModule_Read(CameraModuleCapture* capture, CameraModuleFrame* frame) {
  const cv::Mat* handed = &capture->frame;
  const int read = Guarded([&] {
    if (!capture->capture.read(capture->frame)) return false;
    // Handed on as rows times step bytes, which a frame with gaps between rows is not: it
    // is copied into a buffer that stays, as the capture's own frame does.
    const cv::Mat& m = capture->frame;
    if (!m.empty() && !m.isContinuous()) {
      m.copyTo(capture->packed);
      handed = &capture->packed;
    }
    return true;
  });
  const cv::Mat& m = *handed;
  *frame = CameraModuleFrame{nullptr, 0, 0, 0, 0};
  // Only a picture can be handed on as rows of pixels; without gaps, a row's length is
  // its step.
  if (!m.empty() && m.dims == 2 && m.isContinuous())
    *frame = CameraModuleFrame{m.data, m.rows, m.cols, m.type(), m.cols * m.elemSize()};
  return read;
}

void CameraModule_Release(CameraModuleCapture* capture) {
  Guarded([&] {
    capture->capture.release();
    return true;
  });
  capture->frame.release();
}
