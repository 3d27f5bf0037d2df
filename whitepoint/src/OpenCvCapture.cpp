#include "whitepoint/OpenCvCapture.h"

#include <opencv2/core/utils/logger.hpp>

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

}  // namespace

bool OpenCvCapture::Open(int index) {
  QuietOpenCv quiet;
  return m_capture.open(index, cv::CAP_V4L2);
}

bool OpenCvCapture::OpenFile(const std::string& path) {
  QuietOpenCv quiet;
  return m_capture.open(path, cv::CAP_ANY);
}

bool OpenCvCapture::IsOpened() const { return m_capture.isOpened(); }

bool OpenCvCapture::Set(int property, double value) { return m_capture.set(property, value); }

bool OpenCvCapture::Read(cv::Mat& frame) { return m_capture.read(frame); }

void OpenCvCapture::Release() { m_capture.release(); }
