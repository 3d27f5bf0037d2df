/*
 * Tests the in-memory light-set model: what a fresh sIBLClass holds before and after Clear, what
 * AddLight appends, and how a lamp's channel and whitepoint records are owned, released and
 * deep-copied. FillLight builds lamps with owned records, which the ownership tests then clear,
 * destroy or copy, so sanitizers can catch a double or missing release. The file-name tests
 * install a UTF-8 file-name conversion for their scope and read hand-made files through ReadFile.
 * They then compare the name fields as bytes via FileNameBytes and the whole file via FileBytes,
 * while other texts must come back decoded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <wx/strconv.h>

#include "model/FileNameBytes.h"
#include "model/sIBLClass.h"
#include "support/TempDir.h"

namespace {

// Appends `channels` channel records, each with 50 spectrum samples at wavelengths 380, 388, … 772
// (380 + 49·8) and values 0 to 0.49. It then appends `whitepoints` records, each listing every
// channel index at level 0.5. It only appends, so a second call on the same lamp doubles both
// lists.
void FillLight(sIBLLamp& light, int channels, int whitepoints) {
  for (int c = 0; c < channels; ++c) {
    auto ch = std::make_unique<ChannellArray>();
    ch->name = wxString::Format("ch%d", c);
    for (int s = 0; s < 50; ++s) {
      ch->spectrumWavelengths.push_back(380 + s * 8);
      ch->spectrumValues.push_back(s * 0.01);
    }
    light.channels.push_back(std::move(ch));
  }
  for (int w = 0; w < whitepoints; ++w) {
    auto wp = std::make_unique<WPArray>();
    wp->name = "wp";
    for (int c = 0; c < channels; ++c) {
      wp->channelIndices.push_back(c);
      wp->levels.push_back(0.5);
    }
    light.whitepoints.push_back(std::move(wp));
  }
}

// A default-constructed set is all zeros, and only Clear installs the header defaults (version
// 2.0, multiply and gamma 1.0). Code that builds a set from nothing must therefore call Clear
// before writing it.
TEST(sIBLClass, FreshSetHasZeroesUntilCleared) {
  sIBLClass set;
  EXPECT_EQ(set.version, 0);
  EXPECT_EQ(set.lightMultiply, 0);
  EXPECT_EQ(set.lightGamma, 0);
  EXPECT_TRUE(set.lights.empty());
  EXPECT_TRUE(set.images.empty());

  set.Clear();
  EXPECT_EQ(set.version, 2.0);
  EXPECT_EQ(set.lightMultiply, 1.0);
  EXPECT_EQ(set.lightGamma, 1.0);
  EXPECT_EQ(set.lightSaturation, 0);
}

// Every field gets a non-default value so the checks can tell which fields Clear resets and which
// it leaves: path, folder, browseFolder and the current image and light indices.
TEST(sIBLClass, ClearResetsHeaderButKeepsPathFolderAndReaderState) {
  sIBLClass set;
  set.path = "/sets/a/a.ibl";
  set.folder = "/sets/a";
  set.browseFolder = "/sets/a";
  set.currentImage = 3;
  set.currentLight = 2;
  set.name = "n";
  set.author = "a";
  set.location = "l";
  set.comment = "c";
  set.link = "k";
  set.iconFile = "i.jpg";
  set.iconSourceFolder = "/x";
  set.previewFile = "p.jpg";
  set.previewSourceFolder = "/y";
  set.geoLat = 1;
  set.geoLong = 2;
  set.year = set.month = set.day = set.hour = set.minute = set.second = 7;
  set.north = 3;
  set.height = 4;
  set.ground = 5;
  set.lightSaturation = 6;
  set.lightMultiply = set.lightGamma = 9;
  set.version = 3.0;
  set.images.push_back(std::make_unique<sIBLImage>());
  // One lamp and one image are added so the test also sees Clear empty both owned lists.
  set.AddLight();

  set.Clear();
  EXPECT_EQ(set.path, "/sets/a/a.ibl");
  EXPECT_EQ(set.folder, "/sets/a");
  EXPECT_EQ(set.browseFolder, "/sets/a");
  EXPECT_EQ(set.currentImage, 3);
  EXPECT_EQ(set.currentLight, 2);
  for (const wxString* text : {&set.name, &set.author, &set.location, &set.comment, &set.link,
                               &set.iconFile, &set.iconSourceFolder, &set.previewFile,
                               &set.previewSourceFolder})
    EXPECT_TRUE(text->empty());
  for (double v : {set.geoLat, set.geoLong, set.north, set.ground, set.lightSaturation})
    EXPECT_EQ(v, 0);
  for (int v : {set.year, set.month, set.day, set.hour, set.minute, set.second, set.height})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(set.version, 2.0);
  EXPECT_TRUE(set.images.empty());
  EXPECT_TRUE(set.lights.empty());
}

// These lamp defaults are the values the writer test's default fixture body expects: kelvin 5400,
// wpSelect -1, the six multipliers 1.0, and everything else zero or empty.
TEST(sIBLClass, AddLightGivesNewFixtureDefaults) {
  sIBLClass set;
  set.Clear();
  // The selection is set to -1 first, so the last check shows AddLight neither selects nor moves
  // to the new lamp.
  set.currentLight = -1;
  ASSERT_TRUE(set.AddLight());
  ASSERT_EQ(set.lights.size(), 1u);
  const sIBLLamp& f = *set.lights[0];
  EXPECT_EQ(f.kelvin, 5400);
  EXPECT_EQ(f.wpSelect, -1);
  for (double v : {f.multi, f.gamma, f.saturation, f.distance, f.scale, f.dmxMultiply})
    EXPECT_EQ(v, 1.0);
  for (double v : {f.color[0], f.color[1], f.color[2], f.frameColor[0], f.frameColor[1],
                   f.frameColor[2], f.u, f.v, f.w, f.camKelvin, f.width, f.height, f.areaWidth,
                   f.areaHeight, f.burnTime, f.measureDistance})
    EXPECT_EQ(v, 0);
  for (int v : {f.shape, f.type, f.dmxBase, f.dmxOffset}) EXPECT_EQ(v, 0);
  EXPECT_TRUE(f.name.empty());
  EXPECT_TRUE(f.imageFile.empty());
  EXPECT_TRUE(f.channels.empty());
  EXPECT_TRUE(f.whitepoints.empty());
  EXPECT_EQ(set.currentLight, -1);  // AddLight leaves the reader state alone
}

// AddLight appends; edits to an earlier lamp survive, and only the new lamp gets the 5400 default.
TEST(sIBLClass, SecondAddLightAppendsAndKeepsTheFirst) {
  sIBLClass set;
  set.AddLight();
  set.lights[0]->name = "first";
  set.lights[0]->kelvin = 3200;
  set.AddLight();
  ASSERT_EQ(set.lights.size(), 2u);
  EXPECT_EQ(set.lights[0]->name, "first");
  EXPECT_EQ(set.lights[0]->kelvin, 3200);
  EXPECT_EQ(set.lights[1]->kelvin, 5400);
}

// Under the sanitizers these prove every owned record is released exactly once.
TEST(sIBLClass, ClearAndDestroyReleaseChannelsAndWhitepoints) {
  {
    sIBLClass set;
    for (int i = 0; i < 3; ++i) {
      set.AddLight();
      FillLight(*set.lights.back(), 4, 2);
      set.images.push_back(std::make_unique<sIBLImage>());
    }
    // Three lamps, each owning 4 channels and 2 whitepoints, are released here. A new filled lamp
    // is then left in place so that the set's destructor also has owned records to free when the
    // block ends.
    set.Clear();
    EXPECT_TRUE(set.lights.empty());
    set.AddLight();
    FillLight(*set.lights.back(), 2, 3);
  }  // destroyed with a filled fixture
  sIBLLamp lamp;
  FillLight(lamp, 3, 3);
  // ClearLists empties a lamp that is not inside any set, releasing the 3 channels and 3
  // whitepoints FillLight gave it.
  lamp.ClearLists();
  EXPECT_TRUE(lamp.channels.empty());
  EXPECT_TRUE(lamp.whitepoints.empty());
}

// Calling DeleteAllSets on an empty list must be harmless. Calling it on three sets, each owning a
// filled lamp, must leave the list empty.
TEST(sIBLClass, DeleteAllSets) {
  OwnedList<sIBLClass> sets;
  DeleteAllSets(sets);
  EXPECT_TRUE(sets.empty());
  for (int i = 0; i < 3; ++i) {
    sets.push_back(std::make_unique<sIBLClass>());
    sets.back()->AddLight();
    FillLight(*sets.back()->lights.back(), 2, 1);
  }
  DeleteAllSets(sets);
  EXPECT_TRUE(sets.empty());
}

// Because sets and images cannot be copied, the owned lists holding them can only be moved into,
// as every push_back in these tests does with make_unique.
TEST(sIBLClass, SetsAndImagesCannotBeCopied) {
  EXPECT_FALSE(std::is_copy_constructible_v<sIBLClass>);
  EXPECT_FALSE(std::is_copy_constructible_v<sIBLImage>);
}

// A lamp, unlike a set, is copyable. The checks show the copy allocates its own channel and
// whitepoint records (different pointers) with equal contents.
TEST(sIBLClass, AFixtureCopiesItselfDeeply) {
  sIBLLamp source;
  source.name = "lamp";
  source.dmxBase = 100;
  FillLight(source, 3, 2);
  sIBLLamp copy(source);
  EXPECT_EQ(copy.name, "lamp");
  EXPECT_EQ(copy.dmxBase, 100);
  ASSERT_EQ(copy.channels.size(), 3u);
  ASSERT_EQ(copy.whitepoints.size(), 2u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(copy.channels[i].get(), source.channels[i].get());
    EXPECT_EQ(copy.channels[i]->name, source.channels[i]->name);
    EXPECT_EQ(copy.channels[i]->spectrumValues, source.channels[i]->spectrumValues);
  }
  EXPECT_NE(copy.whitepoints[0].get(), source.whitepoints[0].get());
  EXPECT_EQ(copy.whitepoints[1]->levels, source.whitepoints[1]->levels);

  // Assigning over a fixture replaces its lists.
  sIBLLamp small;
  FillLight(small, 1, 0);
  // Copy-assigning a lamp with 1 channel and no whitepoints replaces the copy's 3 channels and 2
  // whitepoints, and the source lamp keeps its own 3 channels.
  copy = small;
  EXPECT_EQ(copy.channels.size(), 1u);
  EXPECT_TRUE(copy.whitepoints.empty());
  EXPECT_EQ(source.channels.size(), 3u);
}

}  // namespace

namespace {

// The file-name conversion the GUI application installs: UTF-8, with bytes that are not
// UTF-8 kept as private-use characters.
class ScopedFileNameConversion {
 public:
  // The constructor saves the global wxConvFileName pointer and points it at the member converter;
  // the destructor puts the old one back. Because the global points into this object, it must be
  // restored before m_conv dies, and nested scopes must end in reverse order.
  ScopedFileNameConversion() : m_old(wxConvFileName) { wxConvFileName = &m_conv; }
  ~ScopedFileNameConversion() { wxConvFileName = m_old; }

 private:
  // With MAP_INVALID_UTF8_TO_PUA, bytes that do not form UTF-8 become private-use characters
  // instead of failing. A name with such bytes can therefore live in a wxString and convert back
  // to the same bytes.
  wxMBConvUTF8 m_conv{wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA};
  wxMBConv* m_old;
};

// Copies the bytes FileNameBytes gives for a name into a std::string. The length comes from the
// buffer, so a zero byte inside would not cut the result.
std::string Bytes(const wxString& name) {
  const wxScopedCharBuffer bytes = FileNameBytes(name);
  return std::string(bytes.data(), bytes.length());
}

// Replaces only the first occurrence. A missing placeholder fails the test with its text, and
// since ASSERT in a void helper only returns from the helper, the caller goes on.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// Each case writes a set with ASCII placeholder names, swaps the placeholders for raw byte names
// and reads the file back. Every name field must hold exactly those bytes, and FileBytes must
// rebuild the edited file unchanged. The third case shows that names which are valid UTF-8 keep
// their bytes even when another name forces the file to be read as Latin-1.
TEST(sIBLClass, FileNamesKeepTheBytesOfTheSetFile) {
  ScopedFileNameConversion conversion;
  struct Case {
    const char* label;
    std::string name;  // every file name of the set, as bytes
    std::string other;  // a second name, which makes the file Latin-1 or leaves it UTF-8
  } cases[] = {
      {"UTF-8", "caf\xC3\xA9.png", "\xE2\x82\xAC.obj"},
      {"Latin-1", "caf\xE9.png", "\xFF.obj"},
      {"UTF-8 bytes in a Latin-1 file", "caf\xC3\xA9.png", "\xFF.obj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A set in the written layout whose placeholders become the names' bytes.
    sIBLClass original;
    original.Clear();
    original.iconFile = "ICON";
    original.previewFile = "PREVIEW";
    original.images.push_back(std::make_unique<sIBLImage>());
    original.images[0]->file = "IMAGE";
    original.images[0]->thumbFile = "THUMB";
    original.images[0]->previewFile = "IMGPREVIEW";
    original.AddLight();
    sIBLLamp& fixture = *original.lights[0];
    fixture.imageFile = "EMITTER";
    fixture.maskFile = "MASK";
    fixture.objectFile = "OBJECT";
    fixture.frameFile = "FRAME";
    // The placeholders are searched with their quotes. Without them, replacing PREVIEW would also
    // hit the inside of IMGPREVIEW, and the later IMGPREVIEW search would fail.
    std::string file = original.FileBytes(3.0);
    for (const char* placeholder : {"\"ICON\"", "\"PREVIEW\"", "\"IMAGE\"", "\"THUMB\"",
                                    "\"IMGPREVIEW\"", "\"EMITTER\"", "\"MASK\""})
      Replace(file, placeholder, "\"" + c.name + "\"");
    for (const char* placeholder : {"\"OBJECT\"", "\"FRAME\""})
      Replace(file, placeholder, "\"" + c.other + "\"");

    TempDir dir;
    sIBLClass set;
    // dir.Write returns the path as UTF-8 bytes, hence FromUTF8 rather than the file-name
    // converter.
    ASSERT_TRUE(set.ReadFile(wxString::FromUTF8(dir.Write("names.ibl", file))));
    ASSERT_EQ(set.images.size(), 1u);
    ASSERT_EQ(set.lights.size(), 1u);
    const sIBLImage& image = *set.images[0];
    const sIBLLamp& light = *set.lights[0];
    for (const wxString* name : std::initializer_list<const wxString*>{&set.iconFile, &set.previewFile, &image.file, &image.thumbFile,
                                 &image.previewFile, &light.imageFile, &light.maskFile})
      EXPECT_EQ(Bytes(*name), c.name);
    EXPECT_EQ(Bytes(light.objectFile), c.other);
    EXPECT_EQ(Bytes(light.frameFile), c.other);
    // Serialising the read set again gives back the edited file byte for byte, so neither the
    // names nor anything else was re-encoded.
    EXPECT_EQ(set.FileBytes(3.0), file);
  }
}

// Three sets opened and saved three times over in a folder whose name is not UTF-8: the
// first save may change the bytes (texts become UTF-8), no later one does; the texts read
// as when first opened and the file names keep their bytes, whatever mix the file held.
TEST(sIBLClass, TextsAndNamesSurviveEveryRoundTrip) {
  ScopedFileNameConversion conversion;
  const struct Case {
    const char* label;
    std::string file;
    std::string icon, image;  // the names' bytes
  } cases[] = {
      {"Latin-1",
       "[Header]\r\nName = \"Caf\xE9 Latin1 name\"\r\nComment = \"comment \xE9\"\r\n"
       "ICOfile = \"ic\xF4ne.png\"\r\n[Beamwright]\r\n; r\xE9glage\r\nBWname = \"L\xE4mpe\"\r\n"
       "BWfile = \"l\xE4mpe.exr\"\r\n",
       "ic\xF4ne.png", "l\xE4mpe.exr"},
      {"UTF-8 with a Latin-1 icon name",
       "[Header]\r\nName = \"Caf\xC3\xA9 Latin1 name\"\r\nComment = \"comment \xC3\xA9\"\r\n"
       "ICOfile = \"ic\xF4ne.png\"\r\n[Beamwright]\r\n; r\xC3\xA9glage\r\n"
       "BWname = \"L\xC3\xA4mpe\"\r\nBWfile = \"l\xC3\xA4mpe.exr\"\r\n",
       "ic\xF4ne.png", "l\xC3\xA4mpe.exr"},
      {"UTF-8",
       "[Header]\r\nName = \"Caf\xC3\xA9 Latin1 name\"\r\nComment = \"comment \xC3\xA9\"\r\n"
       "ICOfile = \"ic\xC3\xB4ne.png\"\r\n[Beamwright]\r\n; r\xC3\xA9glage\r\n"
       "BWname = \"L\xC3\xA4mpe\"\r\nBWfile = \"l\xC3\xA4mpe.exr\"\r\n",
       "ic\xC3\xB4ne.png", "l\xC3\xA4mpe.exr"},
  };
  // The expected texts are the same for all three cases, so Latin-1 and UTF-8 files must decode to
  // equal strings. The second case also shows that one non-UTF-8 file name does not make the other
  // texts read as Latin-1.
  const wxString name = wxString::FromUTF8("Caf\xC3\xA9 Latin1 name");
  const wxString comment = wxString::FromUTF8("comment \xC3\xA9");
  const wxString fixtureComment = wxString::FromUTF8("r\xC3\xA9glage");
  const wxString fixtureName = wxString::FromUTF8("L\xC3\xA4mpe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    // The folder name contains a byte that is not UTF-8, so every path below it only survives
    // through the scoped private-use conversion.
    const std::string folder = dir.File("caf\xC3\xA9-\xFF");
    std::filesystem::create_directory(folder);
    const std::string path = dir.Write("caf\xC3\xA9-\xFF/set.ibl", c.file);
    std::vector<std::string> saved;
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE(round);
      sIBLClass set;
      // The path is converted with the scoped wxConvFileName, so its invalid byte becomes a
      // private-use character that ReadFile can turn back into the real folder name.
      ASSERT_TRUE(set.ReadFile(wxString(path.c_str(), *wxConvFileName)));
      ASSERT_EQ(set.lights.size(), 1u);
      EXPECT_EQ(set.name, name);
      EXPECT_EQ(set.comment, comment);
      EXPECT_EQ(set.lights[0]->comment, fixtureComment);
      EXPECT_EQ(set.lights[0]->name, fixtureName);
      EXPECT_EQ(Bytes(set.iconFile), c.icon);
      EXPECT_EQ(Bytes(set.lights[0]->imageFile), c.image);
      // WriteFile goes to the path ReadFile stored, so each round overwrites the file the next
      // round reads.
      ASSERT_TRUE(set.WriteFile(set.path, 3.0));
      saved.push_back(TempDir::Read(path));
    }
    // Later saves are compared with the first save, not with c.file, because the first save may
    // turn Latin-1 texts into UTF-8.
    EXPECT_EQ(saved[1], saved[0]);
    EXPECT_EQ(saved[2], saved[0]);
  }
}

// The public layout's Background and Plate1 sections each become an image, the background first
// with isBackground set to 1. Its file names keep their Latin-1 bytes while the Latin-1 set name
// decodes to text.
TEST(sIBLClass, OnlyFileNamesKeepTheirBytes) {
  ScopedFileNameConversion conversion;
  TempDir dir;
  // Latin-1 throughout: the side files of the public layout keep their bytes, while the
  // set's name still reads as Latin-1 text.
  const std::string file =
      "[Header]\r\nName = \"Caf\xE9\"\r\n"
      "[Background]\r\nBGfile = \"\xFF.hdr\"\r\n"
      "[Plate1]\r\nPLATEfile = \"pl\xE4te.jpg\"\r\nPLATEthumb = \"t\xFF.jpg\"\r\n";
  sIBLClass set;
  ASSERT_TRUE(set.ReadFile(wxString::FromUTF8(dir.Write("public.ibl", file))));
  EXPECT_EQ(set.name, wxString::FromUTF8("Caf\xC3\xA9"));
  ASSERT_EQ(set.images.size(), 2u);
  EXPECT_EQ(Bytes(set.images[0]->file), "\xFF.hdr");
  EXPECT_EQ(set.images[0]->isBackground, 1);
  EXPECT_EQ(Bytes(set.images[1]->file), "pl\xE4te.jpg");
  EXPECT_EQ(Bytes(set.images[1]->thumbFile), "t\xFF.jpg");
}

}  // namespace
