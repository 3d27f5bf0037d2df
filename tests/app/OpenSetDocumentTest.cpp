/*
 * Tests reading a set file into an sIBLClass with OpenSetDocument, writing it back with
 * SaveSetWithSideFiles, and sorting files with CheckSetFile. Opening replaces whatever the
 * document and the SideFilesToLoad held before. It points each named side file's source folder at
 * the given folder and fills the load paths as folder plus "/" plus the name. Spectra come back
 * sorted by wavelength. A failed read still leaves a reset document with one default fixture.
 * CheckSetFile treats a file as a set when a line starts with a bracketed section, in UTF-8 or
 * UTF-16 with a byte-order mark.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/OpenSetDocument.h"
#include "app/SideFileWriters.h"
#include "model/sIBLClass.h"
#include "support/TempDir.h"

namespace {

// Builds wxString paths from UTF-8 bytes, so temporary folder names with non-ASCII characters
// reach OpenSetDocument unchanged.
wxString W(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

// A set with a header, a fixture of two channels with unsorted spectra and all five
// side-file names; "m.j" is too short to count.
const char* kSet =
    "[Header]\r\n"
    "ICOfile = \"lamp_thumb.jpg\"\r\n"
    "PREVIEWfile = \"pre.jpg\"\r\n"
    "Name = \"Test Lamp\"\r\n"
    "[Beamwright]\r\n"
    "BWname = \"Panel\"\r\n"
    "BWfile = \"lamp.exr\"\r\n"
    "BWmaskfile = \"m.j\"\r\n"
    "BWobjectfile = \"body.obj\"\r\n"
    "BWframefile = \"frame.obj\"\r\n"
    "[Measurement]\r\n"
    "MSname = \"Red\"\r\n"
    "MSspectrum = 700.0,0.5\r\n"
    "MSspectrum = 400.0,0.1\r\n"
    "MSspectrum = 550.0,0.9\r\n"
    "[Measurement]\r\n"
    "MSname = \"Blue\"\r\n"
    "MSspectrum = 480.0,1.0\r\n"
    "MSspectrum = 450.0,0.7\r\n";

TEST(OpenSetDocument, ReadsBindsSideFilesToTheFolderAndSortsSpectra) {
  TempDir dir;
  const wxString path = W(dir.Write("set.ibl", kSet));
  const wxString folder = W(dir.str());
  sIBLClass set;
  set.AddLight();
  set.AddLight();  // leftovers of the previous document
  SideFilesToLoad load;
  load.mask = "stale";
  // The two stale lights and the stale mask path must be gone after the open, so a successful read
  // has to reset the document and the load paths, not merge into them.
  ASSERT_TRUE(OpenSetDocument(set, path, folder, load));

  EXPECT_EQ(set.name, "Test Lamp");
  ASSERT_EQ(set.lights.size(), 1u);
  const sIBLLamp& light = *set.lights[0];
  EXPECT_EQ(set.iconSourceFolder, folder);
  EXPECT_EQ(set.previewSourceFolder, folder);
  EXPECT_EQ(light.imageSourceFolder, folder);
  // The mask name is ignored, so both its source folder and its load path stay empty, while the
  // other four names bind to the folder.
  EXPECT_EQ(light.maskSourceFolder, "");
  EXPECT_EQ(light.objectSourceFolder, folder);
  EXPECT_EQ(light.frameSourceFolder, folder);
  EXPECT_EQ(load.icon, folder + "/lamp_thumb.jpg");
  EXPECT_EQ(load.image, folder + "/lamp.exr");
  EXPECT_EQ(load.mask, "");
  EXPECT_EQ(load.objectMesh, folder + "/body.obj");
  EXPECT_EQ(load.frameMesh, folder + "/frame.obj");

  ASSERT_EQ(light.channels.size(), 2u);
  // Each value stays paired with its wavelength while sorting: 700/0.5, 400/0.1, 550/0.9 become
  // 400/0.1, 550/0.9, 700/0.5.
  EXPECT_EQ(light.channels[0]->spectrumWavelengths, (std::vector<double>{400, 550, 700}));
  EXPECT_EQ(light.channels[0]->spectrumValues, (std::vector<double>{0.1, 0.9, 0.5}));
  EXPECT_EQ(light.channels[1]->spectrumWavelengths, (std::vector<double>{450, 480}));
  EXPECT_EQ(light.channels[1]->spectrumValues, (std::vector<double>{0.7, 1.0}));
}

// A header-only file still yields exactly one light, carrying AddLight's defaults rather than any
// read values.
TEST(OpenSetDocument, ASetWithoutFixtureGetsOneDefaultFixture) {
  TempDir dir;
  const wxString path = W(dir.Write("plain.ibl", "[Header]\r\nName = \"Sky\"\r\nICOfile = \"sky.jpg\"\r\n"));
  sIBLClass set;
  SideFilesToLoad load;
  ASSERT_TRUE(OpenSetDocument(set, path, W(dir.str()), load));
  ASSERT_EQ(set.lights.size(), 1u);
  EXPECT_EQ(set.lights[0]->wpSelect, -1);  // AddLight's defaults
  EXPECT_EQ(set.lights[0]->kelvin, 5400);
  EXPECT_TRUE(set.lights[0]->channels.empty());
  EXPECT_EQ(load.icon, W(dir.str()) + "/sky.jpg");
}

// After a good open, a failed one must still clear the name, the icon, the fixture and the load
// paths, so nothing from the previous set survives.
TEST(OpenSetDocument, AFailedReadLeavesOneDefaultFixture) {
  TempDir dir;
  const wxString good = W(dir.Write("set.ibl", kSet));
  sIBLClass set;
  SideFilesToLoad load;
  ASSERT_TRUE(OpenSetDocument(set, good, W(dir.str()), load));
  // Two kinds of failure: a path that does not exist and the folder itself, which cannot be read
  // as a file.
  for (const std::string& missing : {dir.File("typed-name.ibl"), dir.str()}) {
    SCOPED_TRACE(missing);
    EXPECT_FALSE(OpenSetDocument(set, W(missing), W(dir.str()), load));
    EXPECT_EQ(set.name, "");
    EXPECT_EQ(set.iconFile, "");
    ASSERT_EQ(set.lights.size(), 1u);
    EXPECT_EQ(set.lights[0]->name, "");
    EXPECT_TRUE(set.lights[0]->channels.empty());
    EXPECT_EQ(load.icon, "");
    EXPECT_EQ(load.image, "");
  }
}

}  // namespace

namespace {

// Open, change, save in place, open again: the change is there, the side files keep
// their bytes and everything else reads back as it was.
TEST(OpenSetDocument, SaveInPlaceAndReopenKeepsEverythingButTheChange) {
  TempDir dir;
  const wxString folder = W(dir.str());
  const wxString path = W(dir.Write("set.ibl", kSet));
  // The length is given explicitly, so exactly these bytes are written and later compared.
  const std::string icon = dir.Write("lamp_thumb.jpg", std::string("\xFF\xD8\xFF icon", 8));
  const std::string image = dir.Write("lamp.exr", std::string("\x76\x2F\x31\x01 image", 10));
  const std::string body = dir.Write("body.obj", "v 0 0 0\r\n");
  const std::string frame = dir.Write("frame.obj", "v 1 1 1\r\n");

  sIBLClass edited;
  SideFilesToLoad load;
  ASSERT_TRUE(OpenSetDocument(edited, path, folder, load));
  edited.author = "Someone Else";
  edited.lights[0]->kelvin = 3200;
  edited.lights[0]->channels[1]->dmxChannel = 7;
  // Saving into the folder the side files came from must leave their bytes untouched, as the four
  // reads below check.
  ASSERT_TRUE(SaveSetWithSideFiles(edited, path, folder, {}).failures.empty());

  EXPECT_EQ(TempDir::Read(icon), std::string("\xFF\xD8\xFF icon", 8));
  EXPECT_EQ(TempDir::Read(image), std::string("\x76\x2F\x31\x01 image", 10));
  EXPECT_EQ(TempDir::Read(body), "v 0 0 0\r\n");
  EXPECT_EQ(TempDir::Read(frame), "v 1 1 1\r\n");

  sIBLClass reopened;
  ASSERT_TRUE(OpenSetDocument(reopened, path, folder, load));
  EXPECT_EQ(reopened.author, "Someone Else");
  EXPECT_EQ(reopened.name, "Test Lamp");
  EXPECT_EQ(reopened.lights[0]->kelvin, 3200);
  EXPECT_EQ(reopened.lights[0]->channels[1]->dmxChannel, 7);
  EXPECT_EQ(reopened.lights[0]->imageSourceFolder, folder);
  EXPECT_EQ(load.objectMesh, folder + "/body.obj");
  // Everything the file holds: both documents write the same bytes.
  ASSERT_TRUE(edited.WriteFile(W(dir.File("a.ibl"))));
  ASSERT_TRUE(reopened.WriteFile(W(dir.File("b.ibl"))));
  EXPECT_EQ(TempDir::Read(dir.File("a.ibl")), TempDir::Read(dir.File("b.ibl")));
}

}  // namespace

namespace {

// UTF-16 little-endian with its byte-order mark, from ASCII text.
std::string Utf16le(const std::string& ascii) {
  // Produces a byte-order mark and then each ASCII byte followed by a zero byte, which is only
  // correct for ASCII input.
  std::string bytes = "\xFF\xFE";
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// Indentation before the bracket is allowed, and any section name counts, not only Header. A
// bracket inside a value or after other text does not count, and an empty file is no set.
TEST(CheckSetFile, AHeaderLineInAnyEncodingMakesASet) {
  struct Case {
    const char* file;
    std::string bytes;
    SetFileCheck expected;
  } cases[] = {
      {"header.ibl", "[Header]\r\nName = \"Only\"\r\n", SetFileCheck::kSet},
      {"indented.ibl", " \t[Header]\nName = \"Only\"\n", SetFileCheck::kSet},
      {"utf16.ibl", Utf16le("[Header]\r\nName = \"Only\"\r\n"), SetFileCheck::kSet},
      {"light.ibl", "[Light1]\r\nLIGHTname = \"Key\"\r\n", SetFileCheck::kSet},
      {"inline.txt", "Name = \"[Header]\"\r\nnotes\r\n", SetFileCheck::kNoSet},
      {"utf16notes.txt", Utf16le("notes about [Header]\r\n"), SetFileCheck::kNoSet},
      {"empty.txt", "", SetFileCheck::kNoSet},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(c.expected, CheckSetFile(W(dir.Write(c.file, c.bytes))));
  }
  // A missing file and a directory are both reported as unreadable rather than as no set.
  EXPECT_EQ(SetFileCheck::kUnreadable, CheckSetFile(W((dir.path() / "missing.ibl").string())));
  EXPECT_EQ(SetFileCheck::kUnreadable, CheckSetFile(W(dir.path().string())));
}

}  // namespace
