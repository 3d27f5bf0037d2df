#include <wx/wx.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/SideFileWriters.h"
#include "model/AtomicFile.h"
#include "widgets/FreeImageIO.h"
#include "editor/ObjReader.h"
#include "model/MeshArray.h"
#include "model/sIBLClass.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using Bitmap = FreeImagePtr;

wxString W(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

// A smooth 24-bit picture (red across, green down, blue 128) that JPEG keeps well.
Bitmap Smooth(int w, int h) {
  Bitmap b(FreeImage_Allocate(w, h, 24));
  for (int y = 0; y < h; ++y) {
    BYTE* p = FreeImage_GetScanLine(b.get(), y);
    for (int x = 0; x < w; ++x) {
      p[3 * x + FI_RGBA_RED] = static_cast<BYTE>(x * 255 / w);
      p[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>(y * 255 / h);
      p[3 * x + FI_RGBA_BLUE] = 128;
    }
  }
  return b;
}

// A 24-bit picture whose pixels differ everywhere, so encoders cannot make it tiny.
Bitmap Pattern(int w, int h) {
  Bitmap b(FreeImage_Allocate(w, h, 24));
  for (int y = 0; y < h; ++y) {
    BYTE* p = FreeImage_GetScanLine(b.get(), y);
    for (int x = 0; x < w; ++x) {
      p[3 * x + FI_RGBA_RED] = static_cast<BYTE>((x * 37 + y * 11) & 255);
      p[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>((x * y) & 255);
      p[3 * x + FI_RGBA_BLUE] = static_cast<BYTE>(y * 2);
    }
  }
  return b;
}

std::string Magic(const std::string& path, size_t n) { return TempDir::Read(path).substr(0, n); }
const std::string kJpegMagic("\xFF\xD8\xFF", 3);
const std::string kExrMagic("\x76\x2F\x31\x01", 4);

TEST(SideFileWriters, JpegFromEveryBitmapKindReadsBack) {
  TempDir dir;
  Bitmap rgb = Smooth(40, 30);
  Bitmap rgba(FreeImage_ConvertTo32Bits(rgb.get()));
  Bitmap grey(FreeImage_ConvertToGreyscale(rgb.get()));
  Bitmap rgbf(FreeImage_ConvertToRGBF(rgb.get()));
  Bitmap rgb16(FreeImage_ConvertToRGB16(rgb.get()));
  Bitmap palette(FreeImage_ColorQuantize(rgb.get(), FIQ_WUQUANT));
  const struct {
    const char* what;
    FIBITMAP* bitmap;
  } cases[] = {{"24-bit", rgb.get()},    {"32-bit", rgba.get()},   {"grey", grey.get()},
               {"float", rgbf.get()},    {"16-bit", rgb16.get()},  {"palette", palette.get()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.bitmap, nullptr);
    const std::string path = dir.File(std::string(c.what) + ".jpg");
    ASSERT_TRUE(WriteJpegSideFile(c.bitmap, W(path)));
    EXPECT_EQ(Magic(path, 3), kJpegMagic);
    Bitmap back(LoadImageThroughIO(W(path)));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(back.get()), 40u);
    EXPECT_EQ(FreeImage_GetHeight(back.get()), 30u);
    // JPEG is lossy; the smooth ramps survive to within a few steps (the float copy
    // is tone-mapped, so it only keeps its brightness order).
    Bitmap grey8(FreeImage_ConvertToGreyscale(back.get()));
    const BYTE* row = FreeImage_GetScanLine(grey8.get(), 15);
    if (std::string(c.what) == "float") {
      EXPECT_LT(row[2], row[37]);
    } else {
      Bitmap want(FreeImage_ConvertToGreyscale(rgb.get()));
      const BYTE* wantRow = FreeImage_GetScanLine(want.get(), 15);
      for (int x : {2, 20, 37}) EXPECT_NEAR(row[x], wantRow[x], 8) << "x " << x;
    }
  }
}

TEST(SideFileWriters, ExrIsWrittenFromAFloatCopy) {
  TempDir dir;
  Bitmap rgb = Pattern(16, 8);
  const std::string path = dir.File("lamp.exr");
  ASSERT_TRUE(WriteExrSideFile(rgb.get(), W(path)));
  EXPECT_EQ(Magic(path, 4), kExrMagic);
  Bitmap back(LoadImageThroughIO(W(path)));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(FreeImage_GetImageType(back.get()), FIT_RGBF);
  // The byte image is untouched and the float copy holds its values / 255.
  EXPECT_EQ(FreeImage_GetBPP(rgb.get()), 24u);
  const FIRGBF* row = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(back.get(), 3));
  const BYTE* src = FreeImage_GetScanLine(rgb.get(), 3);
  for (int x = 0; x < 16; ++x) {
    EXPECT_NEAR(row[x].red, src[3 * x + FI_RGBA_RED] / 255.0, 2e-3);
    EXPECT_NEAR(row[x].blue, src[3 * x + FI_RGBA_BLUE] / 255.0, 2e-3);
  }

  // A float image keeps values above 1.
  Bitmap hdr(FreeImage_AllocateT(FIT_RGBF, 4, 4));
  for (int y = 0; y < 4; ++y) {
    FIRGBF* p = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(hdr.get(), y));
    for (int x = 0; x < 4; ++x) p[x] = FIRGBF{12.5f, 0.25f, 3.0f};
  }
  ASSERT_TRUE(WriteExrSideFile(hdr.get(), W(dir.File("hdr.exr"))));
  Bitmap hdrBack(LoadImageThroughIO(W(dir.File("hdr.exr"))));
  ASSERT_NE(hdrBack, nullptr);
  const FIRGBF* p = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(hdrBack.get(), 2));
  EXPECT_FLOAT_EQ(p[1].red, 12.5f);
  EXPECT_FLOAT_EQ(p[1].green, 0.25f);
}

TEST(SideFileWriters, NonAsciiNamesAreUtf8OnDisk) {
  TempDir dir;
  Bitmap rgb = Pattern(8, 8);
  const std::string jpeg = dir.File("l\xC3\xA4mpe_thumb.jpg");
  const std::string exr = dir.File("\xE5\x85\x89.exr");
  ASSERT_TRUE(WriteJpegSideFile(rgb.get(), W(jpeg)));
  ASSERT_TRUE(WriteExrSideFile(rgb.get(), W(exr)));
  ASSERT_TRUE(CopySideFile(W(jpeg), W(dir.File("k\xC3\xB6pie.jpg"))));
  EXPECT_TRUE(fs::is_regular_file(fs::u8path(jpeg)));
  EXPECT_TRUE(fs::is_regular_file(fs::u8path(exr)));
  EXPECT_EQ(TempDir::Read(dir.File("k\xC3\xB6pie.jpg")), TempDir::Read(jpeg));
}

TEST(SideFileWriters, CopyIsByteIdenticalAndFailuresKeepTheTarget) {
  TempDir dir;
  std::string bytes(5000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + (i >> 8));
  const std::string src = dir.Write("src.bin", bytes);
  ASSERT_TRUE(CopySideFile(W(src), W(dir.File("dst.bin"))));
  EXPECT_EQ(TempDir::Read(dir.File("dst.bin")), bytes);
  // Replaces an existing file.
  dir.Write("old.bin", "old");
  ASSERT_TRUE(CopySideFile(W(src), W(dir.File("old.bin"))));
  EXPECT_EQ(TempDir::Read(dir.File("old.bin")), bytes);

  dir.Write("keep.bin", "keep me");
  fs::create_directory(dir.path() / "folder");
  EXPECT_FALSE(CopySideFile(W(dir.File("missing.bin")), W(dir.File("keep.bin"))));
  EXPECT_FALSE(CopySideFile(W(dir.File("folder")), W(dir.File("keep.bin"))));
  EXPECT_FALSE(CopySideFile(W(src), W(dir.File("no/such/folder.bin"))));
  {
    ScopedFileSizeLimit limit(1024);  // the disk fills up halfway
    EXPECT_FALSE(CopySideFile(W(src), W(dir.File("keep.bin"))));
  }
  EXPECT_EQ(TempDir::Read(dir.File("keep.bin")), "keep me");
}

TEST(SideFileWriters, BitmapWriteFailuresKeepTheTarget) {
  TempDir dir;
  Bitmap rgb = Pattern(128, 128);
  dir.Write("icon.jpg", "old icon");
  dir.Write("lamp.exr", "old image");
  {
    ScopedFileSizeLimit limit(1024);
    EXPECT_FALSE(WriteJpegSideFile(rgb.get(), W(dir.File("icon.jpg"))));
    EXPECT_FALSE(WriteExrSideFile(rgb.get(), W(dir.File("lamp.exr"))));
  }
  EXPECT_EQ(TempDir::Read(dir.File("icon.jpg")), "old icon");
  EXPECT_EQ(TempDir::Read(dir.File("lamp.exr")), "old image");
  EXPECT_FALSE(WriteJpegSideFile(rgb.get(), W(dir.File("none/icon.jpg"))));
  EXPECT_FALSE(WriteJpegSideFile(nullptr, W(dir.File("null.jpg"))));
  EXPECT_FALSE(fs::exists(dir.path() / "null.jpg"));
}

TEST(SideFileWriters, StagingGoesOnAfterFailuresAndSkipsDataNotHeld) {
  TempDir dir;
  Bitmap icon = Pattern(32, 32);
  MeshArray mesh;
  mesh.x = {0, 1, 0};
  mesh.y = {0, 0, 1};
  mesh.z = {0, 0, 0};
  for (int k = 0; k < 4; ++k) mesh.faceTex[k] = {-1};
  mesh.faceVertex[0] = {0};
  mesh.faceVertex[1] = {1};
  mesh.faceVertex[2] = {2};
  mesh.faceVertex[3] = {-2};

  const wxString d = W(dir.str());
  const std::vector<SideFileStep> steps = {
      {SideFileData::kIcon, SideFileAction::kWrite, d + "/icon.jpg", ""},
      {SideFileData::kIcon, SideFileAction::kCopy, d + "/copy.jpg", d + "/missing.jpg"},
      {SideFileData::kImage, SideFileAction::kWrite, d + "/image.exr", ""},  // not held
      {SideFileData::kMask, SideFileAction::kWrite, d + "/gone/mask.jpg", ""},  // not held
      {SideFileData::kObjectMesh, SideFileAction::kWrite, d + "/no/body.obj", ""},
      {SideFileData::kFrameMesh, SideFileAction::kWrite, d + "/frame.obj", ""},
      {SideFileData::kMask, SideFileAction::kKeep, d + "/kept.jpg", d + "/kept.jpg"},
  };
  SideFileSources sources;
  sources.icon = icon.get();
  sources.objectMesh = &mesh;
  sources.frameMesh = &mesh;
  StagedFiles staged;
  const auto failed = StageSideFilePlan(steps, sources, staged);
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0].path, d + "/copy.jpg");
  EXPECT_EQ(failed[0].reason, "cannot read " + d + "/missing.jpg: no such file or directory");
  EXPECT_EQ(failed[1].path, d + "/no/body.obj");
  EXPECT_EQ(failed[1].reason, "no such file or directory");
  EXPECT_FALSE(fs::exists(dir.path() / "icon.jpg")) << "in place before the commit";
  wxString failedPath;
  std::string reason;
  ASSERT_TRUE(staged.Commit(failedPath, reason)) << reason;
  EXPECT_EQ(Magic(dir.File("icon.jpg"), 3), kJpegMagic);
  EXPECT_FALSE(fs::exists(dir.path() / "image.exr"));
  EXPECT_FALSE(fs::exists(dir.path() / "kept.jpg"));
  MeshArray back;
  ReadObjFile(d + "/frame.obj", back);
  EXPECT_EQ(back.VertexCount(), 3u);
  EXPECT_EQ(back.FaceCount(), 1u);
  EXPECT_EQ(back.y[2], 1.0);
}

TEST(SideFileWriters, SaveListsTheSetFileWhenItCannotBeWritten) {
  TempDir dir;
  sIBLClass set;
  set.AddLight();
  set.name = "Lamp";
  EXPECT_TRUE(SaveSetWithSideFiles(set, W(dir.File("Lamp.ibl")), W(dir.str()), {}).failures.empty());
  EXPECT_EQ(set.version, 3.0);
  sIBLClass back;
  ASSERT_TRUE(back.ReadFile(W(dir.File("Lamp.ibl"))));
  EXPECT_EQ(back.name, "Lamp");

  const wxString bad = W(dir.File("none/Lamp.ibl"));
  const SaveResult result = SaveSetWithSideFiles(set, bad, W(dir.File("none")), {});
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_EQ(result.failures[0].path, bad);
  EXPECT_FALSE(result.setFileWritten);
  EXPECT_TRUE(result.unchanged);
  EXPECT_EQ(SaveFailureText(result), "This file could not be saved:\n" + bad +
                                         " (no such file or directory)\nNothing was saved; the "
                                         "files already there are unchanged.");
  SaveResult two;
  two.failures = {{"/a", "no space left on device"}, {"/b", ""}};
  EXPECT_EQ(SaveFailureText(two), "These files could not be saved:\n/a (no space left on device)\n/b"
                                  "\nNothing was saved; the files already there are unchanged.");
}

// Every kind of side file named so that it would land outside the folder saved to:
// nothing is written or copied there, each is listed with the reason, and so nothing
// of the save is written at all.
TEST(SideFileWriters, NothingLandsOutsideTheFolderSavedTo) {
  TempDir dir;
  const std::string set = dir.File("deep/set");
  fs::create_directories(set);
  fs::create_directories(dir.File("abs"));
  dir.Write("foreign.jpg", "foreign bytes");
  Bitmap icon = Pattern(16, 16);
  MeshArray mesh;
  mesh.x = {0};
  mesh.y = {0};
  mesh.z = {0};
  SideFileSources sources;
  sources.icon = icon.get();
  sources.image = icon.get();
  sources.mask = icon.get();
  sources.objectMesh = &mesh;
  sources.frameMesh = &mesh;

  sIBLClass doc;
  doc.AddLight();
  doc.name = "Lamp";
  sIBLLamp& light = *doc.lights[0];
  doc.iconFile = "../x_thumb.jpg";
  doc.previewFile = "../../foreign.jpg";  // copied from a folder of its own
  doc.previewSourceFolder = W(dir.File("deep/set/a/b"));
  light.imageFile = W(dir.File("abs/x.exr"));
  light.maskFile = "a/../../x_mask.jpg";
  light.objectFile = "..\\x.obj";
  light.frameFile = "frame.obj";  // the one that stays
  const SaveResult result = SaveSetWithSideFiles(doc, W(set + "/Lamp.ibl"), W(set), sources);

  ASSERT_EQ(result.failures.size(), 5u);
  for (const SaveFailure& failure : result.failures)
    EXPECT_EQ(failure.reason, "outside the set's folder") << failure.path;
  EXPECT_EQ(result.failures[0].path, W(set + "/../x_thumb.jpg"));
  EXPECT_NE(SaveFailureText(result).find("x_thumb.jpg (outside the set's folder)"), wxString::npos);
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
    if (entry.is_regular_file()) found.push_back(fs::relative(entry.path(), dir.path()).string());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"foreign.jpg"}));
  EXPECT_TRUE(fs::is_empty(set)) << "no temporary file may stay";
  EXPECT_EQ(TempDir::Read(dir.File("foreign.jpg")), "foreign bytes");
}

// A set kept in a folder of few characters: its picture loaded from there is kept as
// it is, not encoded again over itself.
TEST(SideFileWriters, ASetInAShortFolderKeepsItsImageByteForByte) {
  TempDir dir;
  fs::create_directory(dir.path() / "s");
  const std::string original = "\xFF\xD8\xFF not really a JPEG, but the user's bytes";
  dir.Write("s/lamp.jpg", original);
  const std::string cwd = fs::current_path().string();
  ASSERT_EQ(chdir(dir.str().c_str()), 0);  // "s" is the folder, as "/s" would be
  Bitmap icon = Pattern(16, 16);
  SideFileSources sources;
  sources.image = icon.get();
  sIBLClass doc;
  doc.AddLight();
  doc.name = "Lamp";
  doc.lights[0]->imageFile = "lamp.jpg";
  doc.lights[0]->imageSourceFolder = "s";
  const SaveResult result = SaveSetWithSideFiles(doc, "s/Lamp.ibl", "s", sources);
  ASSERT_EQ(chdir(cwd.c_str()), 0);
  EXPECT_TRUE(result.failures.empty());
  EXPECT_EQ(TempDir::Read(dir.File("s/lamp.jpg")), original);
  EXPECT_TRUE(fs::exists(dir.path() / "s" / "Lamp.ibl"));
}

}  // namespace
