// Camera frames into bitmaps, without a display.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/init.h>

#include "whitepoint/ConvertMatBitmapTowxBitmap.h"

namespace {

struct Bgr {
  unsigned char b, g, r;
};

// The frame as the bitmap shows it, pixel by pixel in red, green, blue.
wxImage Converted(const cv::Mat& frame) {
  wxBitmap bitmap(frame.cols, frame.rows, 24);
  EXPECT_TRUE(ConvertMatBitmapTowxBitmap(frame, bitmap));
  return bitmap.ConvertToImage();
}

// A frame whose every pixel differs from its neighbours, so a shifted row, a swapped
// channel or a lost column all show.
cv::Mat Pattern(int width, int height) {
  cv::Mat frame(height, width, CV_8UC3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      frame.at<cv::Vec3b>(y, x) = cv::Vec3b((x * 7 + y) & 0xff, (x + y * 3) & 0xff, (x ^ y) & 0xff);
  return frame;
}

void ExpectSamePixels(const cv::Mat& frame, const wxImage& image) {
  ASSERT_EQ(image.GetWidth(), frame.cols);
  ASSERT_EQ(image.GetHeight(), frame.rows);
  int wrong = 0;
  for (int y = 0; y < frame.rows; ++y)
    for (int x = 0; x < frame.cols; ++x) {
      const cv::Vec3b bgr = frame.at<cv::Vec3b>(y, x);
      if (image.GetRed(x, y) != bgr[2] || image.GetGreen(x, y) != bgr[1] ||
          image.GetBlue(x, y) != bgr[0]) {
        if (++wrong < 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
      }
    }
  EXPECT_EQ(wrong, 0);
}

class FrameConversion : public ::testing::Test {
 protected:
  wxInitializer m_wx;
};

TEST_F(FrameConversion, BlueGreenRedFramesBecomeRedGreenBluePixels) {
  struct Case {
    Bgr frame;
    unsigned char red, green, blue;
  };
  for (const Case& c : {Case{{0, 0, 255}, 255, 0, 0}, Case{{255, 0, 0}, 0, 0, 255},
                        Case{{10, 200, 30}, 30, 200, 10}}) {
    const cv::Mat frame(4, 6, CV_8UC3, cv::Scalar(c.frame.b, c.frame.g, c.frame.r));
    const wxImage image = Converted(frame);
    for (wxPoint p : {wxPoint(0, 0), wxPoint(5, 3)}) {
      EXPECT_EQ(image.GetRed(p.x, p.y), c.red);
      EXPECT_EQ(image.GetGreen(p.x, p.y), c.green);
      EXPECT_EQ(image.GetBlue(p.x, p.y), c.blue);
    }
  }
}

TEST_F(FrameConversion, EveryPixelLandsInPlaceWhateverTheRowLayout) {
  // 640 is the camera's width; 638 and 3 are not multiples of four, and a region cut out
  // of a wider frame has rows that are not contiguous.
  for (cv::Size size : {cv::Size(640, 480), cv::Size(638, 480), cv::Size(3, 2)}) {
    SCOPED_TRACE(size.width);
    const cv::Mat frame = Pattern(size.width, size.height);
    ExpectSamePixels(frame, Converted(frame));
  }
  const cv::Mat wide = Pattern(700, 60);
  const cv::Mat region = wide(cv::Rect(5, 3, 638, 50));
  ASSERT_FALSE(region.isContinuous());
  ExpectSamePixels(region, Converted(region));
}

TEST_F(FrameConversion, RefusesFramesAndBitmapsThatDoNotFit) {
  const cv::Mat good(4, 6, CV_8UC3, cv::Scalar(1, 2, 3));
  const int sizes3d[] = {2, 4, 6};
  struct Case {
    const char* what;
    cv::Mat frame;
    wxBitmap bitmap;
  };
  const Case cases[] = {
      {"empty frame", cv::Mat(), wxBitmap(6, 4, 24)},
      {"one channel", cv::Mat(4, 6, CV_8UC1, cv::Scalar(9)), wxBitmap(6, 4, 24)},
      {"four channels", cv::Mat(4, 6, CV_8UC4, cv::Scalar(9, 9, 9, 9)), wxBitmap(6, 4, 24)},
      {"16 bits", cv::Mat(4, 6, CV_16UC3, cv::Scalar(9, 9, 9)), wxBitmap(6, 4, 24)},
      {"three dimensions", cv::Mat(3, sizes3d, CV_8UC3, cv::Scalar(9, 9, 9)), wxBitmap(6, 4, 24)},
      {"invalid bitmap", good, wxBitmap()},
      {"bitmap too wide", good, wxBitmap(7, 4, 24)},
      {"bitmap too low", good, wxBitmap(6, 3, 24)},
      {"32-bit bitmap", good, wxBitmap(6, 4, 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wxBitmap bitmap = c.bitmap;
    const bool valid = bitmap.IsOk();
    EXPECT_FALSE(ConvertMatBitmapTowxBitmap(c.frame, bitmap));
    EXPECT_EQ(bitmap.IsOk(), valid);
  }
}

}  // namespace
