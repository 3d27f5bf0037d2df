#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "support/HostileImages.h"
#include "support/HostileRefusals.h"
#include "support/SameBitmap.h"
#include "support/TempDir.h"
#include "imageloader/FreeImageIO.h"

namespace {

wxString W(const std::string& path) { return wxString::FromUTF8(path); }

TEST(LoadImageThroughIO, ReadsAnImageFile) {
  TempDir dir;
  const std::string path = dir.File("grey.png");
  {
    FreeImagePtr image(FreeImage_Allocate(3, 2, 24));
    ASSERT_TRUE(image);
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, image.get(), path.c_str(), 0));
  }
  FreeImagePtr back = LoadImageThroughIO(W(path));
  ASSERT_TRUE(back);
  EXPECT_EQ(FreeImage_GetWidth(back.get()), 3u);
  EXPECT_EQ(FreeImage_GetHeight(back.get()), 2u);
}

// The cases named "large..." are pictures whose pixels the decoder hands over as they lie.
bool IsLarge(const char* name) { return std::strncmp(name, "large", 5) == 0; }

// The bitmap FreeImage itself makes of the file at path.
FreeImagePtr InProcess(const std::string& path) {
  return FreeImagePtr(FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0));
}

// A loaded picture of the size asked for, the bitmap FreeImage makes in-process pixel for
// pixel, over the decoder's memory when it is one of the large ones.
void ExpectAsInProcess(FIBITMAP* image, const std::string& path, const char* name,
                       unsigned width, unsigned height) {
  EXPECT_EQ(FreeImage_GetWidth(image), width);
  EXPECT_EQ(FreeImage_GetHeight(image), height);
  FreeImagePtr bare = InProcess(path);
  ASSERT_TRUE(bare);
  ExpectSameBitmap(bare.get(), image);
  EXPECT_EQ(LiesInDecoderMemory(FreeImage_GetBits(image)), IsLarge(name));
}

// The header pass and the type from the name change nothing for sound files, whatever
// their name says, and each is the bitmap FreeImage makes in-process, pixel for pixel:
// small ones (their pixels through the shared buffer) and large ones (over the decoder's
// own memory).
TEST(LoadImageThroughIO, ReadsEveryKindByContentWhateverItsName) {
  struct Case {
    const char* name;
    std::string bytes;
    FREE_IMAGE_TYPE type;
    unsigned width, height;
  };
  const Case cases[] = {
      {"a.png", hostile::Saved(FIF_PNG, hostile::Gradient(5, 3).get()), FIT_BITMAP, 5, 3},
      {"a.jpg", hostile::Saved(FIF_JPEG, hostile::Gradient(5, 3).get()), FIT_BITMAP, 5, 3},
      {"a.tif", hostile::Saved(FIF_TIFF, hostile::Gradient(5, 3).get()), FIT_BITMAP, 5, 3},
      {"a.exr", hostile::Saved(FIF_EXR, hostile::FloatGradient(5, 3).get()), FIT_RGBF, 5, 3},
      {"a.hdr", hostile::Saved(FIF_HDR, hostile::FloatGradient(5, 3).get()), FIT_RGBF, 5, 3},
      {"png_thumb.jpg", hostile::Saved(FIF_PNG, hostile::Gradient(5, 3).get()), FIT_BITMAP, 5, 3},
      {"exr.png", hostile::Saved(FIF_EXR, hostile::FloatGradient(5, 3).get()), FIT_RGBF, 5, 3},
      {"large.png", hostile::Saved(FIF_PNG, hostile::Gradient(401, 300).get()), FIT_BITMAP, 401, 300},
      {"large.jpg", hostile::Saved(FIF_JPEG, hostile::Gradient(401, 300).get()), FIT_BITMAP, 401, 300},
      {"large.tif", hostile::Saved(FIF_TIFF, hostile::Gradient(401, 300).get()), FIT_BITMAP, 401, 300},
      {"large.exr", hostile::Saved(FIF_EXR, hostile::FloatGradient(201, 150).get()), FIT_RGBF, 201, 150},
      {"large.hdr", hostile::Saved(FIF_HDR, hostile::FloatGradient(201, 150).get()), FIT_RGBF, 201, 150},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    bool typeKnown = false;
    wxString refusal = "stale";
    const std::string path = dir.Write(c.name, c.bytes);
    FreeImagePtr image = LoadImageThroughIO(W(path), 0, &typeKnown, &refusal);
    ASSERT_TRUE(image);
    EXPECT_TRUE(typeKnown);
    EXPECT_TRUE(refusal.empty());
    EXPECT_EQ(FreeImage_GetImageType(image.get()), c.type);
    ExpectAsInProcess(image.get(), path, c.name, c.width, c.height);
  }
}

// The container formats the header checks follow load whole when sound: Photoshop files
// stored and run-length coded (with a thumbnail, with padding after the resources), icons of one and two entries (those FreeImage writes too),
// run-length Targa files at their best coding and FreeImage's own, and JNG and WebP files
// carrying a sound EXIF block (a WebP's without the JPEG's "Exif" header); each small and
// large, the bitmap FreeImage makes in-process.
TEST(LoadImageThroughIO, SoundContainersLoadWhole) {
  struct Case {
    const char* name;
    std::string bytes;
    unsigned width, height;
  };
  FreeImagePtr alpha(FreeImage_ConvertTo32Bits(hostile::Gradient(16, 16).get()));
  FreeImagePtr largeAlpha(FreeImage_ConvertTo32Bits(hostile::Gradient(256, 256).get()));
  const Case cases[] = {
      {"stored.psd", hostile::PsdStored(), 16, 8},
      {"thumb.psd", hostile::PsdStored(hostile::PsdResource(
                        0x040C, hostile::PsdThumbnailData(0, 4, 2, std::string(24, 'x')))), 16, 8},
      {"padded.psd", hostile::PsdStored(hostile::PsdResource(0x0400, "odd") + std::string(4, '\0')), 16, 8},
      {"rle.psd", hostile::PsdRunLength(), 200, 6},
      {"large.psd", hostile::Psd(401, 300, 3, std::string(), 0, hostile::PsdPlanes(401, 300, 3)), 401, 300},
      {"exif.jng", hostile::Jng(32, 24, hostile::JpegWithApp1(hostile::SoundExifBlock())), 32, 24},
      {"exif.webp", hostile::WebpWithExif(hostile::SoundExifBlock().substr(6)), 16, 16},
      {"a.ico", hostile::Icon({hostile::IconBitmap(24)}), 16, 16},
      {"two.ico", hostile::Icon({hostile::IconBitmap(32), hostile::IconBitmap(24)}), 16, 16},
      {"saved.ico", hostile::Saved(FIF_ICO, alpha.get()), 16, 16},
      // The largest an icon can be still goes through the shared buffer.
      {"256.ico", hostile::Saved(FIF_ICO, largeAlpha.get()), 256, 256},
      {"uniform.tga", hostile::TargaUniform(256, 64), 256, 64},
      {"saved.tga", hostile::Saved(FIF_TARGA, hostile::Gradient(48, 20).get(), TARGA_SAVE_RLE), 48, 20},
      {"large.tga", hostile::Saved(FIF_TARGA, hostile::Gradient(401, 300).get(), TARGA_SAVE_RLE), 401, 300},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    wxString refusal;
    const std::string path = dir.Write(c.name, c.bytes);
    FreeImagePtr image = LoadImageThroughIO(W(path), 0, nullptr, &refusal);
    ASSERT_TRUE(image) << refusal;
    ExpectAsInProcess(image.get(), path, c.name, c.width, c.height);
  }
}

// Writes the generated files into the folder LUMAVAR_WRITE_DAMAGED_IMAGES names (the
// fuzzers' seeds come from there): every refused one, those only a decoder apart from the
// program survives among them, and the photos with damaged EXIF blocks.
TEST(DamagedImageFiles, WrittenToTheFolderAskedFor) {
  const char* folder = std::getenv("LUMAVAR_WRITE_DAMAGED_IMAGES");
  if (!folder) GTEST_SKIP() << "LUMAVAR_WRITE_DAMAGED_IMAGES names no folder";
  std::vector<hostile::Image> all = hostile::Table();
  for (hostile::Image& image : hostile::DamagedExifPhotos()) all.push_back(std::move(image));
  for (const hostile::Image& image : all) {
    std::ofstream out(std::string(folder) + "/" + image.name, std::ios::binary);
    out.write(image.bytes.data(), static_cast<std::streamsize>(image.bytes.size()));
    EXPECT_TRUE(out.good()) << image.name;
  }
  std::printf("wrote %zu files into %s\n", all.size(), folder);
}

// Header-only bombs, a real image over the budget, headers that crash or hang the
// decoders and files cut short: each is refused from its header, at once, with one
// message naming the file.
TEST(LoadImageThroughIO, RefusesHostileImagesWithAMessage) {
  TempDir dir;
  for (const hostile::Image& image : hostile::Table()) {
    SCOPED_TRACE(image.name);
    ASSERT_FALSE(image.bytes.empty());
    const std::string path = dir.Write(image.name, image.bytes);
    bool typeKnown = false;
    wxString refusal;
    const auto start = std::chrono::steady_clock::now();
    FreeImagePtr loaded = LoadImageThroughIO(W(path), 0, &typeKnown, &refusal);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("refused %-16s in %.2f ms\n", image.name.c_str(), ms);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(typeKnown);
    EXPECT_NE(refusal.find("\"" + W(path) + "\""), wxString::npos) << refusal;
    EXPECT_NE(refusal.find(hostile::RefusalPhrase(image)), wxString::npos) << refusal;
  }
}

// Each refusal costs its header alone, with the flags of every caller: the full load and
// the browser's JPEG thumbnail hints (list and details). A file refused only after its
// pixels were taken would fail its allocation or pass the budget.
TEST(LoadImageThroughIO, RefusesHostileImagesWithinFiftyMegabytes) {
  for (int flags : {0, 50 << 16, 128 << 16}) {
    SCOPED_TRACE(testing::Message() << "flags " << flags);
    hostile::ExpectRefusedWithinBudget([flags](const std::string& path) {
      wxString refusal;
      if (LoadImageThroughIO(W(path), flags, nullptr, &refusal)) return std::string("loaded");
      return std::string(refusal.utf8_str());
    });
  }
}

// A JPEG's EXIF block, however damaged, reaches no decoder: the picture loads, at the
// browser's hinted sizes too, and the exposure is said to be unread. A sound block gives
// its exposure, a photo without one none.
TEST(LoadImageThroughIO, DamagedExifBlocksLoadThePictureWithinFiftyMegabytes) {
  for (int flags : {0, 50 << 16}) {
    SCOPED_TRACE(testing::Message() << "flags " << flags);
    hostile::ExpectLoadedWithinBudget([flags](const std::string& path) {
      PictureExposure exposure;
      FreeImagePtr image = LoadImageThroughIO(W(path), flags, nullptr, nullptr, &exposure);
      if (!image || FreeImage_GetWidth(image.get()) == 0) return std::string("refused");
      if (exposure.exposureTimeFound || exposure.fNumberFound || exposure.isoFound)
        return std::string("tags taken");
      return std::string(exposure.unread ? "loaded" : "not told");
    });
  }
  TempDir dir;
  PictureExposure exposure;
  exposure.iso = 3;
  const std::string plain = hostile::Saved(FIF_JPEG, hostile::Gradient(8, 8).get());
  ASSERT_TRUE(LoadImageThroughIO(W(dir.Write("plain.jpg", plain)), 0, nullptr, nullptr, &exposure));
  EXPECT_FALSE(exposure.unread || exposure.exposureTimeFound || exposure.fNumberFound ||
               exposure.isoFound);
  EXPECT_EQ(exposure.iso, 0);
  const std::string tagged = dir.Write("tagged.jpg", hostile::JpegWithApp1(hostile::SoundExifBlock()));
  ASSERT_TRUE(LoadImageThroughIO(W(tagged), 0, nullptr, nullptr, &exposure));
  EXPECT_FALSE(exposure.unread);
  EXPECT_TRUE(exposure.exposureTimeFound && exposure.fNumberFound && exposure.isoFound);
  EXPECT_DOUBLE_EQ(exposure.exposureTime, 0.008);
  EXPECT_DOUBLE_EQ(exposure.fNumber, 5.6);
  EXPECT_DOUBLE_EQ(exposure.iso, 400);
  // Refused, nothing is given.
  const std::string cut = dir.Write("cut.jpg", hostile::JpegWithApp1(hostile::SoundExifBlock()).substr(0, 200));
  EXPECT_FALSE(LoadImageThroughIO(W(cut), 0, nullptr, nullptr, &exposure));
  EXPECT_FALSE(exposure.exposureTimeFound || exposure.fNumberFound || exposure.isoFound);
}

// Bytes this process has read through read and pread calls of every kind (the kernel's
// count; the socket's messages come through recvmsg, which it leaves out).
long long BytesReadByThisProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = -1;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// The program hands the decoder the file's descriptor and reads none of it: loading,
// refusing and sizing a file each read no more than a small fraction of its bytes here
// (the decoder, another process, reads them all).
TEST(LoadImageThroughIO, ReadsNoByteOfThePictureInThisProcess) {
  TempDir dir;
  FreeImagePtr noise(FreeImage_Allocate(700, 700, 24));
  unsigned seed = 7;
  for (unsigned y = 0; y < 700; ++y) {
    BYTE* p = FreeImage_GetScanLine(noise.get(), y);
    for (unsigned i = 0; i < 3 * 700; ++i) p[i] = BYTE((seed = seed * 1103515245 + 12345) >> 16);
  }
  const std::string jpeg = hostile::Saved(FIF_JPEG, noise.get(), JPEG_QUALITYSUPERB);
  const std::string bmp = hostile::Saved(FIF_BMP, noise.get());
  ASSERT_GT(jpeg.size(), size_t{500} << 10);
  const std::string block = hostile::SoundExifBlock();
  std::string segment("\xff\xe1\0\0", 4);
  hostile::PutBE(segment, 2, uint32_t(block.size() + 2), 2);
  const std::string files[] = {
      dir.Write("noise.jpg", jpeg.substr(0, 2) + segment + block + jpeg.substr(2)),
      dir.Write("noise.bmp", bmp),
      dir.Write("cut.bmp", bmp.substr(0, bmp.size() - 1000)),
      dir.Write("noise.psd", hostile::PsdStored() + std::string(size_t{600} << 10, 'x')),
  };
  ASSERT_TRUE(LoadImageThroughIO(W(files[0])));  // the decoder runs before the count
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const long long size = static_cast<long long>(TempDir::Read(path).size());
    const long long before = BytesReadByThisProcess();
    ASSERT_GE(before, 0);
    PictureExposure exposure;
    LoadImageThroughIO(W(path), 0, nullptr, nullptr, &exposure);
    LoadImageThroughIO(W(path), 50 << 16);
    const long long read = BytesReadByThisProcess() - before;
    EXPECT_LT(read, size / 50) << read << " bytes read of " << size;
  }
}

// A file of several megabytes is read as a stream, not whole: it loads, at the hinted
// size too, and cut short it is refused as the small ones are.
TEST(LoadImageThroughIO, ALargeFileLoadsAndIsRefusedCutShortAsASmallOne) {
  FreeImagePtr noise(FreeImage_Allocate(2000, 2000, 24));
  unsigned seed = 1;
  for (unsigned y = 0; y < 2000; ++y) {
    BYTE* p = FreeImage_GetScanLine(noise.get(), y);
    for (unsigned i = 0; i < 3 * 2000; ++i) p[i] = BYTE((seed = seed * 1103515245 + 12345) >> 16);
  }
  const std::string bytes = hostile::Saved(FIF_JPEG, noise.get(), JPEG_QUALITYSUPERB);
  ASSERT_GT(bytes.size(), size_t{6} << 20);
  TempDir dir;
  const wxString whole = W(dir.Write("large.jpg", bytes));
  FreeImagePtr full = LoadImageThroughIO(whole);
  ASSERT_TRUE(full);
  EXPECT_EQ(FreeImage_GetWidth(full.get()), 2000u);
  FreeImagePtr hinted = LoadImageThroughIO(whole, 50 << 16);
  ASSERT_TRUE(hinted);
  EXPECT_EQ(FreeImage_GetWidth(hinted.get()), 250u);  // an eighth
  // Read as a stream, a damaged EXIF block is left out as well.
  const std::string block = hostile::DamagedExifBlocks()[0].bytes;
  std::string segment("\xff\xe1\0\0", 4);
  hostile::PutBE(segment, 2, uint32_t(block.size() + 2), 2);
  PictureExposure exposure;
  FreeImagePtr tagged = LoadImageThroughIO(
      W(dir.Write("tagged.jpg", bytes.substr(0, 2) + segment + block + bytes.substr(2))), 0,
      nullptr, nullptr, &exposure);
  ASSERT_TRUE(tagged);
  EXPECT_EQ(FreeImage_GetWidth(tagged.get()), 2000u);
  EXPECT_TRUE(exposure.unread);

  const wxString cut = W(dir.Write("cut.jpg", bytes.substr(0, bytes.size() / 2)));
  wxString refusal;
  EXPECT_FALSE(LoadImageThroughIO(cut, 0, nullptr, &refusal));
  EXPECT_NE(refusal.find("\"" + cut + "\" is damaged or cut short."), wxString::npos) << refusal;
}

TEST(LoadImageThroughIO, PixelBudgetTakesTheLargestPanorama) {
  struct Case {
    unsigned width, height;
    bool within;
  };
  const Case cases[] = {{16384, 8192, true},   {8192, 16384, true}, {16385, 8192, false},
                        {16384, 8193, false},  {0, 100, false},     {100, 0, false},
                        {65536, 65536, false}, {1, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(WithinPixelBudget(c.width, c.height), c.within);
  }
}

// Nothing to load, and nothing waited on: a named pipe without a writer would block an
// open that waits for one.
TEST(LoadImageThroughIO, RefusesWhatIsNoRegularFile) {
  TempDir dir;
  EXPECT_FALSE(LoadImageThroughIO(W(dir.File("missing.png"))));
  EXPECT_FALSE(LoadImageThroughIO(W(dir.str())));
  EXPECT_FALSE(LoadImageThroughIO(W(dir.Write("text.png", "not an image"))));
  const std::string pipe = dir.File("pipe.png");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  alarm(10);  // a loader that waits is killed, failing the test
  EXPECT_FALSE(LoadImageThroughIO(W(pipe)));
  alarm(0);
}

}  // namespace
