/*
 * Tests the set writer mostly by comparing saved bytes with hand-written expected files: the empty
 * header, the startup document (Clear plus one AddLight), a rich set with an image, channels and
 * whitepoints, and lines written only under conditions. Further tests check that numbers keep a
 * decimal point under a comma locale, that WriteFile stores path and version and replaces any old
 * file whole, and that failed or size-limited writes leave the old file untouched. Other tests
 * check that reading and rewriting settles to identical bytes after at most one trip, and that
 * large sets saved in pieces equal FileBytes. WriteAndRead is the shared path: write with version
 * 3.0 into a TempDir, then read the raw bytes.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>

#include "model/AtomicFile.h"
#include "model/sIBLClass.h"
#include "support/FileSizeLimit.h"
#include "support/ScopedCommaLocale.h"
#include "support/TempDir.h"

namespace {

// Converts UTF-8 bytes to a wxString; used for TempDir paths and the non-ASCII texts below.
wxString Wx(const std::string& utf8) { return wxString::FromUTF8(utf8); }

// The write is checked with EXPECT, so after a failed write the test goes on with whatever the
// path holds. Reusing the default name overwrites the same file on each call, which
// ConditionalLines relies on across its cases.
std::string WriteAndRead(sIBLClass& set, const TempDir& dir, const char* name = "set.ibl") {
  std::string path = dir.File(name);
  EXPECT_TRUE(set.WriteFile(Wx(path), 3.0));
  return TempDir::Read(path);
}

// Compares with memcmp so every CR and LF byte counts. The size check comes first because memcmp
// over the longer length would read past the shorter buffer, and the whole text produced is
// printed on a mismatch.
void ExpectSameBytes(const std::string& got, const std::string& expected) {
  EXPECT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got.size() == expected.size() &&
              std::memcmp(got.data(), expected.data(), got.size()) == 0)
      << "got:\n" << got;
}

// This is the header a cleared set writes. Empty texts are quoted, Link is not, the date and time
// are zero-filled, and GEOlat and GEOlong are missing because both are zero. Version reads
// 3.000000 because WriteFile is asked for 3.0 although Clear sets 2.0. Each block ends with the
// separator LF, CR, LF, which must stay byte-exact.
const char kEmptyHeader[] =
    "[Header]\r\n"
    "ICOfile = \"\"\r\n"
    "PREVIEWfile = \"\"\r\n"
    "Name = \"\"\r\n"
    "Author = \"\"\r\n"
    "Location = \"\"\r\n"
    "Comment = \"\"\r\n"
    "Link = \r\n"
    "Date = \"0000:00:00\"\r\n"
    "Time = \"00:00:00\"\r\n"
    "North = 0.000000\r\n"
    "Height = 0\r\n"
    "Ground = 0.000000\r\n"
    "LMultiply = 1.000000\r\n"
    "LGamma = 1.000000\r\n"
    "LSaturation = 0.000000\r\n"
    "Version = 3.000000\r\n"
    "\n\r\n";

// The lines of a fixture made by AddLight, before its optional tail.
const char kDefaultFixtureBody[] =
    "BWwidth = 0.000000\r\n"
    "BWheight = 0.000000\r\n"
    "BWareawidth = 0.000000\r\n"
    "BWareaheight = 0.000000\r\n"
    "BWcolor = 0.000000,0.000000,0.000000\r\n"
    "BWmulti = 1.000000\r\n"
    "BWgamma = 1.000000\r\n"
    "BWsaturation = 1.000000\r\n"
    "BWkelvin = 5400.000000\r\n"
    "BWdistance = 1.000000\r\n"
    "BWu = 0.000000\r\n"
    "BWv = 0.000000\r\n"
    "BWw = 0.000000\r\n"
    "BWframecolor = 0.000000,0.000000,0.000000\r\n"
    "BWscale = 1.000000\r\n";

// After the header's separator comes one more for the (empty) image block, then the single
// Beamwright section and two closing separators. An empty set therefore also has four separators.
// The tail shows AddLight defaults: shape 0 written as Square, the dmx keys followed by "=" with
// no space, and no wpselect line because wpSelect is -1.
std::string StartupGolden() {
  return std::string(kEmptyHeader) + "\n\r\n" +
         "[Beamwright]\r\n"
         "BWname = \"\"\r\n" +
         kDefaultFixtureBody +
         "BWshape = \"Square\"\r\n"
         "BWtype = 0\r\n"
         "BWdmxbase =0\r\n"
         "BWdmxoffset =0\r\n"
         "BWdmxmultiply =1.000000\r\n"
         "\n\r\n"
         "\n\r\n";
}

// Clear comes first because a zero-constructed set would write LMultiply and LGamma as 0 instead
// of the golden's 1.000000.
void MakeStartup(sIBLClass& set) {
  set.Clear();
  set.AddLight();
}

TEST(sIBLClassWriter, EmptySetIsHeaderAndFourSeparators) {
  TempDir dir;
  sIBLClass set;
  set.Clear();
  ExpectSameBytes(WriteAndRead(set, dir), std::string(kEmptyHeader) + "\n\r\n\n\r\n\n\r\n");
}

TEST(sIBLClassWriter, StartupDocument) {
  TempDir dir;
  sIBLClass set;
  MakeStartup(set);
  ExpectSameBytes(WriteAndRead(set, dir), StartupGolden());
}

// Builds one channel with every measurement field set and splits the spectrum pairs into the two
// parallel vectors the writer pairs up again.
void AddChannel(sIBLLamp& light, const char* name, int type, double colorValue, double hue,
                double satValue, double sat, double intensity, double radiance, double lux,
                double distance, int dmxChannel, double correction,
                std::vector<std::pair<double, double>> spectrum) {
  auto ch = std::make_unique<ChannellArray>();
  ch->name = name;
  ch->type = type;
  ch->colorValue = colorValue;
  ch->hue = hue;
  ch->saturationValue = satValue;
  ch->saturation = sat;
  ch->intensity = intensity;
  ch->radiance = radiance;
  ch->lux = lux;
  ch->distance = distance;
  ch->dmxChannel = dmxChannel;
  ch->dmxCorrection = correction;
  for (auto& s : spectrum) {
    ch->spectrumWavelengths.push_back(s.first);
    ch->spectrumValues.push_back(s.second);
  }
  light.channels.push_back(std::move(ch));
}

// Every header field gets a non-default value, and the image has its three flags set to 1, 0 and
// 1. The first fixture sets nearly every field and has two channels and one whitepoint. The
// second, Bare, uses 3-character file names and -1 for the optional fields, so most of its
// conditional lines are dropped. The set name holds quotes that the writer puts out unescaped.
void MakeRich(sIBLClass& set) {
  set.Clear();
  set.iconFile = "icon_thumb.jpg";
  set.previewFile = "prev.jpg";
  set.name = "Studio \"A\"";
  set.author = Wx("Zo\xc3\xab");
  set.location = "Berlin";
  set.comment = "two fixtures";
  set.link = "http://example.org/x";
  set.geoLat = 48.1372;
  set.geoLong = -11.5755;
  set.year = 2023;
  set.month = 7;
  set.day = 4;
  set.hour = 9;
  set.minute = 5;
  set.second = 30;
  set.north = 12.5;
  set.height = -3;
  set.ground = 0.1;
  set.lightMultiply = 2;
  set.lightGamma = 2.2;
  set.lightSaturation = 0.75;

  auto im = std::make_unique<sIBLImage>();
  im->comment = "main plate";
  im->file = "plate.hdr";
  im->thumbFile = "plate_thumb.jpg";
  im->previewFile = "plate_prev.jpg";
  im->ground = 0.5;
  im->u = 0.25;
  im->v = -0.25;
  im->w = 10;
  im->roll = 1.5;
  im->hfov = 90;
  im->realHfov = 88.5;
  im->multi = 1.25;
  im->gamma = 2.2;
  im->width = 1024;
  im->height = 512;
  im->map = 4;
  im->isBackground = 1;
  im->isEnvironment = 0;
  im->isReflection = 1;
  set.images.push_back(std::move(im));

  set.AddLight();
  sIBLLamp& a = *set.lights[0];
  a.comment = "panel";
  a.name = "Panel 1";
  a.imageFile = "face.jpg";
  a.maskFile = "mask";
  a.width = 0.6;
  a.height = 0.3;
  a.areaWidth = 0.5;
  a.areaHeight = 0.25;
  a.color[0] = 1;
  a.color[1] = 0.5;
  a.color[2] = 0.25;
  a.multi = 1.5;
  a.saturation = 0.9;
  a.kelvin = 5600;
  a.distance = 2;
  a.u = 0.1;
  a.v = 0.2;
  a.w = 0.3;
  a.camKelvin = 3200;
  a.objectFile = "obj1.obj";
  a.frameFile = "fram";
  a.frameColor[0] = a.frameColor[1] = a.frameColor[2] = 0.2;
  a.shape = 1;
  a.type = 3;
  a.burnTime = 12.5;
  a.measureDistance = 1.5;
  a.dmxBase = 0;
  a.dmxOffset = 2;
  // A multiply of 0 is still written (=0.000000); only negative values drop the line, as
  // ConditionalLines shows.
  a.dmxMultiply = 0;
  a.wpSelect = 0;
  AddChannel(a, "Warm", 0, 2700, 30, 0.8, 0.6, 100, 0.5, 1200, 1, 0, 1, {{450, 0.25}, {550, 1}});
  AddChannel(a, "Red", 1, 0.9, 0, 1, 1, 50, 0.125, 300, 1.5, -1, 0.5, {{630, 1}});
  auto wp = std::make_unique<WPArray>();
  wp->name = "D56";
  wp->kelvin = 5600;
  wp->camera = "cam0";
  wp->lut = "lut.cube";
  wp->channelIndices = {0, 1};
  wp->levels = {0.5, 0.125};
  a.whitepoints.push_back(std::move(wp));

  set.AddLight();
  sIBLLamp& b = *set.lights[1];
  b.name = "Bare";
  b.imageFile = "a.j";
  b.objectFile = "abc";
  b.frameFile = "xyz";
  b.shape = 2;
  b.type = -1;
  b.dmxBase = -1;
  b.dmxOffset = -1;
  b.dmxMultiply = -1;
  b.wpSelect = -1;
  AddChannel(b, "Aux", -1, 7, 8, 9, 10, 0, 0, 0, 1, 5, 0, {});
}

TEST(sIBLClassWriter, RichSet) {
  TempDir dir;
  sIBLClass set;
  MakeRich(set);
  const std::string golden =
      "[Header]\r\n"
      "ICOfile = \"icon_thumb.jpg\"\r\n"
      "PREVIEWfile = \"prev.jpg\"\r\n"
      "Name = \"Studio \"A\"\"\r\n"
      "Author = \"Zo\xc3\xab\"\r\n"
      "Location = \"Berlin\"\r\n"
      "Comment = \"two fixtures\"\r\n"
      "GEOlat = 48.1372000000000000\r\n"
      "GEOlong = -11.5754999999999999\r\n"
      "Link = http://example.org/x\r\n"
      "Date = \"2023:07:04\"\r\n"
      "Time = \"09:05:30\"\r\n"
      "North = 12.500000\r\n"
      "Height = -3\r\n"
      "Ground = 0.100000\r\n"
      "LMultiply = 2.000000\r\n"
      "LGamma = 2.200000\r\n"
      "LSaturation = 0.750000\r\n"
      "Version = 3.000000\r\n"
      "\n\r\n"
      "[Image]\r\n"
      "; main plate\r\n"
      "IMGfile = \"plate.hdr\"\r\n"
      "IMGthumb = \"plate_thumb.jpg\"\r\n"
      "IMGpreview = \"plate_prev.jpg\"\r\n"
      "IMGground = 0.500000\r\n"
      "IMGu = 0.250000\r\n"
      "IMGv = -0.250000\r\n"
      "IMGw = 10.000000\r\n"
      "IMGroll = 1.500000\r\n"
      "IMGhfov = 90.000000\r\n"
      "IMGrealhfov = 88.500000\r\n"
      "IMGmulti = 1.250000\r\n"
      "IMGgamma = 2.200000\r\n"
      "IMGwidth = 1024\r\n"
      "IMGheight = 512\r\n"
      "IMGmap = 4\r\n"
      "IMGbg = 1\r\n"
      "IMGref = 1\r\n"
      "\n\r\n"
      "[Beamwright]\r\n"
      "; panel\r\n"
      "BWname = \"Panel 1\"\r\n"
      "BWfile = \"face.jpg\"\r\n"
      "BWmaskfile = \"mask\"\r\n"
      "BWwidth = 0.600000\r\n"
      "BWheight = 0.300000\r\n"
      "BWareawidth = 0.500000\r\n"
      "BWareaheight = 0.250000\r\n"
      "BWcolor = 1.000000,0.500000,0.250000\r\n"
      "BWmulti = 1.500000\r\n"
      "BWgamma = 1.000000\r\n"
      "BWsaturation = 0.900000\r\n"
      "BWkelvin = 5600.000000\r\n"
      "BWdistance = 2.000000\r\n"
      "BWu = 0.100000\r\n"
      "BWv = 0.200000\r\n"
      "BWw = 0.300000\r\n"
      "BWobjectfile = \"obj1.obj\"\r\n"
      "BWframefile = \"fram\"\r\n"
      "BWframecolor = 0.200000,0.200000,0.200000\r\n"
      "BWscale = 1.000000\r\n"
      "BWshape = \"Circular\"\r\n"
      "BWtype = 3\r\n"
      "BWburntime = 12.500000\r\n"
      "BWmesdist =1.500000\r\n"
      "BWcamkelvin =3200.000000\r\n"
      "BWdmxbase =0\r\n"
      "BWdmxoffset =2\r\n"
      "BWdmxmultiply =0.000000\r\n"
      "BWwpselect =0\r\n"
      "[Measurement]\r\n"
      "MSname = \"Warm\"\r\n"
      "MStype = 0\r\n"
      "MSColor = 2700.000000,30.000000\r\n"
      "MSSaturation = 0.800000,0.600000\r\n"
      "MSIntensity = 100.000000,0.500000\r\n"
      "MSdmxChannel = 0\r\n"
      "MSLux = 1200.000000\r\n"
      "MSDist = 1.000000\r\n"
      "MSdmxcorrection = 1.000000\r\n"
      "MSspectrum = 450.000000,0.250000\r\n"
      "MSspectrum = 550.000000,1.000000\r\n"
      "[Measurement]\r\n"
      "MSname = \"Red\"\r\n"
      "MStype = 1\r\n"
      "MSColor = 0.900000,0.000000\r\n"
      "MSSaturation = 1.000000,1.000000\r\n"
      "MSIntensity = 50.000000,0.125000\r\n"
      "MSdmxChannel = -1\r\n"
      "MSLux = 300.000000\r\n"
      "MSDist = 1.500000\r\n"
      "MSdmxcorrection = 0.500000\r\n"
      "MSspectrum = 630.000000,1.000000\r\n"
      "[WP]\r\n"
      "WPname = \"D56\"\r\n"
      "WPKelvin = 5600.000000\r\n"
      "WPCamera = \"cam0\"\r\n"
      "WPLUT = \"lut.cube\"\r\n"
      "WPChannel = 0.000000,0.500000\r\n"
      "WPChannel = 1.000000,0.125000\r\n"
      "[Beamwright]\r\n"
      "BWname = \"Bare\"\r\n" +
      std::string(kDefaultFixtureBody) +
      "[Measurement]\r\n"
      "MSname = \"Aux\"\r\n"
      "MStype = -1\r\n"
      "MSIntensity = 0.000000,0.000000\r\n"
      "MSdmxChannel = 5\r\n"
      "MSLux = 0.000000\r\n"
      "MSDist = 1.000000\r\n"
      "MSdmxcorrection = 0.000000\r\n"
      "\n\r\n"
      "\n\r\n";
  // Points the golden pins down: GEOlat and GEOlong get 16 decimals, exposing the stored double
  // (-11.5755 shows as …4999999). The image writes IMGbg and IMGref but not IMGenv, whose flag is
  // 0. Measurement and WP sections follow their fixture without a separator. Bare writes exactly
  // the default body: no 3-character file names, no shape, type, dmx or wpselect lines, and no
  // MSColor, MSSaturation or MSspectrum for its type -1 channel with no samples.
  ExpectSameBytes(WriteAndRead(set, dir), golden);
}

// Each case changes the start-up document and names one line that must (or must not) appear.
TEST(sIBLClassWriter, ConditionalLines) {
  // The cases pin these rules. File names under four characters are dropped, counted in
  // characters, so four two-byte characters are still written. Shape 0 writes Square, 1 writes
  // Circular, and 2 or -1 writes no shape line. Type, dmxBase, dmxOffset and wpSelect at -1, and a
  // negative dmxMultiply, drop only their own line. burnTime is dropped at 0 and -1,
  // measureDistance and camKelvin at 0. GEOlat is written when nonzero, even if negative. A
  // channel of type -1 loses its colour and saturation lines.
  struct Case {
    const char* what;
    std::function<void(sIBLClass&, sIBLLamp&)> change;
    const char* line;
    bool present;
  } cases[] = {
      {"image name of 3", [](sIBLClass&, sIBLLamp& l) { l.imageFile = "abc"; }, "BWfile = \"abc\"", false},
      {"image name of 4", [](sIBLClass&, sIBLLamp& l) { l.imageFile = "abcd"; }, "BWfile = \"abcd\"", true},
      {"mask name of 3", [](sIBLClass&, sIBLLamp& l) { l.maskFile = "m.j"; }, "BWmaskfile = \"m.j\"", false},
      {"object name of 4", [](sIBLClass&, sIBLLamp& l) { l.objectFile = "o.ob"; }, "BWobjectfile = \"o.ob\"", true},
      {"frame name of 3", [](sIBLClass&, sIBLLamp& l) { l.frameFile = "f.o"; }, "BWframefile = \"f.o\"", false},
      {"4 non-ASCII characters", [](sIBLClass&, sIBLLamp& l) { l.imageFile = Wx("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"); },
       "BWfile = \"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\"", true},
      {"shape 1", [](sIBLClass&, sIBLLamp& l) { l.shape = 1; }, "BWshape = \"Circular\"", true},
      {"shape 2 no square", [](sIBLClass&, sIBLLamp& l) { l.shape = 2; }, "BWshape = \"Square\"", false},
      {"shape -1 no circular", [](sIBLClass&, sIBLLamp& l) { l.shape = -1; }, "BWshape = \"Circular\"", false},
      {"type -1", [](sIBLClass&, sIBLLamp& l) { l.type = -1; }, "BWtype = -1", false},
      {"type 4", [](sIBLClass&, sIBLLamp& l) { l.type = 4; }, "BWtype = 4", true},
      {"dmxBase -1", [](sIBLClass&, sIBLLamp& l) { l.dmxBase = -1; }, "BWdmxbase =-1", false},
      {"dmxBase 12", [](sIBLClass&, sIBLLamp& l) { l.dmxBase = 12; }, "BWdmxbase =12", true},
      {"dmxOffset -1", [](sIBLClass&, sIBLLamp& l) { l.dmxOffset = -1; }, "BWdmxoffset =-1", false},
      {"dmxOffset -1 keeps multiply", [](sIBLClass&, sIBLLamp& l) { l.dmxOffset = -1; }, "BWdmxmultiply =1.000000", true},
      {"dmxMultiply negative", [](sIBLClass&, sIBLLamp& l) { l.dmxMultiply = -0.5; }, "BWdmxmultiply =-0.500000", false},
      {"wpSelect -1", [](sIBLClass&, sIBLLamp& l) { l.wpSelect = -1; }, "BWwpselect =-1", false},
      {"wpSelect 0", [](sIBLClass&, sIBLLamp& l) { l.wpSelect = 0; }, "BWwpselect =0", true},
      {"wpSelect 3", [](sIBLClass&, sIBLLamp& l) { l.wpSelect = 3; }, "BWwpselect =3", true},
      {"burnTime 0", [](sIBLClass&, sIBLLamp& l) { l.burnTime = 0; }, "BWburntime = 0.000000", false},
      {"burnTime negative", [](sIBLClass&, sIBLLamp& l) { l.burnTime = -1; }, "BWburntime = -1.000000", false},
      {"burnTime 0.5", [](sIBLClass&, sIBLLamp& l) { l.burnTime = 0.5; }, "BWburntime = 0.500000", true},
      {"measureDistance 0", [](sIBLClass&, sIBLLamp& l) { l.measureDistance = 0; }, "BWmesdist =0.000000", false},
      {"measureDistance 2", [](sIBLClass&, sIBLLamp& l) { l.measureDistance = 2; }, "BWmesdist =2.000000", true},
      {"camKelvin 0", [](sIBLClass&, sIBLLamp& l) { l.camKelvin = 0; }, "BWcamkelvin =0.000000", false},
      {"camKelvin 6500", [](sIBLClass&, sIBLLamp& l) { l.camKelvin = 6500; }, "BWcamkelvin =6500.000000", true},
      {"geoLat 0", [](sIBLClass& s, sIBLLamp&) { s.geoLat = 0; }, "GEOlat = 0.0000000000000000", false},
      {"geoLat negative", [](sIBLClass& s, sIBLLamp&) { s.geoLat = -0.5; }, "GEOlat = -0.5000000000000000", true},
      {"geoLong 1", [](sIBLClass& s, sIBLLamp&) { s.geoLong = 1; }, "GEOlong = 1.0000000000000000", true},
      {"5-digit year", [](sIBLClass& s, sIBLLamp&) { s.year = 12345; s.month = 1; s.day = 2; },
       "Date = \"12345:01:02\"", true},
      {"fixture comment", [](sIBLClass&, sIBLLamp& l) { l.comment = "note"; }, "; note", true},
      {"channel type -1 no colour",
       [](sIBLClass&, sIBLLamp& l) { AddChannel(l, "c", -1, 1, 2, 3, 4, 0, 0, 0, 1, 0, 0, {}); },
       "MSColor = 1.000000,2.000000", false},
      {"channel type -1 no saturation",
       [](sIBLClass&, sIBLLamp& l) { AddChannel(l, "c", -1, 1, 2, 3, 4, 0, 0, 0, 1, 0, 0, {}); },
       "MSSaturation = 3.000000,4.000000", false},
      {"channel type 5 has saturation",
       [](sIBLClass&, sIBLLamp& l) { AddChannel(l, "c", 5, 1, 2, 3, 4, 0, 0, 0, 1, 0, 0, {}); },
       "MSSaturation = 3.000000,4.000000", true},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sIBLClass set;
    MakeStartup(set);
    c.change(set, *set.lights[0]);
    std::string text = WriteAndRead(set, dir);
    // The line is wrapped in CR LF on both sides so only a whole line matches. For example,
    // "BWtype = 4" cannot be found inside a longer value, and "; note" must be its own comment
    // line.
    bool found = text.find("\r\n" + std::string(c.line) + "\r\n") != std::string::npos;
    EXPECT_EQ(found, c.present) << c.line;
  }
}

// A flag is written only when it is exactly 1. isReflection 2 writes no IMGref, and isEnvironment
// 1 writes IMGenv right after IMGmap, followed by the block separator.
TEST(sIBLClassWriter, ImageFlagsOnlyWhenOne) {
  TempDir dir;
  sIBLClass set;
  set.Clear();
  auto im = std::make_unique<sIBLImage>();
  im->isBackground = 0;
  im->isEnvironment = 1;
  im->isReflection = 2;
  set.images.push_back(std::move(im));
  std::string text = WriteAndRead(set, dir);
  EXPECT_NE(text.find("\r\nIMGmap = 0\r\nIMGenv = 1\r\n\n\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("IMGbg"), std::string::npos);
  EXPECT_EQ(text.find("IMGref"), std::string::npos);
}

// Each pair list is written only up to the shorter of its two vectors. Two wavelengths with one
// value give one MSspectrum line, and three channel indices with one level give one WPChannel
// line. The searched context also shows the WP section follows the last spectrum line directly.
TEST(sIBLClassWriter, UnevenPairListsWriteOnlyWholePairs) {
  TempDir dir;
  sIBLClass set;
  MakeStartup(set);
  sIBLLamp& l = *set.lights[0];
  AddChannel(l, "c", 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, {{400, 0.5}});
  l.channels[0]->spectrumWavelengths.push_back(410);  // no value beside it
  auto wp = std::make_unique<WPArray>();
  wp->channelIndices = {0, 1, 2};
  wp->levels = {0.25};
  l.whitepoints.push_back(std::move(wp));
  std::string text = WriteAndRead(set, dir);
  EXPECT_NE(text.find("MSspectrum = 400.000000,0.500000\r\n[WP]"), std::string::npos) << text;
  EXPECT_NE(text.find("WPChannel = 0.000000,0.250000\r\n\n\r\n"), std::string::npos) << text;
}

// The set is written inside the block, while the comma-decimal locale is active, and compared
// after the block has restored the locale. The output must still equal the golden that uses
// points. Machines without such a locale skip the test.
TEST(sIBLClassWriter, NumbersUseAPointWhateverTheLocale) {
  std::string text;
  {
    ScopedCommaLocale comma(LC_ALL);
    if (!comma.Active()) GTEST_SKIP() << "no comma locale installed";
    TempDir dir;
    sIBLClass set;
    MakeStartup(set);
    text = WriteAndRead(set, dir);
  }
  ExpectSameBytes(text, StartupGolden());
}

// The old file is in another encoding and over 9000 bytes, longer than the new content, so any
// leftover tail would break the exact comparison. WriteFile without a version argument writes
// version 3.000000 and stores 3.0 in the set even though it was 2.0 before.
TEST(sIBLClassWriter, StoresPathAndVersionAndReplacesAnyOldFile) {
  TempDir dir;
  // An old file in another encoding with other line ends must vanish entirely.
  std::string path = dir.Write("set.ibl", std::string("\xff\xfe[\0H\0]\0\n\0", 10) + std::string(9000, 'x'));
  sIBLClass set;
  MakeStartup(set);
  set.version = 2.0;
  ASSERT_TRUE(set.WriteFile(Wx(path)));
  EXPECT_EQ(set.path, Wx(path));
  EXPECT_EQ(set.version, 3.0);
  ExpectSameBytes(TempDir::Read(path), StartupGolden());
}

// The three paths fail because the parent is missing, because the parent is a regular file, or
// because the path itself is a directory. Each time WriteFile returns false but still records the
// path and version. The later checks show the directory and the plain file are left as they were.
TEST(sIBLClassWriter, FailureReturnsFalseAndKeepsOldFile) {
  TempDir dir;
  dir.Write("plain", "file");
  std::filesystem::create_directory(dir.path() / "folder.ibl");
  for (const std::string& path :
       {dir.File("missing/set.ibl"), dir.File("plain/set.ibl"), dir.File("folder.ibl")}) {
    SCOPED_TRACE(path);
    sIBLClass set;
    MakeStartup(set);
    EXPECT_FALSE(set.WriteFile(Wx(path), 3.0));
    EXPECT_EQ(set.path, Wx(path));  // stored even though nothing was written
    EXPECT_EQ(set.version, 3.0);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder.ibl"));
  EXPECT_EQ(TempDir::Read(dir.File("plain")), "file");

  // A disk that fills up halfway leaves the old set byte-identical.
  const std::string old = "[Header]\r\nName = \"old\"\r\n";
  std::string path = dir.Write("old.ibl", old);
  sIBLClass set;
  MakeRich(set);
  bool written;
  {
    // The size limit makes the write fail once the rich set passes 512 bytes. The limit is lifted
    // before reading, and the old file must still be byte-identical.
    ScopedFileSizeLimit limit(512);
    written = set.WriteFile(Wx(path), 3.0);
  }
  EXPECT_FALSE(written);
  ExpectSameBytes(TempDir::Read(path), old);
}

// Values the file carries back: numbers with at most six decimals that survive the
// reader's single-precision fields, no quotes inside strings, conditional lines the
// reader's defaults stand in for.
TEST(sIBLClassWriter, RoundTripGivesIdenticalBytes) {
  TempDir dir;
  sIBLClass set;
  MakeRich(set);
  // A non-ASCII name and non-negative optional values for Bare make its lines written, so reading
  // back restores them exactly. Bare's 3-character image name is still dropped on both writes,
  // which keeps the two files equal.
  set.name = Wx("Studio \xc3\x9c");
  sIBLLamp& b = *set.lights[1];
  b.shape = 0;
  b.type = 2;
  b.dmxBase = 10;
  b.dmxOffset = 0;
  b.dmxMultiply = 0.5;
  const std::string first = WriteAndRead(set, dir, "first.ibl");

  sIBLClass back;
  ASSERT_TRUE(back.ReadFile(Wx(dir.File("first.ibl"))));
  // The second write must equal the first byte for byte, so everything written is read back into
  // the same fields.
  ExpectSameBytes(WriteAndRead(back, dir, "second.ibl"), first);

  EXPECT_EQ(back.name, set.name);
  EXPECT_EQ(back.geoLat, 48.1372);
  // The reader keeps these fields in single precision, so 0.1 comes back as the float nearest to
  // it widened to double, while geoLat keeps its full double value.
  EXPECT_EQ(back.ground, static_cast<double>(0.1f));  // single precision
  ASSERT_EQ(back.images.size(), 1u);
  EXPECT_EQ(back.images[0]->comment, "main plate");
  EXPECT_EQ(back.images[0]->isReflection, 1);
  ASSERT_EQ(back.lights.size(), 2u);
  const sIBLLamp& a = *back.lights[0];
  EXPECT_EQ(a.comment, "panel");
  EXPECT_EQ(a.width, static_cast<double>(0.6f));
  EXPECT_EQ(a.wpSelect, 0);
  ASSERT_EQ(a.channels.size(), 2u);
  EXPECT_EQ(a.channels[0]->colorValue, 2700);
  EXPECT_EQ(a.channels[0]->spectrumWavelengths, (std::vector<double>{450, 550}));
  EXPECT_EQ(a.channels[0]->spectrumValues, (std::vector<double>{0.25, 1}));
  EXPECT_EQ(a.channels[1]->dmxChannel, -1);
  ASSERT_EQ(a.whitepoints.size(), 1u);
  EXPECT_EQ(a.whitepoints[0]->channelIndices, (std::vector<int>{0, 1}));
  EXPECT_EQ(a.whitepoints[0]->levels, (std::vector<double>{0.5, 0.125}));
  EXPECT_EQ(back.lights[1]->imageFile, "");  // a name of 3 characters is not saved
  EXPECT_EQ(back.lights[1]->channels[0]->type, -1);
}

// What the file cannot carry comes back as the reader's defaults, and one trip settles it.
TEST(sIBLClassWriter, RoundTripSettlesAfterOneTrip) {
  TempDir dir;
  sIBLClass set;
  MakeRich(set);
  const std::string first = WriteAndRead(set, dir, "first.ibl");
  sIBLClass back;
  ASSERT_TRUE(back.ReadFile(Wx(dir.File("first.ibl"))));
  const std::string second = WriteAndRead(back, dir, "second.ibl");
  // The first file left out Bare's -1 values, so reading brings back the reader's defaults, which
  // the second write then puts out. That makes the second file differ from the first.
  EXPECT_NE(second, first);

  const sIBLLamp& b = *back.lights[1];
  EXPECT_EQ(b.shape, 0);
  EXPECT_EQ(b.type, 0);
  EXPECT_EQ(b.dmxBase, 0);
  EXPECT_EQ(b.dmxOffset, 0);
  EXPECT_EQ(b.dmxMultiply, 1.0);
  EXPECT_EQ(b.wpSelect, -1);
  EXPECT_EQ(back.name, "Studio \"A\"");  // an inner quote is read back as part of the text

  sIBLClass again;
  ASSERT_TRUE(again.ReadFile(Wx(dir.File("second.ibl"))));
  // A third write from the second file equals the second, so one trip settles the set.
  ExpectSameBytes(WriteAndRead(again, dir, "third.ibl"), second);
}

}  // namespace

namespace {

// Every text the writer puts between quotes comes back whole, whatever quotes it holds.
TEST(sIBLClassWriter, TextsWithDoubleQuotesComeBackWhole) {
  // Quotes sit at the start, the end, doubled and beside an equals sign.
  const char* texts[] = {"Ann \"Q\" Lee", "\"", "say \"hi\"", "\"lead", "a\"\"b", "x = \"y\"", "end\""};
  size_t next = 0;
  // Each call appends its own number, so every field gets a distinct text and a value read into
  // the wrong field fails. The lamp's four file names get numbers 12 to 15, which keeps each at
  // four characters or more, so the writer's length rule drops none. The header and image preview
  // names get the 3-character texts for 1 and 8, and must still come back.
  auto text = [&]() {
    const size_t n = next++;
    return wxString::FromUTF8(std::string(texts[n % 7]) + " " + std::to_string(n));
  };
  sIBLClass set;
  set.iconFile = text();
  set.previewFile = text();
  set.name = text();
  set.author = text();
  set.location = text();
  set.comment = text();
  auto image = std::make_unique<sIBLImage>();
  image->file = text();
  image->thumbFile = text();
  image->previewFile = text();
  image->comment = text();
  set.images.push_back(std::move(image));
  set.AddLight();
  sIBLLamp& light = *set.lights[0];
  light.name = text();
  light.comment = text();
  light.imageFile = text();
  light.maskFile = text();
  light.objectFile = text();
  light.frameFile = text();
  light.channels.push_back(std::make_unique<ChannellArray>());
  light.channels[0]->name = text();
  light.whitepoints.push_back(std::make_unique<WPArray>());
  light.whitepoints[0]->name = text();
  light.whitepoints[0]->camera = text();
  light.whitepoints[0]->lut = text();

  TempDir dir;
  WriteAndRead(set, dir);
  sIBLClass back;
  ASSERT_TRUE(back.ReadFile(Wx(dir.File("set.ibl"))));
  EXPECT_EQ(back.iconFile, set.iconFile);
  EXPECT_EQ(back.previewFile, set.previewFile);
  EXPECT_EQ(back.name, set.name);
  EXPECT_EQ(back.author, set.author);
  EXPECT_EQ(back.location, set.location);
  EXPECT_EQ(back.comment, set.comment);
  ASSERT_EQ(back.images.size(), 1u);
  EXPECT_EQ(back.images[0]->file, set.images[0]->file);
  EXPECT_EQ(back.images[0]->thumbFile, set.images[0]->thumbFile);
  EXPECT_EQ(back.images[0]->previewFile, set.images[0]->previewFile);
  EXPECT_EQ(back.images[0]->comment, set.images[0]->comment);
  ASSERT_EQ(back.lights.size(), 1u);
  const sIBLLamp& l = *back.lights[0];
  EXPECT_EQ(l.name, light.name);
  EXPECT_EQ(l.comment, light.comment);
  EXPECT_EQ(l.imageFile, light.imageFile);
  EXPECT_EQ(l.maskFile, light.maskFile);
  EXPECT_EQ(l.objectFile, light.objectFile);
  EXPECT_EQ(l.frameFile, light.frameFile);
  ASSERT_EQ(l.channels.size(), 1u);
  EXPECT_EQ(l.channels[0]->name, light.channels[0]->name);
  ASSERT_EQ(l.whitepoints.size(), 1u);
  EXPECT_EQ(l.whitepoints[0]->name, light.whitepoints[0]->name);
  EXPECT_EQ(l.whitepoints[0]->camera, light.whitepoints[0]->camera);
  EXPECT_EQ(l.whitepoints[0]->lut, light.whitepoints[0]->lut);
}

}  // namespace

namespace {

// Fixtures of many shapes: spectra of 1 to 80 samples, values past the quick formatting,
// texts and file names outside ASCII, no whitepoint or several.
void FillPiecedSet(sIBLClass& set, int fixtures) {
  set.Clear();
  set.name = Wx("Pieces \xc3\xa9");
  set.images.push_back(std::make_unique<sIBLImage>());
  set.images[0]->file = "plate.exr";
  // A xorshift generator with a fixed seed makes every run build the same set, so the digests in
  // the piece test stay fixed.
  uint64_t state = 88172645463325252ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int f = 0; f < fixtures; ++f) {
    set.AddLight();
    sIBLLamp& light = *set.lights.back();
    light.name = wxString::Format("Fixture %d", f);
    if (f % 3 == 0) light.comment = Wx("r\xc3\xa9glage " + std::to_string(f));
    if (f % 5 == 1) light.imageFile = Wx("lampe_\xc3\xa9t\xc3\xa9_" + std::to_string(f) + ".exr");
    light.dmxBase = f;
    light.kelvin = 2700 + f;
    // Every seventh fixture gets a multiplier of 1e15 plus its index; the others get fractions
    // 1/(f+1).
    light.multi = f % 7 == 0 ? 1e15 + f : 1.0 / (f + 1);
    // From 1 to 9 channels, each with 1 to 80 spectrum samples. Every 17th sample is 1e14·(k+1);
    // the others lie between 0 and about 126.3 (1000002/7919).
    const int channels = 1 + static_cast<int>(next() % 9);
    for (int c = 0; c < channels; ++c) {
      ChannellArray& ch = light.AppendNewChannel();
      ch.name = wxString::Format("Ch %d.%d", f, c);
      ch.type = c % 5;
      ch.dmxChannel = c;
      const int samples = 1 + static_cast<int>(next() % 80);
      for (int k = 0; k < samples; ++k) {
        ch.spectrumWavelengths.push_back(380 + k * 5);
        ch.spectrumValues.push_back(k % 17 == 0 ? 1e14 * (k + 1)
                                                : static_cast<double>(next() % 1000003) / 7919.0);
      }
    }
    // Fixtures get 0, 1 or 2 whitepoints in turn (f % 3), each with one level per channel.
    for (int w = 0; w < f % 3; ++w) {
      light.whitepoints.push_back(std::make_unique<WPArray>());
      WPArray& wp = *light.whitepoints.back();
      wp.name = wxString::Format("WP %d", w);
      wp.kelvin = 5600 + w;
      for (int c = 0; c < channels; ++c) {
        wp.channelIndices.push_back(c);
        wp.levels.push_back(static_cast<double>(next() % 1001) / 1000.0);
      }
    }
  }
}

// A 64-bit FNV-1a hash of the saved bytes, compared with a fixed value instead of storing the
// whole expected file.
uint64_t Digest(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// A large set's fixtures are written in pieces; what is saved is still exactly FileBytes,
// at the sizes where the pieces are cut: one fixture, the most one piece holds, one
// fixture more, and many pieces.
TEST(sIBLClassWriter, APiecedSaveWritesWhatFileBytesGives) {
  // The piece counts show one piece holds at most 96 fixtures: 96 give 1, 97 give 2, and 1000 give
  // 11 (1000/96 ≈ 10.4, rounded up). The count checked is SavePieces' size minus one.
  const struct {
    int fixtures;
    size_t pieces;
    uint64_t digest;
  } cases[] = {
      {1, 1, 16489838380701234487ull},
      {96, 1, 6440799103560827626ull},
      {97, 2, 10543799932291993304ull},
      {1000, 11, 5655485162730916259ull},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixtures);
    sIBLClass set;
    FillPiecedSet(set, c.fixtures);
    EXPECT_EQ(set.SavePieces().size() - 1, c.pieces);
    const std::string saved = WriteAndRead(set, dir);
    EXPECT_EQ(Digest(saved), c.digest) << saved.size() << " bytes";
    // Compared with == rather than EXPECT_EQ, so a mismatch does not print several megabytes
    // twice.
    EXPECT_TRUE(saved == set.FileBytes(3.0));
  }
}

// A write that fails while the pieces are made fails the save with its reason; the old
// file stays as it was and no temporary is left.
TEST(sIBLClassWriter, AFailedWriteInAPiecedSaveKeepsTheOldFile) {
  TempDir dir;
  const std::string old = "[Header]\r\nName = \"old\"\r\n";
  const std::string path = dir.Write("old.ibl", old);
  sIBLClass set;
  FillPiecedSet(set, 1000);
  // More than four pieces ensure the 3 MiB limit (3·2^20 bytes) is hit by a later piece, not the
  // first.
  ASSERT_GT(set.SavePieces().size() - 1, 4u);
  StagedFiles staged;
  std::string reason;
  bool stagedOk;
  {
    ScopedFileSizeLimit limit(3u << 20);
    // StageFile returns false and sets reason to "file too large" when a piece hits the size
    // limit.
    stagedOk = set.StageFile(staged, Wx(path), 3.0, reason);
  }
  EXPECT_FALSE(stagedOk);
  EXPECT_EQ(reason, "file too large");
  wxString failed;
  // Committing what was staged still succeeds and renames nothing. The directory listing then
  // shows the old file unchanged and no temporary file left.
  EXPECT_TRUE(staged.Commit(failed, reason));
  EXPECT_TRUE(staged.Renamed().empty());
  ExpectSameBytes(TempDir::Read(path), old);
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename(), "old.ibl");
    ++entries;
  }
  EXPECT_EQ(entries, 1u);
}

}  // namespace
