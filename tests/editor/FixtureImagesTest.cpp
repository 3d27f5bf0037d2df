/*
 * Exercises fixture image handling from file to finished bitmap: LoadFixtureBitmap for the image,
 * mask and icon kinds, RenderIconBitmap and MakeIconThumbnail for the 128 x 128 button picture,
 * MakeTextureBytes for the 1024 x 1024 RGB texture, MakeMaskBitmap for the black-and-white mask,
 * and IconToImage for showing an icon as a wxImage. Inputs are built in memory or written to a
 * TempDir with FreeImage. Many results are checked against FreeImage's own rescaling, tone mapping
 * or thumbnails, within one level per channel. RecordedMessages captures the messages a refused
 * file raises, and the JPEG test measures the peak resident memory of the DecoderProcess that does
 * the loading.
 */
#include "support/TestImages.h"
#include <wx/wx.h>

#include "editor/FixtureImages.h"
#include "imageloader/DecoderProcess.h"

#include "support/HostileImages.h"
#include "support/HostileRefusals.h"
#include "support/ProcessFields.h"
#include "support/RecordedMessages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

using testimages::Bitmap;
using testimages::FloatImage;

// A 24-bit bitmap of one colour, set pixel by pixel through FreeImage_SetPixelColor so FreeImage
// places each channel.
Bitmap ByteImage(int w, int h, BYTE r, BYTE g, BYTE b) {
  Bitmap bmp(FreeImage_Allocate(w, h, 24));
  RGBQUAD c{};
  c.rgbRed = r;
  c.rgbGreen = g;
  c.rgbBlue = b;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) FreeImage_SetPixelColor(bmp.get(), col, row, &c);
  return bmp;
}

// A 32-bit bitmap of one colour and alpha, written straight into each scanline, 4 bytes a pixel,
// at the FI_RGBA channel offsets.
Bitmap Bytes32(int w, int h, BYTE r, BYTE g, BYTE b, BYTE a) {
  Bitmap bmp(FreeImage_Allocate(w, h, 32));
  for (int row = 0; row < h; ++row) {
    BYTE* p = FreeImage_GetScanLine(bmp.get(), row);
    for (int col = 0; col < w; ++col, p += 4) {
      p[FI_RGBA_RED] = r;
      p[FI_RGBA_GREEN] = g;
      p[FI_RGBA_BLUE] = b;
      p[FI_RGBA_ALPHA] = a;
    }
  }
  return bmp;
}

struct Rgb {
  int r, g, b;
  int Sum() const { return r + g + b; }
};

// Reads a pixel of a 24-bit FreeImage bitmap, 3 bytes each, where row 0 is the bottom row as
// FreeImage stores it.
Rgb PixelAt(FIBITMAP* b, int col, int row) {
  const BYTE* p = FreeImage_GetScanLine(b, row) + 3 * col;
  return {p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE]};
}

// Reads a wxImage pixel; here row 0 is the top.
Rgb PixelAt(const wxImage& image, int x, int y) {
  return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// Writes the bitmap under name in dir, fails the test if FreeImage cannot save it, and returns the
// path either way.
std::string Save(const TempDir& dir, FIBITMAP* b, FREE_IMAGE_FORMAT format, const std::string& name,
                 int flags = 0) {
  std::string path = dir.File(name);
  EXPECT_TRUE(FreeImage_Save(format, b, path.c_str(), flags)) << name;
  return path;
}

// The sample images of the loading tests, each written by FreeImage: red on the left half.
struct Sample {
  const char* name;
  std::function<Bitmap()> make;
  FREE_IMAGE_FORMAT format;
  bool loads;  // as a fixture image (float RGB can be made of it)
};

Bitmap RedLeftFloat() {
  // Red at level 4, beyond the byte range, fills columns 0 to 199; the rest is black.
  return FloatImage(400, 200, [](int col, int) { return col < 200 ? FIRGBF{4, 0, 0} : FIRGBF{0, 0, 0}; });
}

std::vector<Sample> Samples() {
  return {
      {"image.png", [] { return ByteImage(400, 200, 255, 0, 0); }, FIF_PNG, true},
      {"image.jpg", [] { return ByteImage(400, 200, 255, 0, 0); }, FIF_JPEG, true},
      {"image.exr", RedLeftFloat, FIF_EXR, true},
      {"image.hdr", RedLeftFloat, FIF_HDR, true},
      {"image16.tif", [] { return Bitmap(FreeImage_ConvertToType(ByteImage(400, 200, 255, 0, 0).get(), FIT_RGB16)); },
       FIF_TIFF, true},
      {"imagef.tif", RedLeftFloat, FIF_TIFF, true},
      {"imagei.tif", [] {
         // An int32 image: FreeImage must save it as TIFF, but it has no float RGB form, so no
         // kind loads it.
         Bitmap b(FreeImage_AllocateT(FIT_INT32, 400, 200));
         return b;
       }, FIF_TIFF, false},
  };
}

}  // namespace

TEST(FixtureImages, LoadsEveryFormatFreeImageWritesAndRefusesTheRest) {
  TempDir dir;
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    const std::string path = Save(dir, s.make().get(), s.format, s.name);
    // Image and mask kinds must load every convertible sample at its full 400 x 200.
    for (int kind : {kKindImage, kKindMask}) {
      Bitmap loaded(LoadFixtureBitmap(wxString::FromUTF8(path), kind));
      EXPECT_EQ(loaded != nullptr, s.loads);
      if (loaded) {
        EXPECT_EQ(FreeImage_GetWidth(loaded.get()), 400u);
        EXPECT_EQ(FreeImage_GetHeight(loaded.get()), 200u);
      }
    }
    // A loaded icon is reduced to fit 128 and always 8 bits per channel, red kept red.
    Bitmap icon(LoadFixtureBitmap(wxString::FromUTF8(path), kKindIcon));
    ASSERT_EQ(icon != nullptr, s.loads);
    if (!icon) continue;
    EXPECT_EQ(FreeImage_GetImageType(icon.get()), FIT_BITMAP);
    // 400 x 200 scaled to fit 128 on its longer side gives 128 x 64.
    EXPECT_EQ(FreeImage_GetWidth(icon.get()), 128u);
    EXPECT_EQ(FreeImage_GetHeight(icon.get()), 64u);
    // IconToImage places the 128 x 64 picture at the top of a 128 x 128 image, so row 30 falls
    // inside it and row 100 below it.
    wxImage shown = IconToImage(icon.get());
    Rgb left = PixelAt(shown, 20, 30);
    EXPECT_GT(left.r, 150);
    EXPECT_LT(left.g, 40);
    EXPECT_LT(left.b, 40);
    // The lower half of the button stays black.
    EXPECT_EQ(PixelAt(shown, 20, 100).Sum(), 0);
  }
}

TEST(FixtureImages, FilesThatAreNoImageLoadNothing) {
  // shown records the message requests made while it lives; this test does not inspect them.
  RecordedMessages shown;
  TempDir dir;
  const std::string text = dir.Write("notes.png", "this is not an image");
  // Only the 8-byte PNG signature, with nothing after it.
  const std::string truncated = dir.Write("cut.png", std::string("\x89PNG\r\n\x1a\n", 8));
  // Plain text named .png, the bare signature, a file that does not exist and the directory itself
  // must each load nothing, for every kind.
  for (const std::string& path : {text, truncated, dir.File("missing.png"), dir.str()}) {
    for (int kind : {kKindImage, kKindMask, kKindIcon}) {
      SCOPED_TRACE(path + " kind " + std::to_string(kind));
      EXPECT_EQ(LoadFixtureBitmap(wxString::FromUTF8(path), kind), nullptr);
    }
  }
  // Kind 2 and unknown kinds load nothing even from a good file.
  const std::string good = Save(dir, ByteImage(4, 4, 1, 2, 3).get(), FIF_PNG, "good.png");
  for (int kind : {2, 4, -1}) EXPECT_EQ(LoadFixtureBitmap(wxString::FromUTF8(good), kind), nullptr);
}

// Image, mask and icon alike: a file the loader refuses loads nothing and is named in
// one message.
TEST(FixtureImages, RefusedFilesLoadNothingAndSaySo) {
  RecordedMessages shown;
  TempDir dir;
  for (const hostile::Image& image : hostile::Table()) {
    const std::string path = dir.Write(image.name, image.bytes);
    for (int kind : {kKindImage, kKindMask, kKindIcon}) {
      SCOPED_TRACE(image.name + " kind " + std::to_string(kind));
      // Messages are cleared before each load so that exactly one message per refusal, with the
      // path in double quotes, is required.
      shown.messages.clear();
      EXPECT_EQ(LoadFixtureBitmap(wxString::FromUTF8(path), kind), nullptr);
      ASSERT_EQ(shown.messages.size(), 1u);
      EXPECT_NE(shown.messages[0].text.find(wxString::FromUTF8("\"" + path + "\"")), wxString::npos);
    }
  }
}

// The message box comes after the refusal, which took no more than the header.
TEST(FixtureImages, RefusedFilesTakeNoMoreThanFiftyMegabytes) {
  for (int kind : {kKindImage, kKindMask, kKindIcon}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    // The load under test reports "loaded", or else the text of every message it raised, for
    // ExpectRefusedWithinBudget to judge.
    hostile::ExpectRefusedWithinBudget([kind](const std::string& path) {
      RecordedMessages shown;
      if (LoadFixtureBitmap(wxString::FromUTF8(path), kind)) return std::string("loaded");
      std::string said;
      for (const MessageRequest& message : shown.messages) said += message.text.utf8_str();
      return said;
    });
  }
}

// A photo's damaged EXIF block is no reason to refuse its picture, nor to crash.
TEST(FixtureImages, DamagedExifLoadsTheImageWithinFiftyMegabytes) {
  for (int kind : {kKindImage, kKindMask, kKindIcon}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    hostile::ExpectLoadedWithinBudget([kind](const std::string& path) {
      RecordedMessages shown;
      const bool loaded = LoadFixtureBitmap(wxString::FromUTF8(path), kind) != nullptr;
      // Success here needs both a picture and no message at all.
      return std::string(loaded && shown.messages.empty() ? "loaded" : "no picture");
    });
  }
}

// A large image's icon is first averaged down to four times its size; it stays within one
// level of the icon the B-spline makes from the whole image.
TEST(FixtureImages, LargeImageIconStaysWithinALevelOfTheDirectScaling) {
  // Red varies up to 4, green ramps across and blue ramps up to 20, so tone mapping has to handle
  // values far above 1.
  Bitmap image = FloatImage(2048, 1024, [](int x, int y) {
    const float s = std::sin(x * 0.013f) * std::cos(y * 0.021f);
    return FIRGBF{4.0f * s * s, x / 2048.0f, y / 1024.0f * 20.0f};
  });
  Bitmap icon(RenderIconBitmap(image.get(), nullptr));
  ASSERT_TRUE(icon);
  // The reference: one B-spline step straight to 128 x 64, then Reinhard tone mapping to bytes.
  Bitmap scaled(FreeImage_Rescale(image.get(), 128, 64, FILTER_BSPLINE));
  Bitmap direct(FreeImage_ToneMapping(scaled.get(), FITMO_REINHARD05, 1.0, 0.0));
  ASSERT_TRUE(direct);
  int worst = 0;
  double total = 0;
  // The 128 x 64 picture sits in the 128 x 128 icon at row offset (128 - 64) / 2 = 32; 128 x 3
  // bytes of each row are compared.
  for (int row = 0; row < 64; ++row) {
    const BYTE* want = FreeImage_GetScanLine(direct.get(), row);
    const BYTE* got = FreeImage_GetScanLine(icon.get(), row + 32);  // centred on black
    for (int i = 0; i < 128 * 3; ++i) {
      const int d = std::abs(int(want[i]) - int(got[i]));
      worst = std::max(worst, d);
      total += d;
    }
  }
  EXPECT_LE(worst, 1);
  // Prints the worst and mean differences; only the worst is checked.
  std::printf("icon against direct scaling: worst %d, mean %.3f\n", worst, total / (64 * 128 * 3));
}

TEST(FixtureImages, NonAsciiFileName) {
  TempDir dir;
  // The name holds a two-byte UTF-8 character and reaches the loader through wxString::FromUTF8.
  const std::string path = Save(dir, ByteImage(4, 4, 1, 2, 3).get(), FIF_PNG, "l\xc3\xa4mpchen.png");
  Bitmap loaded(LoadFixtureBitmap(wxString::FromUTF8(path), kKindImage));
  EXPECT_NE(loaded, nullptr);
}

TEST(FixtureImages, ConvertibleTypesAreThoseFreeImageConverts) {
  const FREE_IMAGE_TYPE types[] = {FIT_BITMAP, FIT_UINT16, FIT_INT16, FIT_UINT32, FIT_INT32, FIT_FLOAT,
                                   FIT_DOUBLE, FIT_COMPLEX, FIT_RGB16, FIT_RGBA16, FIT_RGBF, FIT_RGBAF};
  for (FREE_IMAGE_TYPE type : types) {
    SCOPED_TRACE(type);
    // Each FreeImage type is allocated 4 x 4; CanConvertToRGBF must agree with
    // FreeImage_ConvertToRGBF for every one.
    Bitmap b(FreeImage_AllocateT(type, 4, 4, type == FIT_BITMAP ? 24 : 8));
    Bitmap converted(FreeImage_ConvertToRGBF(b.get()));
    EXPECT_EQ(CanConvertToRGBF(b.get()), converted != nullptr);
    // And whatever cannot be converted gives no texture, no icon and no mask.
    if (!converted) {
      EXPECT_TRUE(MakeTextureBytes(b.get(), false).empty());
      EXPECT_EQ(RenderIconBitmap(b.get(), nullptr), nullptr);
      EXPECT_EQ(MakeMaskBitmap(b.get()), nullptr);
    }
  }
  // Null input gives an empty texture, no icon and no mask.
  EXPECT_TRUE(MakeTextureBytes(nullptr, true).empty());
  EXPECT_EQ(RenderIconBitmap(nullptr, nullptr), nullptr);
  EXPECT_EQ(MakeMaskBitmap(nullptr), nullptr);
}

TEST(FixtureImages, SmallHdrIconIsStillStandardType) {
  // FreeImage hands back images already small enough unconverted.
  Bitmap small = FloatImage(8, 4, 2, 0, 0);
  // An 8 x 4 picture is smaller than 128, so it keeps width 8, yet it must still come back as a
  // standard bitmap with its red level 2 mapped bright.
  Bitmap icon(MakeIconThumbnail(small.get()));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(FreeImage_GetImageType(icon.get()), FIT_BITMAP);
  EXPECT_EQ(FreeImage_GetWidth(icon.get()), 8u);
  EXPECT_GT(PixelAt(IconToImage(icon.get()), 0, 0).r, 150);
}

// A float picture loaded as an icon file: FreeImage's own thumbnail (bilinear, then
// tone-mapped) within a level, for wide, tall and RGBA pictures and sizes that round.
TEST(FixtureImages, FloatIconFileLooksAsFreeImagesThumbnail) {
  struct Case {
    int w, h;
    bool alpha;
    unsigned tw, th;
  } cases[] = {{1000, 500, false, 128, 64}, {300, 1000, true, 38, 128}, {201, 130, false, 128, 83}};
  // Expected sizes follow FreeImage's thumbnail rounding: 300 x 1000 gives 128 x 300 / 1000 =
  // 38.4, so 38, and 201 x 130 gives 128 x 130 / 201 = 82.8, so 83.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.alpha ? " RGBA" : ""));
    Bitmap rgb = FloatImage(c.w, c.h, [](int col, int row) {
      const float s = std::sin(col * 0.05f) * std::cos(row * 0.03f);
      return FIRGBF{4.0f * s * s, col / 300.0f, row / 50.0f};
    });
    // The RGBA case copies each RGB pixel into an RGBAF image with alpha 0.5. The reference
    // thumbnail is made from the RGB image, so the alpha must not change the colours.
    Bitmap source(c.alpha ? FreeImage_AllocateT(FIT_RGBAF, c.w, c.h) : FreeImage_Clone(rgb.get()));
    if (c.alpha)
      for (int row = 0; row < c.h; ++row)
        for (int col = 0; col < c.w; ++col) {
          const FIRGBF p = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(rgb.get(), row))[col];
          reinterpret_cast<FIRGBAF*>(FreeImage_GetScanLine(source.get(), row))[col] =
              FIRGBAF{p.red, p.green, p.blue, 0.5f};
        }
    Bitmap want(FreeImage_MakeThumbnail(rgb.get(), 128, TRUE));
    Bitmap got(MakeIconThumbnail(source.get()));
    ASSERT_NE(want, nullptr);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(FreeImage_GetImageType(got.get()), FIT_BITMAP);
    // The same bits per pixel as FreeImage's thumbnail, so one pixel layout reads both.
    ASSERT_EQ(FreeImage_GetBPP(got.get()), FreeImage_GetBPP(want.get()));
    ASSERT_EQ(FreeImage_GetWidth(got.get()), c.tw);
    ASSERT_EQ(FreeImage_GetHeight(got.get()), c.th);
    ASSERT_EQ(FreeImage_GetWidth(want.get()), c.tw);
    ASSERT_EQ(FreeImage_GetHeight(want.get()), c.th);
    int largest = 0;
    for (unsigned row = 0; row < c.th; ++row)
      for (unsigned col = 0; col < c.tw; ++col) {
        const Rgb a = PixelAt(got.get(), col, row), b = PixelAt(want.get(), col, row);
        largest = std::max({largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      }
    EXPECT_LE(largest, 1);
  }
}

// Peak resident memory of the process, from the VmHWM field of its /proc status, in bytes.
uint64_t PeakBytes(pid_t pid) { return proc::StatusBytes(pid, "VmHWM:"); }

// A large JPEG loaded as an icon file is decoded at the smallest reduction that still
// covers the icon: its decoder never holds the whole picture (36 MB here).
TEST(FixtureImages, JpegIconFileIsDecodedNearTheIconsSize) {
  TempDir dir;
  // A 4000 x 3000 24-bit photo, 36 MB: red 250 on the left half and 20 on the right, with green
  // stepping every row and repeating every 7 rows.
  Bitmap bytes(FreeImage_Allocate(4000, 3000, 24));
  for (int row = 0; row < 3000; ++row) {
    BYTE* p = FreeImage_GetScanLine(bytes.get(), row);
    for (int col = 0; col < 4000; ++col, p += 3) {
      p[FI_RGBA_RED] = col < 2000 ? 250 : 20;
      p[FI_RGBA_GREEN] = static_cast<BYTE>(row % 7 * 30);
      p[FI_RGBA_BLUE] = 50;
    }
  }
  // The flag 90 is passed to the JPEG writer as its quality.
  const std::string path = Save(dir, bytes.get(), FIF_JPEG, "photo.jpg", 90);
  const std::string small = Save(dir, ByteImage(16, 16, 1, 2, 3).get(), FIF_PNG, "small.png");
  bytes.reset();
  // A decoder of its own, warmed by a small picture.
  DecoderProcess::Instance().Stop();
  // Stopping the decoder and then loading one small picture gives a fresh process, so its peak
  // before the icon load covers only start-up and a tiny image.
  ASSERT_NE(Bitmap(LoadFixtureBitmap(wxString::FromUTF8(small), kKindImage)), nullptr);
  const pid_t decoder = DecoderProcess::Instance().Pid();
  const uint64_t before = PeakBytes(decoder);
  ASSERT_GT(before, 0u);
  Bitmap icon(LoadFixtureBitmap(wxString::FromUTF8(path), kKindIcon));
  ASSERT_NE(icon, nullptr);
  // An unchanged pid shows that the measured process decoded the icon, not a restarted one.
  ASSERT_EQ(DecoderProcess::Instance().Pid(), decoder);
  // Peak growth must stay under 12 MiB (12 << 20 bytes), a third of the full 36 MB picture.
  EXPECT_LT(PeakBytes(decoder) - before, uint64_t{12} << 20);
  // 4000 x 3000 fitted to 128 on its longer side is 128 x 96.
  EXPECT_EQ(FreeImage_GetWidth(icon.get()), 128u);
  EXPECT_EQ(FreeImage_GetHeight(icon.get()), 96u);
  const Rgb left = PixelAt(IconToImage(icon.get()), 20, 40), right = PixelAt(IconToImage(icon.get()), 100, 40);
  EXPECT_GT(left.r, 200);
  EXPECT_LT(right.r, 60);
}

TEST(FixtureImages, IconPictureSizes) {
  struct Case {
    int w, h, pw, ph;
  } cases[] = {
      {256, 64, 128, 32}, {64, 256, 32, 128}, {64, 64, 128, 128}, {400, 200, 128, 64},
      {4096, 2048, 128, 64}, {3, 1000, 0, 128}, {1000, 1, 128, 0}, {0, 5, 0, 0},
      {49, 24, 128, 62}, {24, 49, 62, 128}, {98, 3, 128, 3},  // 128 / 49 x 49 is a hair below 128
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    int pw = -1, ph = -1;
    // The longer side becomes 128 and the other is multiplied by 128 / longer side, then
    // truncated: 49 x 24 gives 62.7, so 62, and 98 x 3 gives 3.9, so 3. Sides that truncate to 0,
    // or a zero-sized input, give 0. Small pictures are scaled up, so 64 x 64 becomes 128 x 128.
    IconPictureSize(c.w, c.h, pw, ph);
    EXPECT_EQ(pw, c.pw);
    EXPECT_EQ(ph, c.ph);
  }
}

TEST(FixtureImages, RenderedIconIsCentredOnBlack) {
  struct Case {
    int w, h;
    int ox, oy, pw, ph;
  } cases[] = {
      {256, 64, 0, 48, 128, 32},   // wide
      {64, 256, 48, 0, 32, 128},   // tall
      {16, 16, 0, 0, 128, 128},    // small, scaled up
      {2000, 1000, 0, 32, 128, 64},  // large
      {1000, 1, 0, 64, 128, 0},    // too thin to show: all black
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Bitmap image = FloatImage(c.w, c.h, 0.5f, 0.5f, 0.5f);
    Bitmap icon(RenderIconBitmap(image.get(), nullptr));
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(FreeImage_GetWidth(icon.get()), 128u);
    ASSERT_EQ(FreeImage_GetHeight(icon.get()), 128u);
    ASSERT_EQ(FreeImage_GetBPP(icon.get()), 24u);
    for (int row = 0; row < 128; ++row) {
      for (int col = 0; col < 128; ++col) {
        // The picture sits at ((128 - pw) / 2, (128 - ph) / 2), so 256 x 64 gives 128 x 32 at row
        // 48. Inside it, 0.5 grey must show lit (sum above 30); every other pixel must be pure
        // black, and a picture 0 high leaves the whole icon black.
        const bool inside = col >= c.ox && col < c.ox + c.pw && row >= c.oy && row < c.oy + c.ph;
        const Rgb p = PixelAt(icon.get(), col, row);
        if (inside)
          ASSERT_GT(p.Sum(), 30) << col << "," << row;
        else
          ASSERT_EQ(p.Sum(), 0) << col << "," << row;
      }
    }
  }
}

TEST(FixtureImages, BadFloatPixelsCountAsZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  auto base = [](int col, int row) {
    return FIRGBF{0.1f + col * 0.01f, 0.2f + row * 0.01f, 0.3f};
  };
  // NaN, negative, infinite and very large (2e6) values are scattered over whole columns and rows.
  auto bad = [&](int col, int row) {
    FIRGBF p = base(col, row);
    if (col == 3) p.red = nan;
    if (col == 5) p.green = -4;
    if (col == 7) p.blue = 2e6f;
    if (row == 2) p.red = inf;
    if (row == 4) p.green = -inf;
    return p;
  };
  // The same picture with each of those values set to 0.
  auto zeroed = [&](int col, int row) {
    FIRGBF p = base(col, row);
    if (col == 3 || row == 2) p.red = 0;
    if (col == 5 || row == 4) p.green = 0;
    if (col == 7) p.blue = 0;
    return p;
  };
  // Small, scaled as it is; large, averaged down first.
  for (const auto& size : {std::make_pair(32, 16), std::make_pair(1200, 600)}) {
    SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
    Bitmap badIcon(RenderIconBitmap(FloatImage(size.first, size.second, bad).get(), nullptr));
    Bitmap cleanIcon(RenderIconBitmap(FloatImage(size.first, size.second, zeroed).get(), nullptr));
    ASSERT_NE(badIcon, nullptr);
    ASSERT_NE(cleanIcon, nullptr);
    // The icons must match byte for byte, so each bad value must act exactly as 0.
    for (int row = 0; row < 128; ++row)
      ASSERT_EQ(0, memcmp(FreeImage_GetScanLine(badIcon.get(), row),
                          FreeImage_GetScanLine(cleanIcon.get(), row), 128 * 3))
          << row;
  }
}

// A large standard image's icon is the icon of its float conversion, with the overlay.
TEST(FixtureImages, LargeByteImageIconIsItsFloatImagesIcon) {
  // A blank 128 x 128 overlay with one pixel at (3, 4) whose sum, 290, is above the overlay
  // threshold.
  wxImage overlay(128, 128, true);
  overlay.SetRGB(3, 4, 0, 90, 200);
  for (unsigned bits : {24u, 32u}) {
    SCOPED_TRACE(bits);
    Bitmap bytes(FreeImage_Allocate(1300, 700, bits));
    for (int row = 0; row < 700; ++row) {
      BYTE* p = FreeImage_GetScanLine(bytes.get(), row);
      for (int col = 0; col < 1300; ++col, p += bits / 8) {
        p[FI_RGBA_RED] = static_cast<BYTE>((col * 37 + row * 11) % 256);
        p[FI_RGBA_GREEN] = ((col ^ row) & 8) ? 250 : 5;
        p[FI_RGBA_BLUE] = static_cast<BYTE>(row * 255 / 699);
        // In the 32-bit case alpha is filled with a ramp across the columns.
        if (bits == 32) p[FI_RGBA_ALPHA] = static_cast<BYTE>(col % 256);
      }
    }
    Bitmap floats(FreeImage_ConvertToRGBF(bytes.get()));
    // The reference is the icon of FreeImage's own float conversion; the byte image's icon must
    // match it within one level.
    Bitmap want(RenderIconBitmap(floats.get(), &overlay));
    Bitmap got(RenderIconBitmap(bytes.get(), &overlay));
    ASSERT_NE(want, nullptr);
    ASSERT_NE(got, nullptr);
    int largest = 0;
    for (int row = 0; row < 128; ++row)
      for (int col = 0; col < 128; ++col) {
        const Rgb a = PixelAt(got.get(), col, row), b = PixelAt(want.get(), col, row);
        largest = std::max({largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      }
    EXPECT_LE(largest, 1);
    // The overlay pixel must come through unchanged in the shown image.
    EXPECT_EQ(PixelAt(IconToImage(got.get()), 3, 4).b, 200);
  }
}

TEST(FixtureImages, OverlayShowsWhereBrighterThan20AndUpright) {
  wxImage overlay(128, 128, true);
  overlay.SetRGB(5, 2, 10, 5, 5);   // sum 20: not laid over
  overlay.SetRGB(6, 2, 10, 5, 6);   // sum 21: laid over
  overlay.SetRGB(7, 0, 0, 200, 0);  // top row
  Bitmap image = FloatImage(16, 16, 0, 0, 0);
  // The picture is black, so anything lit in the icon comes from the overlay.
  Bitmap icon(RenderIconBitmap(image.get(), &overlay));
  ASSERT_NE(icon, nullptr);
  wxImage shown = IconToImage(icon.get());
  EXPECT_EQ(PixelAt(shown, 5, 2).Sum(), 0);
  const Rgb laid = PixelAt(shown, 6, 2);
  EXPECT_EQ(laid.r, 10);
  EXPECT_EQ(laid.g, 5);
  EXPECT_EQ(laid.b, 6);
  EXPECT_EQ(PixelAt(icon.get(), 7, 127).g, 200);  // FreeImage's top row is its last
  EXPECT_EQ(PixelAt(shown, 7, 0).g, 200);
}

TEST(FixtureImages, OverlayIsReadOnlyInsideItsSize) {
  wxImage overlay(16, 8, true);
  overlay.SetRGB(15, 7, 255, 255, 255);
  // A 16 x 8 overlay whose only lit pixel is its last, (15, 7). The icon must show exactly that
  // pixel in full white and read nothing beyond the overlay's own size.
  Bitmap icon(RenderIconBitmap(FloatImage(4, 4, 0, 0, 0).get(), &overlay));
  ASSERT_NE(icon, nullptr);
  wxImage shown = IconToImage(icon.get());
  int lit = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) lit += PixelAt(shown, x, y).Sum() > 0;
  EXPECT_EQ(lit, 1);
  EXPECT_EQ(PixelAt(shown, 15, 7).Sum(), 765);
  wxImage none;  // not ok: no overlay
  // An overlay that is not ok is passed, and the icon must still be made.
  EXPECT_NE(Bitmap(RenderIconBitmap(FloatImage(4, 4, 0, 0, 0).get(), &none)), nullptr);
}

TEST(FixtureImages, ColourOrderSurvivesEveryStep) {
  TempDir dir;
  // A red PNG goes through loading, icon rendering and texture making; red must stay in the red
  // channel at each step.
  const std::string path = Save(dir, ByteImage(64, 32, 255, 0, 0).get(), FIF_PNG, "red.png");
  Bitmap image(LoadFixtureBitmap(wxString::FromUTF8(path), kKindImage));
  ASSERT_NE(image, nullptr);
  Bitmap icon(RenderIconBitmap(image.get(), nullptr));
  const Rgb p = PixelAt(IconToImage(icon.get()), 64, 64);
  EXPECT_GT(p.r, 100);
  EXPECT_EQ(p.g, 0);
  EXPECT_EQ(p.b, 0);
  std::vector<unsigned char> texture = MakeTextureBytes(image.get(), false);
  // The texture is 1024 x 1024 RGB, 3 bytes a pixel, even for a 64 x 32 picture.
  ASSERT_EQ(texture.size(), 1024u * 1024u * 3u);
  EXPECT_EQ(texture[0], 255);
  EXPECT_EQ(texture[1], 0);
  EXPECT_EQ(texture[2], 0);
}

// A large float picture's texture stays within a level of FreeImage's box filter, for
// sizes that divide the texture's and sizes that do not.
TEST(FixtureImages, TextureOfALargeFloatPictureLooksAsFreeImagesBox) {
  // One size divides the 1024 x 1024 texture evenly, the other does not.
  for (const auto& size : {std::make_pair(4096, 2048), std::make_pair(3001, 1100)}) {
    SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
    Bitmap image = FloatImage(size.first, size.second, [](int col, int row) {
      const float s = std::sin(col * 0.013f) * std::cos(row * 0.021f);
      return FIRGBF{4.0f * s * s, col / 3000.0f, row % 5 == 0 ? 0.9f : 0.1f};
    });
    // The reference: FreeImage's box filter straight to 1024 x 1024, then the same texture
    // conversion with the same gain and inversion.
    Bitmap boxed(FreeImage_Rescale(image.get(), 1024, 1024, FILTER_BOX));
    ASSERT_NE(boxed, nullptr);
    for (bool invert : {false, true}) {
      const std::vector<unsigned char> want = MakeTextureBytes(boxed.get(), invert, 1.5f);
      const std::vector<unsigned char> got = MakeTextureBytes(image.get(), invert, 1.5f);
      ASSERT_EQ(got.size(), 1024u * 1024u * 3u);
      ASSERT_EQ(got.size(), want.size());
      int worst = 0;
      for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
      EXPECT_LE(worst, 1);
    }
  }
}

TEST(FixtureImages, TextureRowsMirroredAndChannelsLimited) {
  // 2 x 2, rows from the bottom: (red, green) then (blue, bright).
  Bitmap image = FloatImage(2, 2, [](int col, int row) {
    if (row == 0) return col == 0 ? FIRGBF{1, 0, 0} : FIRGBF{0, 1, 0};
    return col == 0 ? FIRGBF{0, 0, 1} : FIRGBF{2, 0.5f, -1};
  });
  // Reads a texture pixel; rows are 1024 pixels of 3 bytes.
  auto at = [](const std::vector<unsigned char>& t, int row, int col) {
    const unsigned char* p = &t[(static_cast<size_t>(row) * 1024 + col) * 3];
    return Rgb{p[0], p[1], p[2]};
  };
  struct Case {
    bool invert;
    float gain;
    int row, col;
    Rgb expected;
  } cases[] = {
      {false, 1, 100, 100, {0, 255, 0}},    // first row, left: the source's right pixel
      {false, 1, 100, 900, {255, 0, 0}},
      {false, 1, 900, 100, {255, 127, 0}},  // 2 limited to 255, 0.5 truncated, -1 to 0
      {false, 1, 900, 900, {0, 0, 255}},
      {true, 1, 100, 100, {255, 0, 255}},
      {true, 1, 900, 100, {0, 127, 255}},   // 255 - 510 limited to 0, 255 - 127.5 truncated
      {false, 0.5f, 100, 100, {0, 127, 0}},
      {true, 0.5f, 100, 900, {127, 255, 255}},
  };
  // The texture's first half of rows comes from FreeImage row 0, with columns mirrored. Each
  // source pixel covers about half the texture each way, so positions 100 and 900 sit well inside
  // one pixel. A channel becomes value x gain x 255, or 255 minus that when inverted, truncated
  // and limited to 0..255: green 1 at gain 0.5 gives 127, and blue -1 inverted gives 510, limited
  // to 255.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.invert) + " gain " + std::to_string(c.gain) + " at " + std::to_string(c.row) +
                 "," + std::to_string(c.col));
    std::vector<unsigned char> t = MakeTextureBytes(image.get(), c.invert, c.gain);
    ASSERT_EQ(t.size(), 1024u * 1024u * 3u);
    const Rgb p = at(t, c.row, c.col);
    EXPECT_EQ(p.r, c.expected.r);
    EXPECT_EQ(p.g, c.expected.g);
    EXPECT_EQ(p.b, c.expected.b);
  }
  // Non-finite pixels act as 0: the plain texture is black and the inverted one white.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Bitmap bad = FloatImage(2, 2, nan, std::numeric_limits<float>::infinity(), nan);
  std::vector<unsigned char> plain = MakeTextureBytes(bad.get(), false);
  std::vector<unsigned char> inverted = MakeTextureBytes(bad.get(), true);
  EXPECT_EQ(at(plain, 500, 500).Sum(), 0);
  EXPECT_EQ(at(inverted, 500, 500).Sum(), 765);
}

TEST(FixtureImages, MaskThreshold) {
  struct Case {
    const char* name;
    Bitmap image;
    bool white;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A pixel turns white when its channels on the 0..255 scale sum above 20. Float 0.03 gives 0.03
  // x 255 x 3 = 22.95 and is white, 0.02 gives 15.3 and stays black, and 8-bit grey 7 counts three
  // times for 21. Alpha has no effect, NaN counts as 0, and 16-bit RGB is read too.
  Case cases[] = {
      {"float 0.03 (22.95)", FloatImage(3, 2, 0.03f, 0.03f, 0.03f), true},
      {"float 0.02 (15.3)", FloatImage(3, 2, 0.02f, 0.02f, 0.02f), false},
      {"bytes summing 20", ByteImage(3, 2, 10, 5, 5), false},
      {"bytes summing 21", ByteImage(3, 2, 10, 5, 6), true},
      {"32-bit bytes summing 20, alpha full", Bytes32(3, 2, 10, 5, 5, 255), false},
      {"32-bit bytes summing 21, alpha 0", Bytes32(3, 2, 6, 5, 10, 0), true},
      {"8-bit grey 7 (21)", Bitmap(FreeImage_ConvertToGreyscale(ByteImage(3, 2, 7, 7, 7).get())), true},
      {"NaN and a bright channel", FloatImage(3, 2, nan, 0.5f, 0), true},
      {"NaN alone", FloatImage(3, 2, nan, 0, 0), false},
      {"16-bit", Bitmap(FreeImage_ConvertToType(ByteImage(3, 2, 0, 0, 30).get(), FIT_RGB16)), true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mask keeps the source's size, is 24-bit, and every channel of each pixel is 0 or 255.
    Bitmap mask(MakeMaskBitmap(c.image.get()));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(mask.get()), 3u);
    EXPECT_EQ(FreeImage_GetHeight(mask.get()), 2u);
    EXPECT_EQ(FreeImage_GetBPP(mask.get()), 24u);
    const int level = c.white ? 255 : 0;
    for (int row = 0; row < 2; ++row) {
      for (int col = 0; col < 3; ++col) {
        const Rgb p = PixelAt(mask.get(), col, row);
        EXPECT_EQ(p.r, level);
        EXPECT_EQ(p.g, level);
        EXPECT_EQ(p.b, level);
      }
    }
  }
}

TEST(FixtureImages, IconButtonPicture) {
  // A null icon shows as a 128 x 128 black button picture.
  wxImage black = IconToImage(nullptr);
  ASSERT_EQ(black.GetWidth(), 128);
  ASSERT_EQ(black.GetHeight(), 128);
  EXPECT_EQ(PixelAt(black, 64, 64).Sum(), 0);

  // An 8-bit greyscale icon of 64 x 32, its FreeImage top row marked: upright, top left.
  Bitmap grey(FreeImage_Allocate(64, 32, 8));
  RGBQUAD* palette = FreeImage_GetPalette(grey.get());
  // An identity grey palette, so each index shows as that level.
  for (int i = 0; i < 256; ++i) palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
  // FreeImage row 31 is the top row and gets level 200; all other rows get 90.
  for (int row = 0; row < 32; ++row) memset(FreeImage_GetScanLine(grey.get(), row), row == 31 ? 200 : 90, 64);
  wxImage shown = IconToImage(grey.get());
  // Shown upright at the top left: the top row appears at y 0, and outside 64 x 32 the picture is
  // black.
  EXPECT_EQ(PixelAt(shown, 0, 0).r, 200);
  EXPECT_EQ(PixelAt(shown, 63, 1).g, 90);
  EXPECT_EQ(PixelAt(shown, 64, 1).Sum(), 0);
  EXPECT_EQ(PixelAt(shown, 0, 32).Sum(), 0);

  // Only 128 x 128 of a bigger icon is read.
  Bitmap big = ByteImage(300, 200, 0, 0, 255);
  EXPECT_EQ(PixelAt(IconToImage(big.get()), 127, 127).b, 255);

  // NewBlackIcon must give a 128-wide, 24-bit, all-black bitmap.
  Bitmap fresh(NewBlackIcon());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(FreeImage_GetWidth(fresh.get()), 128u);
  EXPECT_EQ(FreeImage_GetBPP(fresh.get()), 24u);
  EXPECT_EQ(PixelAt(fresh.get(), 100, 100).Sum(), 0);
}

