/*
 * Checks the browser's picture makers against pictures written on the spot: MakePreviewImage fits
 * a file into a box with multiply and gamma applied, MakeThumbnailImage puts a picture at the top
 * left of a black square, and MakeLocationImage cuts a marked window out of a world map. Each
 * fixture test gets a fresh temporary folder, writes its pictures with the shared helpers, calls
 * the function once and reads single pixels back through At. Hostile files are run twice: in this
 * process, where no picture and no message may come out, and in a child process under an
 * address-space limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <wx/image.h>

#include "browser/BrowseBitmaps.h"
#include "browser/BrowseTestFiles.h"
#include "support/DamagedImages.h"
#include "support/HostileImages.h"
#include "support/HostileRefusals.h"
#include "support/RecordedMessages.h"
#include "imageloader/FreeImageIO.h"

namespace {

using namespace browsetest;

// Reads one pixel of a wxImage as a colour, so a pixel can be compared to a whole expected colour
// in one assertion.
wxColour At(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

class BrowseBitmapsTest : public testing::Test {
 protected:
  // A fresh temporary folder per test, so files from one test never answer for another.
  TempDir dir;
};

TEST_F(BrowseBitmapsTest, PreviewKeepsTheImageShapeInsideTheBoxAndReportsTheFileSize) {
  struct Case {
    int w, h, wantW, wantH;
  };
  // The longer side decides the scale: 1000 x 400 gives 256 x 102 (400 * 256 / 1000 = 102.4), and
  // 200 x 800 is bound by height, giving 32 x 128 (200 * 128 / 800).
  for (const Case& c : {Case{1000, 500, 256, 128}, Case{1000, 400, 256, 102},
                        Case{400, 400, 128, 128}, Case{200, 800, 32, 128}}) {
    const std::string path = dir.File("p" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");
    SaveSolid(path, FIF_PNG, c.w, c.h, 10, 20, 30);
    // Seeded with -1 so a function that never writes them fails the size checks.
    int w = -1, h = -1, bits = -1;
    const wxImage image = MakePreviewImage(W(path), 256, 128, 1.0f, 1.0f, w, h, bits, 1);
    ASSERT_TRUE(image.IsOk()) << c.w << "x" << c.h;
    EXPECT_EQ(wxSize(c.wantW, c.wantH), image.GetSize()) << c.w << "x" << c.h;
    EXPECT_EQ(c.w, w);
    EXPECT_EQ(c.h, h);
    EXPECT_EQ(24, bits);
  }
  // Without keep aspect the box is filled whatever the image's shape.
  int w, h, bits;
  // The last argument 0 turns keep aspect off; this file was written by the first loop.
  const wxImage stretched =
      MakePreviewImage(W(dir.File("p400x400.png")), 100, 20, 1.0f, 1.0f, w, h, bits, 0);
  EXPECT_EQ(wxSize(100, 20), stretched.GetSize());
}

TEST_F(BrowseBitmapsTest, PreviewAppliesGammaAndMultiplyToEveryChannel) {
  SaveFloat(dir.File("quarter.exr"), 40, 20, 0.25f);
  SaveFloat(dir.File("negative.exr"), 40, 20, -0.25f);
  SaveFloat(dir.File("huge.exr"), 40, 20, 1e10f);
  SaveFloat(dir.File("bright.exr"), 40, 20, 100.0f);
  SaveSolid(dir.File("byte.png"), FIF_PNG, 40, 20, 100, 100, 100);
  struct Case {
    const char* file;
    float multiply, gamma;
    int want;
  };
  // The expected levels match truncation of value * multiply to the power 1/gamma, times 255:
  // 0.25^(1/2.2) * 255 ≈ 135.8 gives 135, 0.25 * 255 = 63.75 gives 63, and (100 / 255)^(1/2) * 255
  // ≈ 159.7 gives 159.
  const Case cases[] = {
      {"quarter.exr", 1.0f, 0.0f, 135},  // float images default to gamma 2.2
      {"quarter.exr", 1.0f, 2.2f, 135},
      {"quarter.exr", 1.0f, 1.0f, 63},
      {"quarter.exr", 0.0f, 1.0f, 63},   // multiply 0 and below act as 1
      {"quarter.exr", -3.0f, 1.0f, 63},
      {"quarter.exr", 2.0f, 1.0f, 127},
      {"quarter.exr", 8.0f, 1.0f, 255},  // clamped
      {"byte.png", 1.234f, 0.0f, 123},   // 8-bit images default to gamma 1
      {"byte.png", 1.0f, 2.0f, 159},
      {"negative.exr", 1.0f, 2.2f, 0},   // not a number
      {"negative.exr", 1.0f, 1.0f, 0},   // below 0
      {"huge.exr", 1.0f, 1.0f, 0},       // beyond the int range
      {"bright.exr", 1.0f, 1.0f, 255},
  };
  for (const Case& c : cases) {
    int w, h, bits;
    const wxImage image =
        MakePreviewImage(W(dir.File(c.file)), 256, 128, c.multiply, c.gamma, w, h, bits, 1);
    ASSERT_TRUE(image.IsOk()) << c.file;
    const wxColour want(c.want, c.want, c.want);
    EXPECT_EQ(want, At(image, 0, 0)) << c.file << " m " << c.multiply << " g " << c.gamma;
    // A second pixel in the bottom row, so a level that holds only at the corner is caught.
    EXPECT_EQ(want, At(image, image.GetWidth() / 2, image.GetHeight() - 1)) << c.file;
  }
  int w, h, bits;
  MakePreviewImage(W(dir.File("quarter.exr")), 256, 128, 1, 0, w, h, bits, 1);
  // A float picture reports 96 bits, three 32-bit samples, where a plain PNG gave 24.
  EXPECT_EQ(96, bits);
}

// FreeImage keeps rows from the bottom up, so a preview that forgets to flip them shows blue above
// red.
TEST_F(BrowseBitmapsTest, PreviewRowsRunFromTheTopOfTheImage) {
  // Top half red, bottom half blue, left quarter green over both.
  SavePicture(dir.File("halves.png"), FIF_PNG, 256, 128, [](int x, int y) {
    if (x < 64) return Rgb(0, 255, 0);
    return y < 64 ? Rgb(255, 0, 0) : Rgb(0, 0, 255);
  });
  int w, h, bits;
  const wxImage image = MakePreviewImage(W(dir.File("halves.png")), 256, 128, 1, 1, w, h, bits, 1);
  ASSERT_EQ(wxSize(256, 128), image.GetSize());
  EXPECT_EQ(wxColour(255, 0, 0), At(image, 200, 10));
  EXPECT_EQ(wxColour(0, 0, 255), At(image, 200, 120));
  EXPECT_EQ(wxColour(0, 255, 0), At(image, 10, 60));
}

TEST_F(BrowseBitmapsTest, PreviewOfNothingLoadableIsEmptyWithZeroSizes) {
  dir.Write("text.png", "not a picture");
  // A missing file, a text file named like a picture, and a folder.
  for (const std::string& path : {dir.File("missing.png"), dir.File("text.png"), dir.str()}) {
    // Seeded with 7 so the test sees the sizes cleared to 0, not just left alone.
    int w = 7, h = 7, bits = 7;
    EXPECT_FALSE(MakePreviewImage(W(path), 256, 128, 1, 1, w, h, bits, 1).IsOk()) << path;
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
    EXPECT_EQ(0, bits);
  }
}

TEST_F(BrowseBitmapsTest, ThumbnailSitsTopLeftOnABlackSquare) {
  // Rows 0-24 of the 50-pixel thumbnail come from the top red and bottom blue halves.
  SavePicture(dir.File("wide.png"), FIF_PNG, 100, 50,
              [](int, int y) { return y < 25 ? Rgb(255, 0, 0) : Rgb(0, 0, 255); });
  // A 100 x 50 picture halves to 50 x 25: rows 0-24 hold it and rows 25-49 stay black, with (49,
  // 24) the last pixel of the picture.
  const wxImage wide = MakeThumbnailImage(W(dir.File("wide.png")), 50);
  ASSERT_EQ(wxSize(50, 50), wide.GetSize());
  EXPECT_EQ(wxColour(255, 0, 0), At(wide, 25, 2));
  EXPECT_EQ(wxColour(0, 0, 255), At(wide, 25, 22));
  EXPECT_EQ(wxColour(0, 0, 255), At(wide, 49, 24));
  EXPECT_EQ(*wxBLACK, At(wide, 0, 25));
  EXPECT_EQ(*wxBLACK, At(wide, 49, 49));

  SaveSolid(dir.File("tall.jpg"), FIF_JPEG, 500, 1000, 0, 200, 0);
  // 500 x 1000 fits as 25 x 50, so column 25 is already black; JPEG's loss is why green is allowed
  // within 3.
  const wxImage tall = MakeThumbnailImage(W(dir.File("tall.jpg")), 50);
  ASSERT_EQ(wxSize(50, 50), tall.GetSize());
  EXPECT_NEAR(200, At(tall, 12, 49).Green(), 3);
  EXPECT_EQ(*wxBLACK, At(tall, 25, 0));

  // An icon smaller than the square keeps its size.
  SaveSolid(dir.File("small.png"), FIF_PNG, 20, 10, 250, 250, 0);
  // A 20 x 10 icon is not enlarged: column 20 and row 10 are the first black pixels.
  const wxImage small = MakeThumbnailImage(W(dir.File("small.png")), 50);
  EXPECT_EQ(wxColour(250, 250, 0), At(small, 19, 9));
  EXPECT_EQ(*wxBLACK, At(small, 20, 9));
  EXPECT_EQ(*wxBLACK, At(small, 19, 10));
}

// The thumbnail as FreeImage makes it from the same size-hinted decode: its own
// thumbnail routine, then 24 bits.
FreeImagePtr FreeImageThumbnail(const std::string& path, int size) {
  // The wanted thumbnail size goes in the upper 16 bits of the load flags, the same hint the
  // thumbnail under test is expected to decode with.
  FreeImagePtr loaded(LoadImageThroughIO(W(path), size << 16));
  FreeImagePtr thumb(FreeImage_MakeThumbnail(loaded.get(), size, TRUE));
  return FreeImagePtr(FreeImage_ConvertTo24Bits(thumb.get()));
}

// The thumbnail under test must match, to within one level per channel, FreeImage's thumbnail of
// the same hinted decode, padded with black to the square.
TEST_F(BrowseBitmapsTest, ThumbnailsLookAsFreeImagesOwnWithinOneLevel) {
  // Photo-like: smooth waves with fine detail, different in each channel.
  auto photo = [](int w, int h) {
    return [w, h](int x, int y) {
      const double u = double(x) / w, v = double(y) / h;
      return Rgb(int(127 + 120 * std::sin(6 * u + 1)), int(127 + 120 * std::cos(9 * v)),
                 int(127 + 60 * std::sin(40 * u * v) + 60 * std::sin(x * 0.9 + y * 0.7)));
    };
  };
  struct Case {
    const char* file;
    FREE_IMAGE_FORMAT format;
    int w, h;
  } cases[] = {
      {"icon.jpg", FIF_JPEG, 128, 128},   // decoded at 64 x 64
      {"wide.jpg", FIF_JPEG, 160, 86},    // landscape: 80 x 43 decoded, 50 x 27 shown
      {"large.jpg", FIF_JPEG, 1024, 512}, // decoded at an eighth
      {"edge.png", FIF_PNG, 50, 31},      // already the thumbnail's width
      {"small.jpg", FIF_JPEG, 30, 20},    // smaller than the thumbnail
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SavePicture(dir.File(c.file), c.format, c.w, c.h, photo(c.w, c.h));
    const FreeImagePtr want = FreeImageThumbnail(dir.File(c.file), 50);
    const wxImage got = MakeThumbnailImage(W(dir.File(c.file)), 50);
    ASSERT_TRUE(want);
    ASSERT_EQ(wxSize(50, 50), got.GetSize());
    const int tw = static_cast<int>(FreeImage_GetWidth(want.get()));
    const int th = static_cast<int>(FreeImage_GetHeight(want.get()));
    int largest = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x) {
        RGBQUAD c{};
        // Pixels past FreeImage's thumbnail keep c at zero, so there the square must be black; th
        // - 1 - y turns FreeImage's bottom-up row into a row from the top.
        if (x < tw && y < th) FreeImage_GetPixelColor(want.get(), x, th - 1 - y, &c);
        largest = std::max({largest, std::abs(c.rgbRed - got.GetRed(x, y)),
                            std::abs(c.rgbGreen - got.GetGreen(x, y)),
                            std::abs(c.rgbBlue - got.GetBlue(x, y))});
      }
    EXPECT_LE(largest, 1);
  }

  // With alpha, the colours alone: a half-transparent orange stays orange.
  FreeImagePtr rgba(FreeImage_Allocate(120, 80, 32));
  for (int y = 0; y < 80; ++y) {
    BYTE* p = FreeImage_GetScanLine(rgba.get(), y);
    for (int x = 0; x < 120; ++x, p += 4) {
      p[FI_RGBA_RED] = 240;
      p[FI_RGBA_GREEN] = 120;
      p[FI_RGBA_BLUE] = 10;
      p[FI_RGBA_ALPHA] = 128;
    }
  }
  ASSERT_TRUE(FreeImage_Save(FIF_PNG, rgba.get(), dir.File("alpha.png").c_str(), 0));
  const wxImage alpha = MakeThumbnailImage(W(dir.File("alpha.png")), 50);
  // The colour must not be blended with black by its alpha of 128: 240, 120, 10 comes through
  // unchanged.
  EXPECT_EQ(wxColour(240, 120, 10), At(alpha, 49, 32));
  EXPECT_EQ(*wxBLACK, At(alpha, 49, 33));
}

TEST_F(BrowseBitmapsTest, ThumbnailsOfPaletteGreyAndFloatImagesShowTheirColours) {
  // An 8-bit picture with a grey palette, every pixel index 200.
  FreeImagePtr grey(FreeImage_Allocate(80, 40, 8));
  RGBQUAD* palette = FreeImage_GetPalette(grey.get());
  for (int i = 0; i < 256; ++i) palette[i] = Rgb(i, i, i);
  for (int y = 0; y < 40; ++y) memset(FreeImage_GetScanLine(grey.get(), y), 200, 80);
  ASSERT_TRUE(FreeImage_Save(FIF_PNG, grey.get(), dir.File("grey.png").c_str(), 0));

  FreeImagePtr mono(FreeImage_Allocate(80, 40, 1));
  RGBQUAD* two = FreeImage_GetPalette(mono.get());
  two[0] = Rgb(0, 0, 0);
  two[1] = Rgb(255, 128, 0);
  // Ten bytes of 0xFF set all 80 one-bit pixels of each row to index 1, the orange entry.
  for (int y = 0; y < 40; ++y) memset(FreeImage_GetScanLine(mono.get(), y), 0xFF, 10);
  ASSERT_TRUE(FreeImage_Save(FIF_BMP, mono.get(), dir.File("mono.bmp").c_str(), 0));
  SaveFloat(dir.File("small.exr"), 20, 20, 0.5f);

  EXPECT_EQ(wxColour(200, 200, 200), At(MakeThumbnailImage(W(dir.File("grey.png")), 50), 10, 10));
  EXPECT_EQ(wxColour(255, 128, 0), At(MakeThumbnailImage(W(dir.File("mono.bmp")), 50), 10, 10));
  const wxColour fromFloat = At(MakeThumbnailImage(W(dir.File("small.exr")), 50), 10, 10);
  // A float grey of 0.5 must come out brighter than near-black and grey: red equal to blue.
  EXPECT_GT(fromFloat.Red(), 20);
  EXPECT_EQ(fromFloat.Red(), fromFloat.Blue());
}

// A 16 x 16 picture of 16 bits a sample, red and green rising across and down.
void SaveDeepIcon(const std::string& path, bool alpha) {
  FreeImagePtr deep(FreeImage_AllocateT(alpha ? FIT_RGBA16 : FIT_RGB16, 16, 16));
  for (int y = 0; y < 16; ++y) {
    BYTE* row = FreeImage_GetScanLine(deep.get(), y);
    for (int x = 0; x < 16; ++x) {
      // Each pixel takes three 16-bit words, or four with alpha; x * 4000 reaches 60000, still
      // within a word.
      WORD* p = reinterpret_cast<WORD*>(row) + x * (alpha ? 4 : 3);
      p[0] = WORD(x * 4000);
      p[1] = WORD(y * 4000);
      p[2] = 30000;
      // Alpha at 65535 keeps every pixel fully opaque, so the colours compare without blending.
      if (alpha) p[3] = 65535;
    }
  }
  ASSERT_TRUE(FreeImage_Save(FIF_PNG, deep.get(), path.c_str(), 0));
}

// The smallest icon the editor takes, 16 x 16, in the formats and depths icons come in:
// each picture that loads gets its thumbnail, the picture's own pixels at the top left.
TEST_F(BrowseBitmapsTest, SixteenPixelIconsGetTheirThumbnail) {
  SaveSolid(dir.File("icon16.png"), FIF_PNG, 16, 16, 30, 200, 90);
  SaveDeepIcon(dir.File("deep16.png"), false);
  SaveDeepIcon(dir.File("deep16-alpha.png"), true);
  // The PSD rows of 16-bit samples take 32 bytes for 16 pixels, twice those of the 8-bit file.
  const struct Case {
    const char* file;
    std::string bytes;  // empty: written above
  } cases[] = {
      {"icon16.psd", hostile::Psd(16, 16, 3, std::string(), 0, hostile::PsdPlanes(16, 16, 3))},
      // 16 bits a sample: twice the bytes of a row.
      {"deep16.psd", hostile::Psd(16, 16, 3, std::string(), 0, hostile::PsdPlanes(32, 16, 3), 16)},
      {"icon16.ico", hostile::Icon({hostile::IconBitmap(24)})},
      {"icon16.png", std::string()},
      {"deep16.png", std::string()},
      {"deep16-alpha.png", std::string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The PNG cases have no bytes here; SaveSolid and SaveDeepIcon wrote them above.
    if (!c.bytes.empty()) dir.Write(c.file, c.bytes);
    const wxString path = W(dir.File(c.file));
    // The picture is loaded on its own first, so a file that does not load fails as itself and not
    // as a thumbnail fault.
    FreeImagePtr icon(LoadImageThroughIO(path));
    ASSERT_TRUE(icon) << "the picture itself does not load";
    FreeImagePtr pixels(FreeImage_ConvertTo24Bits(icon.get()));
    ASSERT_TRUE(pixels);
    // The list's thumbnail and the selected set's.
    for (int size : {50, 128}) {
      SCOPED_TRACE(testing::Message() << "size " << size);
      const wxImage thumb = MakeThumbnailImage(path, size);
      // A missing thumbnail at one size is reported and the other size is still checked.
      if (!thumb.IsOk()) {
        ADD_FAILURE() << "no thumbnail";
        continue;
      }
      ASSERT_EQ(wxSize(size, size), thumb.GetSize());
      for (wxPoint at : {wxPoint(0, 0), wxPoint(15, 0), wxPoint(3, 9), wxPoint(15, 15)}) {
        RGBQUAD want{};
        // Rows from the top in the thumbnail are rows 15 - y in FreeImage's bottom-up picture.
        FreeImage_GetPixelColor(pixels.get(), at.x, 15 - at.y, &want);
        EXPECT_EQ(wxColour(want.rgbRed, want.rgbGreen, want.rgbBlue), At(thumb, at.x, at.y))
            << "at " << at.x << "," << at.y;
      }
      // The first pixel right of and below the icon must be black: the icon is neither stretched
      // nor moved.
      EXPECT_EQ(*wxBLACK, At(thumb, 16, 0));
      EXPECT_EQ(*wxBLACK, At(thumb, 0, 16));
    }
  }
}

TEST_F(BrowseBitmapsTest, ThumbnailOfNothingLoadableIsEmpty) {
  dir.Write("text.jpg", "not a picture");
  EXPECT_FALSE(MakeThumbnailImage(W(dir.File("missing.jpg")), 50).IsOk());
  EXPECT_FALSE(MakeThumbnailImage(W(dir.File("text.jpg")), 50).IsOk());
  // The folder itself, as a path with no picture behind it.
  EXPECT_FALSE(MakeThumbnailImage(W(dir.str()), 50).IsOk());
}

// A set listing many pictures says nothing per picture: a refused one just has none.
TEST_F(BrowseBitmapsTest, RefusedFilesGiveNoPictureAndNoMessage) {
  // Records every message shown while it lives; a refused file in a list of many must add none.
  RecordedMessages shown;
  for (const hostile::Image& image : hostile::Table()) {
    SCOPED_TRACE(image.name);
    const wxString path = W(dir.Write(image.name, image.bytes));
    EXPECT_FALSE(MakeThumbnailImage(path, 50).IsOk());
    // The bitmap maker is held to the same rule as the two image makers.
    EXPECT_FALSE(MakeThumbnailBitmapIfExists(path, 128).IsOk());
    int w = -1, h = -1, bits = -1;
    EXPECT_FALSE(MakePreviewImage(path, 256, 128, 1.0f, 0.0f, w, h, bits, 1).IsOk());
  }
  EXPECT_TRUE(shown.messages.empty());
}

// Thumbnails and previews, each in a child within the refusal budget: hostile files give
// no picture, photos with damaged EXIF blocks theirs.
TEST(BrowseBitmapsBudget, HostileFilesWithinFiftyMegabytes) {
  // The three answers as three digits, "1" where a picture came out, so the child process can hand
  // back one short string.
  auto pictures = [](const std::string& file) {
    const wxString path = wxString::FromUTF8(file);
    int w = -1, h = -1, bits = -1;
    return std::to_string(MakeThumbnailImage(path, 50).IsOk()) +
           std::to_string(MakeThumbnailBitmapIfExists(path, 128).IsOk()) +
           std::to_string(MakePreviewImage(path, 256, 128, 1.0f, 0.0f, w, h, bits, 1).IsOk());
  };
  TempDir dir;
  for (const hostile::Image& image : hostile::Table()) {
    SCOPED_TRACE(image.name);
    const std::string path = dir.Write(image.name, image.bytes);
    // Each hostile file in its own child whose address space is capped at the refusal budget; it
    // must end normally, give no picture and grow no more than the budget.
    const LimitedRun run =
        RunWithAddressSpaceLimit(hostile::kRefusalBudget, [&] { return pictures(path); });
    EXPECT_TRUE(run.exitedNormally);
    EXPECT_EQ(run.said, "000");
    EXPECT_LE(run.peakGrowth, static_cast<long long>(hostile::kRefusalBudget));
  }
  // Photos with damaged EXIF blocks, run under the same budget, must give a picture from all three
  // makers.
  hostile::ExpectLoadedWithinBudget([&](const std::string& path) {
    return std::string(pictures(path) == "111" ? "loaded" : "no picture");
  });
}

// A 2048 x 1024 map whose every pixel has its own colour, so a pixel tells where it came
// from: column and row (from the top) packed into 21 bits.
class LocationMapTest : public testing::Test {
 protected:
  void SetUp() override {
    map.reset(FreeImage_Allocate(kW, kH, 24));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Stored at row kH - 1 - y so that y counts from the top, as the window is read.
        RGBQUAD c = Encode(x, y);
        FreeImage_SetPixelColor(map.get(), x, kH - 1 - y, &c);
      }
  }
  // Red holds the column's low 8 bits, green the column's 3 high bits and the row's 5 low bits
  // shifted up by 3, blue the row's 5 high bits: x = 896, y = 448 gives red 128, green 3, blue 14.
  static RGBQUAD Encode(int x, int y) { return Rgb(x & 0xFF, (x >> 8) | ((y & 0x1F) << 3), y >> 5); }
  static wxColour Colour(int x, int y) {
    const RGBQUAD c = Encode(x, y);
    return wxColour(c.rgbRed, c.rgbGreen, c.rgbBlue);
  }
  static constexpr int kW = 2048;
  static constexpr int kH = 1024;
  FreeImagePtr map;
};

TEST_F(LocationMapTest, WindowIsCentredOnTheLocationWithARedMarker) {
  // Latitude 0, longitude 0 centres on map pixel 1024, 512, so the 256 x 128 window runs from 896,
  // 448 to 1151, 575.
  const wxImage image = MakeLocationImage(map.get(), 0.0f, 0.0f);
  ASSERT_EQ(wxSize(256, 128), image.GetSize());
  EXPECT_EQ(Colour(896, 448), At(image, 0, 0));
  EXPECT_EQ(Colour(1151, 575), At(image, 255, 127));
  // The marker covers window columns 126-128 and rows 62-64; these two pixels lie just outside it
  // and still show the map.
  EXPECT_EQ(Colour(1021, 510), At(image, 125, 62));
  EXPECT_EQ(Colour(1025, 513), At(image, 129, 65));
  for (int d = 62; d <= 64; ++d)
    for (int f = 126; f <= 128; ++f) EXPECT_EQ(*wxRED, At(image, f, d)) << f << "," << d;

  // Paris-like: 48.85 N, 2.35 E.
  const wxImage paris = MakeLocationImage(map.get(), 48.85f, 2.35f);
  // The same arithmetic the window is expected to use: the latitude measured down from 90 degrees,
  // the longitude from -180, then half the window taken off.
  const int y0 = static_cast<int>((90.0 - static_cast<double>(48.85f)) / 180.0 * kH - 64);
  const int x0 = static_cast<int>((static_cast<double>(2.35f) + 180.0) / 360.0 * kW - 128);
  EXPECT_EQ(Colour(x0, y0), At(paris, 0, 0));
  EXPECT_EQ(Colour(x0 + 200, y0 + 100), At(paris, 200, 100));
}

TEST_F(LocationMapTest, WindowOutsideTheMapIsBlack) {
  // 80 N 170 E: the window starts 7 rows above the map and ends 71 columns past its edge.
  const wxImage image = MakeLocationImage(map.get(), 80.0f, 170.0f);
  ASSERT_EQ(wxSize(256, 128), image.GetSize());
  EXPECT_EQ(*wxBLACK, At(image, 10, 6));
  EXPECT_EQ(Colour(1873, 0), At(image, 10, 7));
  EXPECT_EQ(Colour(2047, 20), At(image, 184, 27));
  EXPECT_EQ(*wxBLACK, At(image, 185, 27));
  EXPECT_EQ(*wxRED, At(image, 127, 63));
  // Far away from every map pixel, and not a number: black, the marker still drawn.
  for (float lat : {-1e30f, std::numeric_limits<float>::quiet_NaN()}) {
    const wxImage off = MakeLocationImage(map.get(), lat, 0.0f);
    ASSERT_TRUE(off.IsOk());
    EXPECT_EQ(*wxBLACK, At(off, 0, 0));
    EXPECT_EQ(*wxRED, At(off, 127, 63));
  }
}

TEST_F(LocationMapTest, NoMapGivesAnEmptyImage) {
  // Without a map there is nothing to cut a window from, so the image is empty.
  EXPECT_FALSE(MakeLocationImage(nullptr, 10.0f, 10.0f).IsOk());
}

}  // namespace
