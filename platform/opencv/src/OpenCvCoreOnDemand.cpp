// The few members of OpenCV's frame type the program calls, each handed on to OpenCV's
// core, which is loaded when the first frame is made instead of at start-up (it brings
// linear algebra, Fortran and threading libraries whose loading cost more start-up time
// than the main window's own). A core that cannot be loaded leaves every frame empty;
// the camera module, which needs it too, then finds no cameras and says so.
// A member the program starts to call must be added here, or linking fails.
#include <opencv2/core/mat.hpp>

#include <dlfcn.h>

namespace {

void* Core() {
  static void* const handle = dlopen(LUMAVAR_OPENCV_CORE_SONAME, RTLD_NOW | RTLD_LOCAL);
  return handle;
}

// The member named by its mangled name; null without the core.
template <typename Function>
Function Member(const char* name) {
  void* const core = Core();
  return core ? reinterpret_cast<Function>(dlsym(core, name)) : nullptr;
}

// What a default-made frame holds: no data and nothing to release.
void MakeEmpty(cv::Mat& frame) {
  frame.flags = cv::Mat::MAGIC_VAL;
  frame.dims = frame.rows = frame.cols = 0;
  frame.data = nullptr;
  frame.datastart = frame.dataend = frame.datalimit = nullptr;
  frame.allocator = nullptr;
  frame.u = nullptr;
  frame.step.p = frame.step.buf;
  frame.step.buf[0] = frame.step.buf[1] = 0;
}

}  // namespace

namespace cv {

Mat::Mat() CV_NOEXCEPT : size(&rows) {
  static const auto real = Member<void (*)(Mat*)>("_ZN2cv3MatC1Ev");
  if (real)
    real(this);
  else
    MakeEmpty(*this);
}

Mat::Mat(int rows, int cols, int type, void* data, size_t step) : size(&this->rows) {
  static const auto real = Member<void (*)(Mat*, int, int, int, void*, size_t)>(
      "_ZN2cv3MatC1EiiiPvm");
  if (real)
    real(this, rows, cols, type, data, step);
  else
    MakeEmpty(*this);
}

Mat::~Mat() {
  static const auto real = Member<void (*)(Mat*)>("_ZN2cv3MatD1Ev");
  if (real) real(this);
}

void Mat::release() {
  static const auto real = Member<void (*)(Mat*)>("_ZN2cv3Mat7releaseEv");
  if (real) real(this);
}

bool Mat::empty() const {
  static const auto real = Member<bool (*)(const Mat*)>("_ZNK2cv3Mat5emptyEv");
  return real ? real(this) : true;
}

void Mat::copyTo(OutputArray destination) const {
  static const auto real =
      Member<void (*)(const Mat*, const _OutputArray&)>("_ZNK2cv3Mat6copyToERKNS_12_OutputArrayE");
  if (real) real(this, destination);
}

}  // namespace cv
