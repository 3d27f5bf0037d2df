#include <wx/wx.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/SideFileWriters.h"
#include "model/AtomicFile.h"
#include "imageloader/FreeImageIO.h"
#include "editor/ObjReader.h"
#include "model/MeshArray.h"
#include "model/sIBLClass.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Where a test stops a save: at the at-th rename from now on, which fails, or kills the
// process as a crash would.
struct RenameStop {
  int at = 0;
  bool kill = false;
  int seen = 0;
} g_renameStop;

}  // namespace

// Every rename the save makes comes here first.
extern "C" int rename(const char* from, const char* to) noexcept {
  if (++g_renameStop.seen == g_renameStop.at) {
    if (g_renameStop.kill) ::raise(SIGKILL);
    errno = EIO;
    return -1;
  }
  return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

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

// A copy whose source is gone cannot be made in any folder: the set is saved without it
// and the message names it, so the edits can still be saved. With a real failure beside
// it, nothing is saved and both are listed.
TEST(SideFileWriters, ACopyWhoseSourceIsGoneIsLeftOutAndNamed) {
  TempDir dir;
  sIBLClass set;
  set.AddLight();
  set.name = "Lamp";
  set.previewFile = "p.jpg";
  set.previewSourceFolder = W(dir.File("moved"));
  const wxString path = W(dir.File("Lamp.ibl"));
  const SaveResult saved = SaveSetWithSideFiles(set, path, W(dir.str()), {});
  EXPECT_TRUE(saved.failures.empty());
  EXPECT_TRUE(saved.setFileWritten);
  ASSERT_EQ(saved.missingSources.size(), 1u);
  EXPECT_EQ(saved.missingSources[0].path, W(dir.File("p.jpg")));
  EXPECT_TRUE(SaveNeedsMessage(saved));
  EXPECT_EQ(SaveFailureText(saved), "The set was saved without this file:\n" +
                                        W(dir.File("p.jpg")) + " (its source " +
                                        W(dir.File("moved/p.jpg")) + " is missing)");
  sIBLClass back;
  ASSERT_TRUE(back.ReadFile(path));
  EXPECT_EQ(back.name, "Lamp");

  const wxString bad = W(dir.File("none/Lamp.ibl"));
  const SaveResult failed = SaveSetWithSideFiles(set, bad, W(dir.File("none")), {});
  EXPECT_FALSE(failed.setFileWritten);
  const wxString text = SaveFailureText(failed);
  EXPECT_TRUE(text.StartsWith("These files could not be saved:")) << text;
  EXPECT_NE(text.find("is missing)"), wxString::npos) << text;
  EXPECT_TRUE(text.EndsWith("Nothing was saved; the files already there are unchanged.")) << text;
}

// Every kind of side file named so that it would land outside the folder saved to:
// nothing is written or copied there, the set file keeps each name as it stands, the one
// inside is written, and the warning names the others as kept as they are.
TEST(SideFileWriters, NamesOutsideTheFolderAreKeptAndTheRestIsSaved) {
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
  const std::string expected = doc.FileBytes(3.0);
  const SaveResult result = SaveSetWithSideFiles(doc, W(set + "/Lamp.ibl"), W(set), sources);

  EXPECT_TRUE(result.failures.empty()) << SaveFailureText(result);
  EXPECT_TRUE(result.setFileWritten);
  // Each is named as the set holds it, not joined to the folder ("<folder>//<absolute>").
  const std::vector<wxString> named = {"../x_thumb.jpg", "../../foreign.jpg",
                                       W(dir.File("abs/x.exr")), "a/../../x_mask.jpg",
                                       "..\\x.obj"};
  EXPECT_EQ(result.keptOutside, named);
  const std::string written = TempDir::Read(set + "/Lamp.ibl");
  EXPECT_EQ(written, expected);
  for (const char* line : {"ICOfile = \"../x_thumb.jpg\"", "PREVIEWfile = \"../../foreign.jpg\"",
                           "BWmaskfile = \"a/../../x_mask.jpg\"", "BWobjectfile = \"..\\x.obj\"",
                           "BWframefile = \"frame.obj\""})
    EXPECT_NE(written.find(line), std::string::npos) << line;
  EXPECT_NE(written.find("BWfile = \"" + dir.File("abs/x.exr") + "\""), std::string::npos);
  EXPECT_TRUE(SaveNeedsMessage(result));
  wxString text = "The set was saved.\nThese files are outside the set's folder and were kept as "
                  "they are:";
  for (const wxString& name : named) text += "\n" + name;
  EXPECT_EQ(SaveFailureText(result), text);

  // In the folder only the set file and the mesh named inside it; outside, nothing new.
  std::vector<std::string> inSet;
  for (const auto& entry : fs::directory_iterator(set)) inSet.push_back(entry.path().filename().string());
  std::sort(inSet.begin(), inSet.end());
  EXPECT_EQ(inSet, (std::vector<std::string>{"Lamp.ibl", "frame.obj"}));
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
    if (entry.is_regular_file()) found.push_back(fs::relative(entry.path(), dir.path()).string());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"deep/set/Lamp.ibl", "deep/set/frame.obj",
                                             "foreign.jpg"}));
  EXPECT_EQ(TempDir::Read(dir.File("foreign.jpg")), "foreign bytes");

  // A name the icon and the mask share is named once.
  sIBLClass shared;
  shared.AddLight();
  shared.name = "Lamp";
  shared.iconFile = shared.lights[0]->maskFile = "../x.jpg";
  const SaveResult once = SaveSetWithSideFiles(shared, W(set + "/Lamp.ibl"), W(set), sources);
  EXPECT_TRUE(once.setFileWritten);
  EXPECT_EQ(once.keptOutside, std::vector<wxString>{"../x.jpg"});
  EXPECT_EQ(SaveFailureText(once),
            "The set was saved.\nThis file is outside the set's folder and was kept as it is:\n"
            "../x.jpg");

  // With a failure as well, the kept names follow the failures in the warning.
  const SaveResult failed = SaveSetWithSideFiles(doc, W(dir.File("none/Lamp.ibl")),
                                                 W(dir.File("none")), sources);
  EXPECT_FALSE(failed.setFileWritten);
  const wxString failedText = SaveFailureText(failed);
  EXPECT_NE(failedText.find("Nothing was saved; the files already there are unchanged.\n\n"
                            "These files are outside the set's folder and were kept as they are:\n"
                            "../x_thumb.jpg"),
            wxString::npos)
      << failedText;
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

// A set whose every file Save As writes: icon, preview, image, mask, both meshes, and the
// set file, with the in-memory data behind them.
struct FullSet {
  Bitmap icon, image;
  MeshArray mesh;
  sIBLClass doc;
  SideFileSources sources;

  FullSet(int imageSize, int meshSize, const std::string& author) {
    icon = Pattern(64, 64);
    image = Pattern(imageSize, imageSize);
    for (int i = 0; i < meshSize; ++i) {
      mesh.x.push_back(i * 0.5);
      mesh.y.push_back(author.size());
      mesh.z.push_back(-i);
    }
    doc.AddLight();
    doc.name = "Lamp";
    doc.author = W(author);
    doc.iconFile = "x_thumb.jpg";
    doc.previewFile = "x_prev.jpg";
    sIBLLamp& light = *doc.lights[0];
    light.imageFile = "x.exr";
    light.maskFile = "x_mask.jpg";
    light.objectFile = "x_object.obj";
    light.frameFile = "x_frame.obj";
    sources.icon = icon.get();
    sources.image = image.get();
    sources.mask = icon.get();
    sources.objectMesh = &mesh;
    sources.frameMesh = &mesh;
  }
  // Every side file from sourceFolder instead of memory.
  void CopyFrom(const std::string& sourceFolder) {
    const wxString folder = W(sourceFolder);
    doc.iconSourceFolder = doc.previewSourceFolder = folder;
    sIBLLamp& light = *doc.lights[0];
    light.imageSourceFolder = light.maskSourceFolder = folder;
    light.objectSourceFolder = light.frameSourceFolder = folder;
  }
  static std::vector<std::string> Names() {
    return {"x_thumb.jpg", "x_prev.jpg", "x.exr", "x_mask.jpg", "x_object.obj", "x_frame.obj",
            "Lamp.ibl"};
  }
  SaveResult SaveTo(const std::string& folder) {
    return SaveSetWithSideFiles(doc, W(folder + "/Lamp.ibl"), W(folder), sources);
  }
};

// Every regular file of folder but hidden ones, name and bytes.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name[0] != '.' && fs::is_regular_file(fs::symlink_status(entry.path())))
      out[name] = TempDir::Read(entry.path().string());
  }
  return out;
}

size_t HiddenCount(const std::string& folder) {
  size_t n = 0;
  for (const auto& entry : fs::directory_iterator(folder)) n += entry.path().filename().string()[0] == '.';
  return n;
}

// Each file a save writes, from memory or copied, standing in the folder as a link, a
// device or a pipe: nothing outside the folder changes, a link is replaced by the new
// file, a device or pipe is refused and listed with its reason.
TEST(SideFileWriters, NoSaveWritesThroughALinkOrIntoADevice) {
  TempDir outside, sourceDir;
  {
    FullSet made(32, 3, "source");
    ASSERT_TRUE(made.SaveTo(sourceDir.str()).failures.empty());
  }
  const auto sources = Contents(sourceDir.str());
  enum class Dest { kLinkOutside, kLinkInside, kLinkToDevice, kDangling, kPipe, kDevice };
  const struct {
    const char* what;
    Dest dest;
  } cases[] = {{"link to a file outside", Dest::kLinkOutside},
               {"link to a file inside", Dest::kLinkInside},
               {"link to a device node", Dest::kLinkToDevice},
               {"dangling link", Dest::kDangling},
               {"pipe", Dest::kPipe},
               {"device node", Dest::kDevice}};
  for (const bool copied : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (copied ? ", copied" : ", from memory"));
      TempDir dir;
      const std::string device = dir.File("device");
      if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node: " << std::strerror(errno);
      for (const std::string& name : FullSet::Names()) {
        const std::string path = dir.File(name);
        const std::string far = outside.Write(name, "outside " + name);
        const std::string near = dir.Write("in_" + name, "inside " + name);
        switch (c.dest) {
          case Dest::kLinkOutside: fs::create_symlink(far, path); break;
          case Dest::kLinkInside: fs::create_symlink(near, path); break;
          case Dest::kLinkToDevice: fs::create_symlink(device, path); break;
          case Dest::kDangling: fs::create_symlink(outside.File("none_" + name), path); break;
          case Dest::kPipe: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
          case Dest::kDevice: ASSERT_EQ(mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0); break;
        }
      }
      FullSet set(32, 3, "source");
      if (copied) set.CopyFrom(sourceDir.str());
      const SaveResult result = set.SaveTo(dir.str());

      for (const std::string& name : FullSet::Names()) {
        EXPECT_EQ(TempDir::Read(outside.File(name)), "outside " + name);
        EXPECT_EQ(TempDir::Read(dir.File("in_" + name)), "inside " + name);
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside.File("none_" + name))));
      }
      EXPECT_TRUE(fs::is_character_file(device));
      EXPECT_EQ(HiddenCount(dir.str()), 0u) << "temporary file left behind";
      const bool refused = c.dest == Dest::kPipe || c.dest == Dest::kDevice;
      if (!refused) {
        EXPECT_TRUE(result.failures.empty());
        auto saved = Contents(dir.str());
        for (const std::string& name : FullSet::Names()) EXPECT_EQ(saved[name], sources.at(name)) << name;
        continue;
      }
      EXPECT_TRUE(result.unchanged);
      ASSERT_EQ(result.failures.size(), FullSet::Names().size());
      for (size_t k = 0; k < result.failures.size(); ++k) {
        EXPECT_EQ(result.failures[k].path, W(dir.File(FullSet::Names()[k])));
        EXPECT_EQ(result.failures[k].reason, "not a regular file");
        EXPECT_TRUE(fs::is_fifo(dir.File(FullSet::Names()[k])) ||
                    fs::is_character_file(dir.File(FullSet::Names()[k])));
      }
      EXPECT_NE(SaveFailureText(result).find("the files already there are unchanged"), wxString::npos);
    }
  }
}

// A save killed at a dozen moments: every file is then its old or its new self byte for
// byte, and a new set file comes only with every side file new (a kill during the renames
// may leave new side files beside the old set file); the next save removes what the killed
// ones left.
TEST(SideFileWriters, AKilledSaveLeavesEachFileOldOrNewWhole) {
  TempDir dir, scratch;
  FullSet oldSet(64, 10, "old");
  ASSERT_TRUE(oldSet.SaveTo(dir.str()).failures.empty());
  const auto before = Contents(dir.str());
  // Big enough that a save takes a while, so the kills land inside it.
  FullSet newSet(384, 60000, "new");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(newSet.SaveTo(scratch.str()).failures.empty());
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  const auto after = Contents(scratch.str());
  ASSERT_EQ(before.size(), after.size());

  std::mt19937 random(20261216);
  std::uniform_int_distribution<long> when(0, took.count() * 5 / 4);
  int sawOld = 0, sawNew = 0;
  for (int kill = 0; kill < 12; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      newSet.SaveTo(dir.str());
      _exit(0);
    }
    usleep(static_cast<useconds_t>(when(random)));
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const auto now = Contents(dir.str());
    ASSERT_EQ(now.size(), before.size()) << "kill " << kill;
    for (const auto& [name, bytes] : now)
      EXPECT_TRUE(bytes == before.at(name) || bytes == after.at(name)) << "kill " << kill << ": " << name;
    if (now.at("Lamp.ibl") == after.at("Lamp.ibl")) {
      EXPECT_TRUE(now == after) << "kill " << kill << ": a new set file beside old side files";
    }
    const bool isOld = now == before, isNew = now == after;
    sawOld += isOld;
    sawNew += isNew;
    if (!isOld) {
      ASSERT_TRUE(oldSet.SaveTo(dir.str()).failures.empty());  // back to the old set
    }
  }
  EXPECT_GT(sawOld, 0) << "no kill landed inside a save";
  ASSERT_TRUE(newSet.SaveTo(dir.str()).failures.empty());
  EXPECT_EQ(Contents(dir.str()), after);
  EXPECT_EQ(HiddenCount(dir.str()), 0u) << "a killed save's temporaries stayed";
}

// The renames run in the order of FullSet::Names(), the set file last. Stopped at the k-th,
// by a failure or by a kill, the files before it are new and the rest, the set file among
// them, old; every file whole, and no temporary stays.
TEST(SideFileWriters, StoppedDuringTheRenamesTheFilesBeforeAreNewTheRestOld) {
  TempDir dir, scratch;
  FullSet oldSet(32, 10, "old"), newSet(48, 20, "new");
  // Every file of the new set differs from the old one's, the pictures of the icon too.
  newSet.icon = Pattern(72, 72);
  newSet.sources.icon = newSet.sources.mask = newSet.icon.get();
  ASSERT_TRUE(newSet.SaveTo(scratch.str()).failures.empty());
  const auto after = Contents(scratch.str());
  ASSERT_TRUE(oldSet.SaveTo(dir.str()).failures.empty());
  const auto before = Contents(dir.str());
  const std::vector<std::string> names = FullSet::Names();
  for (const std::string& name : names) ASSERT_NE(before.at(name), after.at(name)) << name;
  auto expectStoppedAt = [&](size_t k) {
    const auto now = Contents(dir.str());
    ASSERT_EQ(now.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_TRUE(now.at(names[i]) == (i + 1 < k ? after : before).at(names[i]))
          << names[i] << (i + 1 < k ? " is not new" : " is not old");
    EXPECT_EQ(HiddenCount(dir.str()), 0u);
  };

  for (size_t k = 1; k <= names.size(); ++k) {
    SCOPED_TRACE("rename " + std::to_string(k) + " fails");
    ASSERT_TRUE(oldSet.SaveTo(dir.str()).failures.empty());
    g_renameStop = {static_cast<int>(k), false, 0};
    const SaveResult result = newSet.SaveTo(dir.str());
    g_renameStop = {};
    expectStoppedAt(k);
    EXPECT_FALSE(result.setFileWritten);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].path, W(dir.File(names[k - 1])));
    EXPECT_EQ(result.failures[0].reason, "input/output error");
    EXPECT_EQ(result.replaced.size(), k - 1);
    EXPECT_EQ(result.unchanged, k == 1);
    // The message says what is on disk: nothing changed, or which files are already new.
    const wxString text = SaveFailureText(result);
    if (k == 1) {
      EXPECT_TRUE(text.EndsWith("Nothing was saved; the files already there are unchanged.")) << text;
    } else {
      wxString replaced = k == 2 ? "this file was already replaced:" : "these files were already replaced:";
      for (size_t i = 0; i + 1 < k; ++i) replaced += "\n" + W(dir.File(names[i]));
      EXPECT_TRUE(text.EndsWith("\nThe set file is unchanged; " + replaced)) << text;
    }
  }

  for (size_t k = 1; k <= names.size(); ++k) {
    SCOPED_TRACE("killed at rename " + std::to_string(k));
    ASSERT_TRUE(oldSet.SaveTo(dir.str()).failures.empty());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      g_renameStop = {static_cast<int>(k), true, 0};
      newSet.SaveTo(dir.str());
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The dead save's temporaries stay until the next save of the same files.
    const auto now = Contents(dir.str());
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_TRUE(now.at(names[i]) == (i + 1 < k ? after : before).at(names[i]))
          << names[i] << (i + 1 < k ? " is not new" : " is not old");
  }
  ASSERT_TRUE(oldSet.SaveTo(dir.str()).failures.empty());
  EXPECT_EQ(HiddenCount(dir.str()), 0u);
}

// A disk that fills up half-way: nothing of the folder changes, no temporary stays, and the
// message names the file that did not fit with the reason.
TEST(SideFileWriters, AFullDiskChangesNothing) {
  TempDir dir;
  const std::string folder = dir.File("disk");
  fs::create_directory(folder);
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a small disk: " << std::strerror(errno);
  struct Unmount {
    std::string path;
    ~Unmount() { umount(path.c_str()); }
  } unmount{folder};
  FullSet oldSet(16, 3, "old");
  ASSERT_TRUE(oldSet.SaveTo(folder).failures.empty());
  const auto before = Contents(folder);
  FullSet bigger(400, 3, "new");  // its image alone does not fit
  const SaveResult result = bigger.SaveTo(folder);
  EXPECT_FALSE(result.setFileWritten);
  EXPECT_TRUE(result.unchanged);
  EXPECT_EQ(Contents(folder), before);
  EXPECT_EQ(HiddenCount(folder), 0u);
  ASSERT_FALSE(result.failures.empty());
  EXPECT_EQ(result.failures[0].path, W(folder + "/x.exr"));
  EXPECT_EQ(result.failures[0].reason, "no space left on device");
  const wxString text = SaveFailureText(result);
  EXPECT_NE(text.find(W(folder + "/x.exr (no space left on device)")), wxString::npos) << text;
  EXPECT_NE(text.find("the files already there are unchanged"), wxString::npos) << text;
}

}  // namespace
