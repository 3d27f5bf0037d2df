// Camera frames into bitmaps, without a display.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/init.h>

#include "whitepoint/ConvertMatBitmapTowxBitmap.h"

namespace {

// One pixel in the frame's own byte order, blue first, as the frame bytes are laid out.
struct Bgr {
  unsigned char b, g, r;
};

// The frame as the bitmap shows it, pixel by pixel in red, green, blue.
wxImage Converted(const CameraFrame& frame) {
  // The bitmap is made exactly the frame's size at 24 bits, the shape the conversion accepts; a
  // 32-bit or mis-sized bitmap is refused.
  wxBitmap bitmap(frame.cols, frame.rows, 24);
  EXPECT_TRUE(ConvertMatBitmapTowxBitmap(frame, bitmap));
  // Reading back through a wxImage gives per-pixel red, green and blue, whatever the bitmap's own
  // layout.
  return bitmap.ConvertToImage();
}

// rows x cols pixels of the type, rows step bytes apart (at least the row's own length).
CameraFrame Frame(int rows, int cols, int type = kCameraFrameBgr8, size_t step = 0,
                  int fill = 9) {
  CameraFrame frame;
  frame.rows = rows;
  frame.cols = cols;
  frame.type = type;
  // A step of 0 means packed rows of 3 bytes per pixel, e.g. 6 columns give 18 bytes; the
  // non-colour cases below pass their own step.
  frame.step = step ? step : static_cast<size_t>(cols) * 3;
  // The buffer covers every row's padding too, so bytes between a row's last pixel and the next
  // row also hold the fill value.
  frame.bytes.assign(frame.step * static_cast<size_t>(rows), static_cast<unsigned char>(fill));
  return frame;
}

// Row y starts step * y bytes in and pixel x sits 3 * x bytes into it, e.g. step 2100, pixel (2,
// 1) is at byte 2106.
const unsigned char* PixelOf(const CameraFrame& frame, int x, int y) {
  return &frame.bytes[frame.step * static_cast<size_t>(y) + 3 * static_cast<size_t>(x)];
}

// A frame whose every pixel differs from its neighbours, so a shifted row, a swapped
// channel or a lost column all show.
CameraFrame Pattern(int width, int height, size_t step = 0) {
  // Padding keeps 0xee, so a conversion that reads padding as pixels shows up as wrong colours.
  CameraFrame frame = Frame(height, width, kCameraFrameBgr8, step, 0xee);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char* bgr = const_cast<unsigned char*>(PixelOf(frame, x, y));
      // At pixel (3, 2) the channels are blue 23, green 9, red 1; masking keeps each formula in
      // byte range for the 640-wide frames.
      bgr[0] = static_cast<unsigned char>((x * 7 + y) & 0xff);
      bgr[1] = static_cast<unsigned char>((x + y * 3) & 0xff);
      bgr[2] = static_cast<unsigned char>((x ^ y) & 0xff);
    }
  return frame;
}

void ExpectSamePixels(const CameraFrame& frame, const wxImage& image) {
  // These assertions return before the loop, so a size mismatch never reads outside the image.
  ASSERT_EQ(image.GetWidth(), frame.cols);
  ASSERT_EQ(image.GetHeight(), frame.rows);
  // Every mismatch is counted, but only the first four are reported one by one, so a wholly wrong
  // 640 x 480 frame stays readable.
  int wrong = 0;
  for (int y = 0; y < frame.rows; ++y)
    for (int x = 0; x < frame.cols; ++x) {
      const unsigned char* bgr = PixelOf(frame, x, y);
      if (image.GetRed(x, y) != bgr[2] || image.GetGreen(x, y) != bgr[1] ||
          image.GetBlue(x, y) != bgr[0]) {
        if (++wrong < 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
      }
    }
  EXPECT_EQ(wrong, 0);
}

class FrameConversion : public ::testing::Test {
 protected:
  // Keeps wxWidgets initialised for the whole test, which bitmap creation needs.
  wxInitializer m_wx;
};

TEST_F(FrameConversion, BlueGreenRedFramesBecomeRedGreenBluePixels) {
  struct Case {
    Bgr frame;
    unsigned char red, green, blue;
  };
  for (const Case& c : {Case{{0, 0, 255}, 255, 0, 0}, Case{{255, 0, 0}, 0, 0, 255},
                        Case{{10, 200, 30}, 30, 200, 10}}) {
    CameraFrame frame = Frame(4, 6);
    // A packed 4 x 6 frame holds 72 bytes, a multiple of 3, so stepping by 3 reaches every pixel.
    for (size_t i = 0; i < frame.bytes.size(); i += 3) {
      frame.bytes[i] = c.frame.b;
      frame.bytes[i + 1] = c.frame.g;
      frame.bytes[i + 2] = c.frame.r;
    }
    const wxImage image = Converted(frame);
    // The first pixel and the last one, (5, 3), cover both ends of the buffer.
    for (wxPoint p : {wxPoint(0, 0), wxPoint(5, 3)}) {
      EXPECT_EQ(image.GetRed(p.x, p.y), c.red);
      EXPECT_EQ(image.GetGreen(p.x, p.y), c.green);
      EXPECT_EQ(image.GetBlue(p.x, p.y), c.blue);
    }
  }
}

TEST_F(FrameConversion, EveryPixelLandsInPlaceWhateverTheRowLayout) {
  // 640 is the camera's width; 638 and 3 are not multiples of four, and rows may be
  // longer than their pixels.
  struct Case {
    int width, height;
    size_t step;
  };
  // A 638-wide row takes 1914 bytes; step 2100 adds 186 bytes of padding per row.
  for (const Case& c : {Case{640, 480, 0}, Case{638, 480, 0}, Case{3, 2, 0}, Case{638, 50, 2100}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", step " << c.step);
    const CameraFrame frame = Pattern(c.width, c.height, c.step);
    ExpectSamePixels(frame, Converted(frame));
  }
}

TEST_F(FrameConversion, RefusesFramesAndBitmapsThatDoNotFit) {
  const CameraFrame good = Frame(4, 6);
  CameraFrame cutShort = Frame(4, 6);
  // 71 of 72 bytes: the last pixel's red byte is missing.
  cutShort.bytes.resize(cutShort.bytes.size() - 1);
  CameraFrame rowsOverlap = Frame(4, 6);
  // 17 bytes is less than the 18 a row of 6 pixels needs.
  rowsOverlap.step = 17;
  struct Case {
    const char* what;
    CameraFrame frame;
    wxBitmap bitmap;
  };
  // Steps 6, 24 and 36 give rows room for 1, 4 and 6 bytes per pixel, so only the type can cause
  // those refusals.
  const Case cases[] = {
      {"empty frame", CameraFrame(), wxBitmap(6, 4, 24)},
      {"one channel", Frame(4, 6, 0, 6), wxBitmap(6, 4, 24)},
      {"four channels", Frame(4, 6, 24, 24), wxBitmap(6, 4, 24)},
      {"16 bits", Frame(4, 6, 18, 36), wxBitmap(6, 4, 24)},
      {"bytes end inside the last row", cutShort, wxBitmap(6, 4, 24)},
      {"rows shorter than their pixels", rowsOverlap, wxBitmap(6, 4, 24)},
      {"invalid bitmap", good, wxBitmap()},
      {"bitmap too wide", good, wxBitmap(7, 4, 24)},
      {"bitmap too low", good, wxBitmap(6, 3, 24)},
      {"32-bit bitmap", good, wxBitmap(6, 4, 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case works on its own copy; a refusal must leave the bitmap's validity as it was.
    wxBitmap bitmap = c.bitmap;
    const bool valid = bitmap.IsOk();
    EXPECT_FALSE(ConvertMatBitmapTowxBitmap(c.frame, bitmap));
    EXPECT_EQ(bitmap.IsOk(), valid);
  }
}

}  // namespace
