// The real capture through the camera module, reading a video file written here with
// OpenCV, and looking for cameras on a machine that has none.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/init.h>

#include "support/TempDir.h"
#include "whitepoint/CameraCapture.h"
#include "whitepoint/ConvertMatBitmapTowxBitmap.h"
#include "whitepoint/MeasurePick.h"
#include "whitepoint/OpenCvCapture.h"

namespace {

struct Rgb {
  int red, green, blue;
};

TEST(OpenCvCapture, VideoFileFramesMeasureAsWrittenInOrder) {
  wxInitializer wx;
  TempDir dir;
  const std::string path = dir.File("colours.avi");
  // Distinct, unsaturated colours: a swapped pair of channels or a frame out of order
  // shows at once, and MJPEG's loss stays well inside the tolerance.
  const std::vector<Rgb> colours = {{200, 40, 40}, {40, 180, 60}, {50, 60, 210}, {120, 120, 30}};
  {
    cv::VideoWriter writer(path, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10,
                           cv::Size(640, 480));
    ASSERT_TRUE(writer.isOpened());
    for (const Rgb& c : colours)
      writer.write(cv::Mat(480, 640, CV_8UC3, cv::Scalar(c.blue, c.green, c.red)));
  }

  std::unique_ptr<OpenCvCapture> opened = OpenCvCapture::Create();
  ASSERT_NE(opened, nullptr) << "the camera module is not beside the test";
  OpenCvCapture& capture = *opened;
  ASSERT_TRUE(capture.OpenFile(path));
  EXPECT_TRUE(capture.IsOpened());
  CameraFrame previous;
  for (const Rgb& c : colours) {
    CameraFrame frame;
    ASSERT_TRUE(capture.Read(frame));
    ASSERT_EQ(frame.cols, 640);
    ASSERT_EQ(frame.rows, 480);
    wxBitmap bitmap(frame.cols, frame.rows, 24);
    ASSERT_TRUE(ConvertMatBitmapTowxBitmap(frame, bitmap));
    const PickMeasurement m = MeasurePick(bitmap.ConvertToImage(), 0.5f, 0.5f, 30);
    ASSERT_EQ(m.pixels, 3600);
    EXPECT_NEAR(m.red, c.red, 4);
    EXPECT_NEAR(m.green, c.green, 4);
    EXPECT_NEAR(m.blue, c.blue, 4);
    // A frame read earlier keeps its picture when the next one arrives.
    if (!previous.empty()) EXPECT_NE(previous.bytes, frame.bytes);
    previous = frame;
  }
  CameraFrame after;
  EXPECT_TRUE(!capture.Read(after) || after.empty());
  capture.Release();
  EXPECT_FALSE(capture.IsOpened());
}

TEST(OpenCvCapture, NoCameraAtAnyIndexOpensNothingAndWarnsNothing) {
  // The program's capture is the real one unless a test replaced it.
  std::unique_ptr<CameraCapture> probe = NewCameraCapture();
  ASSERT_NE(dynamic_cast<OpenCvCapture*>(probe.get()), nullptr);
  testing::internal::CaptureStderr();
  int found = 0;
  for (int index = 0; index < 50; ++index) {
    if (probe->Open(index)) ++found;
    probe->Release();
  }
  const std::string warnings = testing::internal::GetCapturedStderr();
  if (found > 0) GTEST_SKIP() << "this machine has a camera";
  // Not finding a camera is normal; it is not worth a line per index on the terminal.
  EXPECT_EQ(warnings, "");
  EXPECT_FALSE(probe->IsOpened());
  CameraFrame frame;
  EXPECT_FALSE(probe->Read(frame) && !frame.empty());
}

}  // namespace
