/*
 * Tests sIBLClass::ReadFile on set files written to temporary files, checking where each key
 * lands: the header fields, the images list, and the lights with their channels and whitepoints.
 * Most tests build the file bytes inline, read them through ReadBytes and compare fields, using
 * Single wherever the reader keeps a value at float precision. The cases fix the rules for section
 * switching, comment lines, number parsing and saturation, colour scaling by version, and text
 * decoding and line ends. They also fix what the set keeps when a path cannot be read or a file is
 * over its size limit. The size test reads under an address-space limit and watches the file with
 * inotify to show it is never opened.
 */
#include <gtest/gtest.h>

#include <sys/inotify.h>

#include <array>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>

#include <wx/strconv.h>

#include "model/sIBLClass.h"
#include "support/AddressSpaceLimit.h"
#include "support/TempDir.h"

namespace {

double Single(double value) { return static_cast<double>(static_cast<float>(value)); }

// Writes the bytes to a fresh file and reads it into set.
bool ReadBytes(sIBLClass& set, const std::string& bytes) {
  TempDir dir;
  // Write returns the file's path as bytes. FromUTF8 turns it into the wxString that ReadFile
  // takes, and ReadFile's boolean is passed back so callers can ASSERT on it.
  return set.ReadFile(wxString::FromUTF8(dir.Write("set.ibl", bytes)));
}

// The public layout: a header, then Background, Enviroment, Reflection, Sun, Light1 and Plate1
// sections, with "--" comment lines. The Link value holds an "=" to show the value is everything
// after the key's equals sign. The "-- header comment" line after the Comment key replaces that
// key's value.
const char kPublicSet[] =
    "[Header]\n"
    "Name = \"Sunny Yard\"\n"
    "Author = \"A. Writer\"\n"
    "Location = Back yard\n"
    "Comment = \"from the key\"\n"
    "-- header comment\n"
    "Link = http://example.org/a=b\n"
    "ICOfile = \"icon.jpg\"\n"
    "PREVIEWfile = \"preview.jpg\"\n"
    "GEOlat = 48.1\n"
    "GEOlong = -11.5\n"
    "Date = \"2019:05:12\"\n"
    "Time = \"13:45:07\"\n"
    "Height = 520.9\n"
    "North = 0.1\n"
    "\n"
    "[Background]\n"
    "BGfile = \"bg.jpg\"\n"
    "BGmap = 1\n"
    "BGu = 0.1\n"
    "BGv = 0.25\n"
    "BGheight = 1024\n"
    "\n"
    "[Enviroment]\n"
    "-- env comment\n"
    "EVfile = \"env.hdr\"\n"
    "EVmap = 1\n"
    "EVheight = 180\n"
    "EVmulti = 1.1\n"
    "EVgamma = 2.2\n"
    "EVground = 0.3\n"
    "\n"
    "[Reflection]\n"
    "REFfile = \"ref.hdr\"\n"
    "REFmulti = 0.7\n"
    "REFu = 0.5\n"
    "\n"
    "[Sun]\n"
    "SUNcolor = 255,240,200\n"
    "SUNmulti = 1.5\n"
    "SUNu = 0.1\n"
    "SUNv = 0.2\n"
    "\n"
    "[Light1]\n"
    "-- lamp comment\n"
    "LIGHTname = \"Key\"\n"
    "LIGHTcolor = 255,51,0\n"
    "LIGHTmulti = 2.5\n"
    "LIGHTgamma = 1.8\n"
    "LIGHTdistance = 3.1\n"
    "LIGHTkelvin = 3200\n"
    "LIGHTu = 0.4\n"
    "LIGHTv = 0.6\n"
    "LIGHTsaturation = 0.9\n"
    "\n"
    "[Plate1]\n"
    "PLATEfile = \"plate.jpg\"\n"
    "PLATEthumb = \"plate_t.jpg\"\n"
    "PLATEpreview = \"plate_p.jpg\"\n"
    "PLATEu = 0.1\n"
    "PLATEv = 0.2\n"
    "PLATEroll = 3.5\n"
    "PLATEhfov = 60.1\n"
    "PLATErealhfov = 61.1\n"
    "PLATEmulti = 1.25\n"
    "PLATEgamma = 2.2\n"
    "PLATEwidth = 4000\n"
    "PLATEheight = 3000\n"
    "PLATEdistance = 0.1\n"
    "PLATEground = 0.1\n";

TEST(sIBLClassReader, ReadsThePublicLayout) {
  sIBLClass set;
  // The set already holds a light and an image before the read, so the size checks on images and
  // lights show that the read empties both lists instead of appending.
  set.Clear();
  set.AddLight();
  set.images.push_back(std::make_unique<sIBLImage>());  // replaced by the read
  ASSERT_TRUE(ReadBytes(set, kPublicSet));

  EXPECT_EQ(set.name, "Sunny Yard");
  EXPECT_EQ(set.author, "A. Writer");
  EXPECT_EQ(set.location, "Back yard");
  EXPECT_EQ(set.comment, " header comment");  // after the key; two characters dropped
  EXPECT_EQ(set.link, "http://example.org/a=b");
  EXPECT_EQ(set.iconFile, "icon.jpg");
  EXPECT_EQ(set.previewFile, "preview.jpg");
  EXPECT_EQ(set.geoLat, 48.1);  // real
  EXPECT_EQ(set.geoLong, -11.5);
  EXPECT_EQ(set.north, Single(0.1));  // single
  // The file says 520.9; the integer field keeps 520, so the fraction is cut off, not rounded.
  EXPECT_EQ(set.height, 520);
  EXPECT_EQ(set.year, 2019);
  EXPECT_EQ(set.month, 5);
  EXPECT_EQ(set.day, 12);
  EXPECT_EQ(set.hour, 13);
  EXPECT_EQ(set.minute, 45);
  EXPECT_EQ(set.second, 7);
  // No Version key is in this file, so version stays at its 2.0 default; this also decides that
  // the LIGHTcolor values below are scaled.
  EXPECT_EQ(set.version, 2.0);
  EXPECT_EQ(set.lightMultiply, 1.0);

  // One image for each of Background, Enviroment, Reflection and Plate1, in file order. Sun and
  // Light1 go to lights instead.
  ASSERT_EQ(set.images.size(), 4u);
  const sIBLImage& bg = *set.images[0];
  EXPECT_EQ(bg.file, "bg.jpg");
  EXPECT_EQ(bg.map, 1);
  // BGu 0.1 is not exact in float, so it needs Single; BGv 0.25 is exact in both precisions, so a
  // plain value compares equal.
  EXPECT_EQ(bg.u, Single(0.1));
  EXPECT_EQ(bg.v, 0.25);
  EXPECT_EQ(bg.height, 1024);
  EXPECT_EQ((std::array<int, 3>{bg.isBackground, bg.isReflection, bg.isEnvironment}),
            (std::array<int, 3>{1, 0, 0}));
  const sIBLImage& env = *set.images[1];
  EXPECT_EQ(env.file, "env.hdr");
  EXPECT_EQ(env.comment, " env comment");
  EXPECT_EQ((std::array<int, 3>{env.isBackground, env.isReflection, env.isEnvironment}),
            (std::array<int, 3>{0, 0, 1}));
  EXPECT_EQ(env.height, 180);
  EXPECT_EQ(env.multi, Single(1.1));
  EXPECT_EQ(env.gamma, Single(2.2));
  EXPECT_EQ(env.ground, Single(0.3));
  const sIBLImage& ref = *set.images[2];
  EXPECT_EQ(ref.file, "ref.hdr");
  EXPECT_EQ((std::array<int, 3>{ref.isBackground, ref.isReflection, ref.isEnvironment}),
            (std::array<int, 3>{0, 1, 0}));
  EXPECT_EQ(ref.multi, Single(0.7));
  const sIBLImage& plate = *set.images[3];
  EXPECT_EQ(plate.file, "plate.jpg");
  EXPECT_EQ(plate.thumbFile, "plate_t.jpg");
  EXPECT_EQ(plate.previewFile, "plate_p.jpg");
  // The file has no PLATEmap key, yet map reads 4, so the reader sets the plate's map itself.
  EXPECT_EQ(plate.map, 4);
  EXPECT_EQ(plate.isBackground, 1);
  EXPECT_EQ(plate.u, 0.1);  // plates are real
  EXPECT_EQ(plate.v, 0.2);
  EXPECT_EQ(plate.roll, 3.5);
  EXPECT_EQ(plate.hfov, 60.1);
  EXPECT_EQ(plate.realHfov, 61.1);
  EXPECT_EQ(plate.multi, 1.25);
  EXPECT_EQ(plate.gamma, 2.2);
  EXPECT_EQ(plate.width, 4000);
  EXPECT_EQ(plate.height, 3000);
  // PLATEdistance is stored in the plate's w field.
  EXPECT_EQ(plate.w, 0.1);
  EXPECT_EQ(plate.ground, 0.1);

  ASSERT_EQ(set.lights.size(), 2u);
  const sIBLLamp& sun = *set.lights[0];
  // The file gives the sun no name key; the reader names it "Sun".
  EXPECT_EQ(sun.name, "Sun");
  EXPECT_EQ(sun.color[0], 255);  // the sun's colour is not scaled
  EXPECT_EQ(sun.color[1], 240);
  EXPECT_EQ(sun.color[2], 200);
  EXPECT_EQ(sun.multi, 1.5);
  EXPECT_EQ(sun.u, 0.1);
  EXPECT_EQ(sun.v, 0.2);
  EXPECT_EQ(sun.kelvin, 5400);  // fixture defaults
  const sIBLLamp& lamp = *set.lights[1];
  EXPECT_EQ(lamp.name, "Key");
  EXPECT_EQ(lamp.comment, " lamp comment");
  // LIGHTcolor 255,51,0 is divided by 255, giving 1.0, 0.2 and 0.0.
  EXPECT_EQ(lamp.color[0], 1.0);
  EXPECT_EQ(lamp.color[1], 51 / 255.0);
  EXPECT_EQ(lamp.color[2], 0.0);
  EXPECT_EQ(lamp.multi, 2.5);
  EXPECT_EQ(lamp.gamma, 1.8);
  EXPECT_EQ(lamp.distance, 3.1);
  EXPECT_EQ(lamp.kelvin, 3200);
  EXPECT_EQ(lamp.u, 0.4);
  EXPECT_EQ(lamp.v, 0.6);
  EXPECT_EQ(lamp.saturation, 0.9);
  // wpSelect keeps -1 because the sIBL light section has no key for it.
  EXPECT_EQ(lamp.wpSelect, -1);
}

// The fixture layout, with CRLF line ends, stray "\n\r\n" blank lines, ';' comments and Version 3.
// A Beamwright section is followed by two Measurement sections and two WP sections that attach to
// that fixture.
const char kFixtureSet[] =
    "[Header]\r\n"
    "Name = \"Panel\"\r\n"
    "Version = 3.000000\r\n"
    "LMultiply = 1.1\r\n"
    "LGamma = 2.2\r\n"
    "LSaturation = 0.5\r\n"
    "\n\r\n"
    "[Image]\r\n"
    "; image note\r\n"
    "IMGfile = \"panel.exr\"\r\n"
    "IMGthumb = \"panel_thumb.jpg\"\r\n"
    "IMGpreview = \"panel_prev.jpg\"\r\n"
    "IMGground = 0.1\r\n"
    "IMGu = 0.1\r\n"
    "IMGv = 0.2\r\n"
    "IMGw = 0.3\r\n"
    "IMGroll = 1.5\r\n"
    "IMGhfov = 40.5\r\n"
    "IMGrealhfov = 41.5\r\n"
    "IMGmulti = 1.25\r\n"
    "IMGgamma = 2.2\r\n"
    "IMGwidth = 1024\r\n"
    "IMGheight = 512\r\n"
    "IMGmap = 2\r\n"
    "IMGenv = 1\r\n"
    "\n\r\n"
    "[Beamwright]\r\n"
    "; warm side\r\n"
    "BWname = \"LED Panel\"\r\n"
    "BWfile = \"panel.exr\"\r\n"
    "BWmaskfile = \"panel_mask.jpg\"\r\n"
    "BWwidth = 0.1\r\n"
    "BWheight = 0.2\r\n"
    "BWareawidth = 0.3\r\n"
    "BWareaheight = 0.4\r\n"
    "BWcolor = 0.5,0.25,0.125\r\n"
    "BWmulti = 1.1\r\n"
    "BWgamma = 2.2\r\n"
    "BWsaturation = 0.7\r\n"
    "BWkelvin = 5600.3\r\n"
    "BWdistance = 1.7\r\n"
    "BWu = 0.1\r\n"
    "BWv = 0.2\r\n"
    "BWw = 0.3\r\n"
    "BWobjectfile = \"panel_object.obj\"\r\n"
    "BWframefile = \"frame.obj\"\r\n"
    "BWframecolor = 0.1,0.2,0.3\r\n"
    "BWscale = 0.1\r\n"
    "BWshape = \"Circular\"\r\n"
    "BWtype = 3.9\r\n"
    "BWburntime = 12.1\r\n"
    "BWmesdist =0.1\r\n"
    "BWcamkelvin =6500.1\r\n"
    "BWdmxbase =16777217\r\n"
    "BWdmxoffset =-2.7\r\n"
    "BWdmxmultiply =0.1\r\n"
    "BWwpselect =1\r\n"
    "[Measurement]\r\n"
    "MSname = \"Warm\"\r\n"
    "MStype = 0\r\n"
    "MSColor = 2700.000000,30.000000\r\n"
    "MSSaturation = 0.5,0.6\r\n"
    "MSIntensity = 0.7,0.8\r\n"
    "MSdmxChannel = 16777217\r\n"
    "MSLux = 1200.5\r\n"
    "MSDist = 1.5\r\n"
    "MSdmxcorrection = 0.1\r\n"
    "MSspectrum = 380.000000,0.010000\r\n"
    "MSspectrum = 385.000000,0.020000\r\n"
    "MSspectrum = 390.000000,0.030000\r\n"
    "[Measurement]\r\n"
    "; cold side\r\n"
    "MSname = \"Cold\"\r\n"
    "MStype = -1.7\r\n"
    "[WP]\r\n"
    "WPname = \"D56\"\r\n"
    "WPKelvin = 5600.5\r\n"
    "WPCamera = \"cam 1\"\r\n"
    "WPLUT = \"lut.cube\"\r\n"
    "WPChannel = 0.000000,0.250000\r\n"
    "WPChannel = 1.900000,0.500000\r\n"
    "[WP]\r\n"
    "WPname = \"Empty\"\r\n"
    "\n\r\n"
    "\n\r\n";

TEST(sIBLClassReader, ReadsTheFixtureLayoutWithChannelsAndWhitepoints) {
  sIBLClass set;
  ASSERT_TRUE(ReadBytes(set, kFixtureSet));
  EXPECT_EQ(set.name, "Panel");
  EXPECT_EQ(set.version, 3.0);
  // LMultiply and LGamma are read at single precision, so they need Single. LSaturation's 0.5 is
  // exact either way.
  EXPECT_EQ(set.lightMultiply, Single(1.1));
  EXPECT_EQ(set.lightGamma, Single(2.2));
  EXPECT_EQ(set.lightSaturation, 0.5);

  ASSERT_EQ(set.images.size(), 1u);
  const sIBLImage& image = *set.images[0];
  // "; image note" loses its first two characters, the ';' and the space.
  EXPECT_EQ(image.comment, "image note");
  EXPECT_EQ(image.file, "panel.exr");
  EXPECT_EQ(image.thumbFile, "panel_thumb.jpg");
  EXPECT_EQ(image.previewFile, "panel_prev.jpg");
  EXPECT_EQ(image.ground, 0.1);  // image keys are real
  EXPECT_EQ(image.u, 0.1);
  EXPECT_EQ(image.v, 0.2);
  EXPECT_EQ(image.w, 0.3);
  EXPECT_EQ(image.roll, 1.5);
  EXPECT_EQ(image.hfov, 40.5);
  EXPECT_EQ(image.realHfov, 41.5);
  EXPECT_EQ(image.multi, 1.25);
  EXPECT_EQ(image.gamma, 2.2);
  EXPECT_EQ(image.width, 1024);
  EXPECT_EQ(image.height, 512);
  EXPECT_EQ(image.map, 2);
  EXPECT_EQ((std::array<int, 3>{image.isBackground, image.isReflection, image.isEnvironment}),
            (std::array<int, 3>{0, 0, 1}));

  ASSERT_EQ(set.lights.size(), 1u);
  const sIBLLamp& bw = *set.lights[0];
  EXPECT_EQ(bw.name, "LED Panel");
  EXPECT_EQ(bw.comment, "cold side");  // channel sections comment on their fixture
  EXPECT_EQ(bw.imageFile, "panel.exr");
  EXPECT_EQ(bw.maskFile, "panel_mask.jpg");
  EXPECT_EQ(bw.objectFile, "panel_object.obj");
  EXPECT_EQ(bw.frameFile, "frame.obj");
  EXPECT_EQ(bw.width, Single(0.1));
  EXPECT_EQ(bw.height, Single(0.2));
  EXPECT_EQ(bw.areaWidth, Single(0.3));
  EXPECT_EQ(bw.areaHeight, Single(0.4));
  // Version 3.000000 was read before this line, so BWcolor keeps 0.5,0.25,0.125 unscaled.
  EXPECT_EQ(bw.color[0], 0.5);  // version 3: as written
  EXPECT_EQ(bw.color[1], 0.25);
  EXPECT_EQ(bw.color[2], 0.125);
  EXPECT_EQ(bw.frameColor[0], 0.1);
  EXPECT_EQ(bw.frameColor[2], 0.3);
  EXPECT_EQ(bw.multi, Single(1.1));
  EXPECT_EQ(bw.gamma, Single(2.2));
  EXPECT_EQ(bw.saturation, 0.7);  // real
  EXPECT_EQ(bw.distance, 1.7);    // real
  EXPECT_EQ(bw.kelvin, Single(5600.3));
  EXPECT_EQ(bw.u, 0.1);
  EXPECT_EQ(bw.v, 0.2);
  EXPECT_EQ(bw.w, 0.3);
  EXPECT_EQ(bw.scale, Single(0.1));
  // "Circular" gives shape 1; ShapeIsSquareOnlyWhenTheLineSaysSo covers the other values.
  EXPECT_EQ(bw.shape, 1);
  // BWtype 3.9 becomes 3, cut off toward zero like the other integer fields.
  EXPECT_EQ(bw.type, 3);
  EXPECT_EQ(bw.burnTime, Single(12.1));
  EXPECT_EQ(bw.measureDistance, Single(0.1));
  EXPECT_EQ(bw.camKelvin, Single(6500.1));
  EXPECT_EQ(bw.dmxBase, 16777216);  // integer via single loses the last bit
  EXPECT_EQ(bw.dmxOffset, -2);      // truncated toward zero
  EXPECT_EQ(bw.dmxMultiply, Single(0.1));
  EXPECT_EQ(bw.wpSelect, 1);

  ASSERT_EQ(bw.channels.size(), 2u);
  const ChannellArray& warm = *bw.channels[0];
  EXPECT_EQ(warm.name, "Warm");
  EXPECT_EQ(warm.type, 0);
  // MSColor's two numbers split into colorValue 2700 and hue 30. MSSaturation and MSIntensity
  // split the same way into their two fields.
  EXPECT_EQ(warm.colorValue, 2700);
  EXPECT_EQ(warm.hue, 30);
  EXPECT_EQ(warm.saturationValue, 0.5);
  EXPECT_EQ(warm.saturation, 0.6);
  EXPECT_EQ(warm.intensity, 0.7);
  EXPECT_EQ(warm.radiance, 0.8);
  EXPECT_EQ(warm.dmxChannel, 16777217);  // plain integer keeps every bit
  EXPECT_EQ(warm.lux, 1200.5);
  EXPECT_EQ(warm.distance, 1.5);
  EXPECT_EQ(warm.dmxCorrection, 0.1);
  // Each MSspectrum line appends one wavelength and one value, so the three lines give three
  // aligned samples.
  EXPECT_EQ(warm.spectrumWavelengths, (std::vector<double>{380, 385, 390}));
  EXPECT_EQ(warm.spectrumValues, (std::vector<double>{0.01, 0.02, 0.03}));
  const ChannellArray& cold = *bw.channels[1];
  EXPECT_EQ(cold.name, "Cold");
  // MStype -1.7 becomes -1, cut off toward zero.
  EXPECT_EQ(cold.type, -1);
  EXPECT_EQ(cold.distance, 1.0);  // new channel default
  EXPECT_TRUE(cold.spectrumWavelengths.empty());

  ASSERT_EQ(bw.whitepoints.size(), 2u);
  const WPArray& wp = *bw.whitepoints[0];
  EXPECT_EQ(wp.name, "D56");
  EXPECT_EQ(wp.kelvin, 5600.5);
  EXPECT_EQ(wp.camera, "cam 1");
  EXPECT_EQ(wp.lut, "lut.cube");
  // WPChannel 1.900000 gives channel index 1 after truncation, while its level 0.5 stays real.
  EXPECT_EQ(wp.channelIndices, (std::vector<int>{0, 1}));
  EXPECT_EQ(wp.levels, (std::vector<double>{0.25, 0.5}));
  const WPArray& empty = *bw.whitepoints[1];
  EXPECT_EQ(empty.name, "Empty");
  // A whitepoint with only a name keeps the new-whitepoint kelvin of 5400 and has no levels.
  EXPECT_EQ(empty.kelvin, 5400);
  EXPECT_TRUE(empty.levels.empty());
}

// Keys are case-sensitive and must match the whole key before the equals sign. Spaces and tabs
// around the key are allowed. Text after a value, or a key inside a quoted value or a comment,
// never sets another field.
TEST(sIBLClassReader, KeysMatchOnlyTheWholeKeyOfTheirLine) {
  sIBLClass set;
  ASSERT_TRUE(ReadBytes(set,
                        "[Header]\n"
                        "name = \"lower case\"\n"
                        "  Author\t= \"padded key\"\n"
                        "Names = \"longer key\"\n"
                        "[Image]\n"
                        "IMGw = 0.5\n"
                        "IMGwidth = 1024\n"
                        "IMGfile = \"Name = Ground = 7.jpg\"\n"
                        "IMGground = 0.25\n"
                        "[Beamwright]\n"
                        "BWw = 0.5\n"
                        "BWwidth = 2\n"
                        "BWwpselect = 2\n"
                        "BWname = \"x\" BWkelvin = 100\n"
                        "; BWkelvin = 200\n"));
  EXPECT_EQ(set.name, "");
  EXPECT_EQ(set.author, "padded key");
  // The IMGfile value mentions Ground, yet the set's ground stays 0, so the value is not searched
  // for keys.
  EXPECT_EQ(set.ground, 0);
  const sIBLImage& image = *set.images.at(0);
  EXPECT_EQ(image.w, 0.5);
  EXPECT_EQ(image.width, 1024);
  EXPECT_EQ(image.file, "Name = Ground = 7.jpg");
  EXPECT_EQ(image.ground, 0.25);
  const sIBLLamp& bw = *set.lights.at(0);
  EXPECT_EQ(bw.w, 0.5);
  EXPECT_EQ(bw.width, 2);
  EXPECT_EQ(bw.wpSelect, 2);
  EXPECT_EQ(bw.name, "x");
  // kelvin stays at the 5400 default, showing that neither the trailing "BWkelvin = 100" nor the
  // commented-out line was read.
  EXPECT_EQ(bw.kelvin, 5400);
}

TEST(sIBLClassReader, IMGwAndIMGdistanceShareWAndTheLastWins) {
  sIBLClass set;
  ASSERT_TRUE(ReadBytes(set, "[Image]\nIMGw = 0.5\nIMGdistance = 2\n[Image]\nIMGdistance = 2\nIMGw = 0.5\n"));
  // The first image reads IMGw 0.5 then IMGdistance 2, so w ends at 2. The second image reads them
  // in the opposite order and ends at 0.5.
  EXPECT_EQ(set.images.at(0)->w, 2);
  EXPECT_EQ(set.images.at(1)->w, 0.5);
}

// Each case starts a fresh fixture whose dmxBase defaults to 0 and kelvin to 5400. Text that is
// not a number, infinity, NaN, an overflow or an empty value leaves the field at its default.
// Integer fields saturate at INT_MAX or INT_MIN, and a single-precision field keeps the largest
// float.
TEST(sIBLClassReader, BadNumbersKeepTheFieldAndHugeOnesSaturate) {
  struct Case {
    const char* line;
    int dmxBase;
    double kelvin;
  } cases[] = {
      {"BWdmxbase = abc", 0, 5400},
      {"BWkelvin = inf", 0, 5400},
      {"BWkelvin = nan", 0, 5400},
      {"BWkelvin = 1e999", 0, 5400},
      {"BWkelvin = ", 0, 5400},
      {"BWdmxbase = 1e12", INT_MAX, 5400},
      {"BWdmxbase = -1e12", INT_MIN, 5400},
      {"BWdmxbase = 1e300", INT_MAX, 5400},
      {"BWkelvin = 1e300", 0, 3.4028234663852886e38},  // single keeps the largest float
      {"BWkelvin = 0x1p3", 0, 0},                      // the decimal "0" only
  };
  for (const Case& c : cases) {
    sIBLClass set;
    ASSERT_TRUE(ReadBytes(set, std::string("[Beamwright]\n") + c.line + "\n"));
    EXPECT_EQ(set.lights.at(0)->dmxBase, c.dmxBase) << c.line;
    EXPECT_EQ(set.lights.at(0)->kelvin, c.kelvin) << c.line;
  }
  sIBLClass set;
  // Plain integer image fields saturate the same way. The MSname line, with no measurement section
  // open, is passed over and the read still succeeds.
  ASSERT_TRUE(ReadBytes(set, "[Image]\nIMGwidth = 9e99\nIMGheight = -9e99\nMSname = x\n"));
  EXPECT_EQ(set.images.at(0)->width, INT_MAX);
  EXPECT_EQ(set.images.at(0)->height, INT_MIN);
}

// A fixture colour is divided by 255 only while the version read so far is still 2.0: the default,
// or "Version = 2.0". Version 3 or even 2.01 before the line keeps it as written, and a Version
// line after the colour changes nothing. One number fills all three channels, two repeat the last,
// and a bad entry reads 0.
TEST(sIBLClassReader, FixtureColoursScaleByTheVersionReadSoFar) {
  struct Case {
    const char* text;
    double r, g, b;
  } cases[] = {
      {"[Beamwright]\nBWcolor = 255,0,51\n", 1, 0, 0.2},
      {"Version = 2.0\n[Beamwright]\nBWcolor = 255,0,51\n", 1, 0, 0.2},
      {"Version = 3\n[Beamwright]\nBWcolor = 255,0,51\n", 255, 0, 51},
      {"[Beamwright]\nBWcolor = 255,0,51\nVersion = 3\n", 1, 0, 0.2},
      {"Version = 2.01\n[Beamwright]\nBWcolor = 255,0,51\n", 255, 0, 51},
      {"Version = 3\n[Beamwright]\nBWcolor = 0.5\n", 0.5, 0.5, 0.5},
      {"Version = 3\n[Beamwright]\nBWcolor = 0.2,0.4\n", 0.2, 0.4, 0.4},
      {"Version = 3\n[Beamwright]\nBWcolor = 0.2,x,0.4\n", 0.2, 0, 0.4},
  };
  for (const Case& c : cases) {
    sIBLClass set;
    ASSERT_TRUE(ReadBytes(set, c.text));
    const sIBLLamp& bw = *set.lights.at(0);
    EXPECT_DOUBLE_EQ(bw.color[0], c.r) << c.text;
    EXPECT_DOUBLE_EQ(bw.color[1], c.g) << c.text;
    EXPECT_DOUBLE_EQ(bw.color[2], c.b) << c.text;
  }
  sIBLClass set;
  // BWframecolor is scaled like BWcolor: 51/255 is 0.2 and 255/255 is 1.0. Both LIGHTcolor lines
  // scale, even the one after "Version = 3".
  ASSERT_TRUE(ReadBytes(set, "[Beamwright]\nBWframecolor = 51,102,255\n[Light2]\nLIGHTcolor = 255,255,255\n"
                             "Version = 3\nLIGHTcolor = 255,255,255\n"));
  EXPECT_DOUBLE_EQ(set.lights.at(0)->frameColor[0], 0.2);
  EXPECT_DOUBLE_EQ(set.lights.at(0)->frameColor[2], 1.0);
  EXPECT_EQ(set.lights.at(1)->color[0], 1.0);  // sIBL light colours always scale
}

// Each case first sets "Circular", so a 0 result proves that the later line made the shape square.
// "Square" matches with or without quotes and in any case. Any other value, including 0 or
// nothing, gives circular.
TEST(sIBLClassReader, ShapeIsSquareOnlyWhenTheLineSaysSo) {
  struct Case {
    const char* line;
    int shape;
  } cases[] = {
      {"BWshape = \"Square\"", 0},
      {"BWshape = SQUARE", 0},
      {"BWshape = \"Circular\"", 1},
      {"BWshape = 0", 1},
      {"BWshape =", 1},
  };
  for (const Case& c : cases) {
    sIBLClass set;
    ASSERT_TRUE(ReadBytes(set, std::string("[Beamwright]\nBWshape = \"Circular\"\n") + c.line + "\n"));
    EXPECT_EQ(set.lights.at(0)->shape, c.shape) << c.line;
  }
}

// Lines starting with ';', '#' or '--' are comments, and the first two characters are dropped. A
// comment goes to the current section's object, and a later one replaces an earlier one. A comment
// before any section goes nowhere. An indented ';' is not a comment.
TEST(sIBLClassReader, CommentLinesGoToTheCurrentSection) {
  sIBLClass set;
  ASSERT_TRUE(ReadBytes(set,
                        "; before any section\n"
                        "[Header]\n"
                        "#header\n"
                        "[Plate1]\n"
                        "--\n"
                        "[Beamwright]\n"
                        "; warm\n"
                        "BWname = \"a -- b\"\n"
                        " ; indented is no comment\n"
                        "[Beamwright]\n"
                        "#warm\n"
                        "[Measurement]\n"
                        ";x\n"
                        "MSname = \"ch\"\n"
                        "[Beamwright]\n"
                        "; first\n"
                        "; second\n"));
  // "#header" loses "#h" and leaves "eader".
  EXPECT_EQ(set.comment, "eader");
  // "--" alone leaves nothing after its two characters, so the plate's comment is empty.
  EXPECT_EQ(set.images.at(0)->comment, "");
  ASSERT_EQ(set.lights.size(), 3u);
  // The indented "; indented is no comment" line did not overwrite "warm".
  EXPECT_EQ(set.lights[0]->comment, "warm");
  EXPECT_EQ(set.lights[0]->name, "a -- b");
  EXPECT_EQ(set.lights[1]->comment, "");  // ";x" is two characters: nothing left
  EXPECT_EQ(set.lights[1]->channels.at(0)->name, "ch");
  // "; first" is replaced by "; second", so only the last comment line stays.
  EXPECT_EQ(set.lights[2]->comment, "second");
}

TEST(sIBLClassReader, DateAndTimeSplitAtColons) {
  // The read zeroes the fields first, so a part that is not set shows as 0.
  struct Case {
    const char* value;
    int a, b, c;
  } cases[] = {
      {"\"2019:05:12\"", 2019, 5, 12},
      {"2019:05:12", 2019, 5, 12},
      {"\"2019:05\"", 2019, 0, 0},
      {"\"2019\"", 0, 0, 0},
      {"\":05:12\"", 0, 0, 0},
      {"\"2019::12\"", 2019, 0, 0},
      {"\"2019:05:12:99\"", 2019, 5, 12},
      {"\"x:05:y\"", 0, 5, 0},
      {"\"9e99:-7.9:0012\"", INT_MAX, -7, 12},
  };
  for (const Case& c : cases) {
    sIBLClass set;
    // Date and Time get the same value, so one expected triple checks both the date fields and the
    // time fields.
    ASSERT_TRUE(ReadBytes(set, std::string("Date = ") + c.value + "\nTime = " + c.value + "\n"));
    const std::array<int, 3> expected{c.a, c.b, c.c};
    EXPECT_EQ((std::array<int, 3>{set.year, set.month, set.day}), expected) << c.value;
    EXPECT_EQ((std::array<int, 3>{set.hour, set.minute, set.second}), expected) << c.value;
  }
}

// Header keys are read anywhere, even before [Header] or inside a fixture. Image, fixture, channel
// and whitepoint keys need their object to exist first. An empty [Measurement] or [WP] with no
// fixture before it creates nothing.
TEST(sIBLClassReader, KeysBeforeTheirSectionAreIgnored) {
  sIBLClass set;
  ASSERT_TRUE(ReadBytes(set,
                        "Author = \"early\"\n"
                        "IMGu = 0.5\n"
                        "BWname = \"orphan\"\n"
                        "[Measurement]\n"
                        "[WP]\n"
                        "MSname = \"none\"\n"
                        "[Image]\n"
                        "BWname = \"still orphan\"\n"
                        "[Beamwright]\n"
                        "MSname = \"before any channel\"\n"
                        "WPname = \"before any whitepoint\"\n"
                        "WPChannel = 0,1\n"
                        "MSspectrum = 400,1\n"
                        "IMGu = 0.25\n"
                        "Name = \"late header key\"\n"));
  EXPECT_EQ(set.author, "early");
  EXPECT_EQ(set.name, "late header key");
  ASSERT_EQ(set.images.size(), 1u);
  EXPECT_EQ(set.images[0]->u, 0.25);  // image keys still reach the image in a fixture section
  ASSERT_EQ(set.lights.size(), 1u);
  // BWname came before any [Beamwright] and MSname, WPname, WPChannel and MSspectrum came before
  // any measurement or whitepoint, so the one fixture keeps an empty name and empty lists.
  EXPECT_EQ(set.lights[0]->name, "");
  EXPECT_TRUE(set.lights[0]->channels.empty());
  EXPECT_TRUE(set.lights[0]->whitepoints.empty());
}

TEST(sIBLClassReader, MalformedListEntries) {
  // Each list line is checked for how it handles a missing or bad number.
  sIBLClass set;
  ASSERT_TRUE(ReadBytes(set,
                        "[Beamwright]\n[Measurement]\n"
                        "MSColor = 5400\n"
                        "MSspectrum = 400,0.5\n"
                        "MSspectrum = x,0.5\n"
                        "MSspectrum = 410\n"
                        "MSIntensity = 0.3,bad\n"
                        "[WP]\n"
                        "WPChannel = 1.9,0.5\n"
                        "WPChannel = x,0.75\n"
                        "WPChannel = 9e99,-1e-3\n"));
  const sIBLLamp& bw = *set.lights.at(0);
  const ChannellArray& ch = *bw.channels.at(0);
  // A single MSColor number fills both colorValue and hue.
  EXPECT_EQ(ch.colorValue, 5400);
  EXPECT_EQ(ch.hue, 5400);
  // A sample needs both numbers; "410" alone serves as both.
  EXPECT_EQ(ch.spectrumWavelengths, (std::vector<double>{400, 410}));
  // The "x,0.5" sample is dropped whole, so wavelengths and values keep the same length.
  EXPECT_EQ(ch.spectrumValues, (std::vector<double>{0.5, 410}));
  EXPECT_EQ(ch.intensity, 0.3);
  // The bad second MSIntensity number leaves radiance at 0, while intensity still takes 0.3.
  EXPECT_EQ(ch.radiance, 0);
  const WPArray& wp = *bw.whitepoints.at(0);
  // Every pair keeps its place, so levels stay aligned with the channels.
  EXPECT_EQ(wp.channelIndices, (std::vector<int>{1, 0, INT_MAX}));
  EXPECT_EQ(wp.levels, (std::vector<double>{0.5, 0.75, -1e-3}));
}

// A section header counts only when it starts its line, after optional blanks. Brackets inside
// quoted or unquoted values, or after a comment prefix, stay text and open no section.
TEST(sIBLClassReader, HeaderWordsInsideValuesStayText) {
  sIBLClass set;
  ASSERT_TRUE(ReadBytes(set,
                        "[Header]\n"
                        "Name = \"My [Light] set\"\n"
                        "Comment = \"[Header][Image]\"\n"
                        "Link = http://x/[Sun]\n"
                        "; [Beamwright]\n"
                        "[Beamwright]\n"
                        "BWname = \"[Light1] [Plate1]\"\n"
                        "[Measurement]\n"
                        "MSname = \"[WP] [Measurement]\"\n"
                        "[WP]\n"
                        "WPname = \"[Beamwright] [WP]\"\n"
                        "WPCamera = [Enviroment]\n"
                        " \t[Light2]\n"));
  EXPECT_EQ(set.name, "My [Light] set");
  // The "; [Beamwright]" comment line replaces the Comment key's value, so it is a comment, not a
  // header.
  EXPECT_EQ(set.comment, "[Beamwright]");
  // "[Enviroment]" as the WPCamera value opened no image section.
  EXPECT_TRUE(set.images.empty());
  ASSERT_EQ(set.lights.size(), 2u);  // the indented header still counts
  const sIBLLamp& bw = *set.lights[0];
  EXPECT_EQ(bw.name, "[Light1] [Plate1]");
  ASSERT_EQ(bw.channels.size(), 1u);
  EXPECT_EQ(bw.channels[0]->name, "[WP] [Measurement]");
  ASSERT_EQ(bw.whitepoints.size(), 1u);
  EXPECT_EQ(bw.whitepoints[0]->name, "[Beamwright] [WP]");
}

TEST(sIBLClassReader, OneHeaderLineMayHoldTwoHeaders) {
  sIBLClass set;
  // "[Beamwright][Measurement]" opens a fixture and then its first channel. "[Plate][Sun]" adds an
  // image and then a sun light.
  ASSERT_TRUE(ReadBytes(set, "[Beamwright][Measurement]\nMSname = \"a\"\n[Plate][Sun]\n; c\n"));
  ASSERT_EQ(set.images.size(), 1u);
  ASSERT_EQ(set.lights.size(), 2u);
  EXPECT_EQ(set.lights[0]->channels.at(0)->name, "a");
  EXPECT_EQ(set.lights[1]->name, "Sun");
  EXPECT_EQ(set.lights[1]->comment, "c");  // the set is in a light section after that line
}

// Each [Sun] header adds a light named "Sun", and SUNname renames the latest one.
TEST(sIBLClassReader, SunHeaderAloneAndRenamed) {
  sIBLClass set;
  ASSERT_TRUE(ReadBytes(set, "[Sun]\n[Sun]\nSUNname = \"Evening\"\n"));
  ASSERT_EQ(set.lights.size(), 2u);
  EXPECT_EQ(set.lights[0]->name, "Sun");
  EXPECT_EQ(set.lights[1]->name, "Evening");
}

// One set in several encodings and line ends; the last line has no line end.
TEST(sIBLClassReader, DecodesEveryEncodingAndLineEnd) {
  // A name with non-ASCII characters, built from UTF-8 bytes, so a wrong decoding shows up as a
  // mismatch.
  const wxString name = wxString::FromUTF8("Caf\xC3\xA9 \xC3\xBC");
  const wxString text = "[Header]\nName = \"" + name + "\"\n\n[Beamwright]\nBWname = \"x\"\nBWkelvin = 3200";
  // Swaps every "\n" for the chosen line end, including the blank line after the header.
  auto withEnds = [](wxString t, const char* end) {
    t.Replace("\n", end);
    return t;
  };
  auto utf8 = [](const wxString& t) { return t.utf8_string(); };
  // Latin-1 bytes carry no byte order mark, so the reader must fall back to them when the bytes
  // are not valid UTF-8.
  auto latin1 = [](const wxString& t) {
    const wxCharBuffer b = t.mb_str(wxConvISO8859_1);
    return std::string(b.data(), b.length());
  };
  // The UTF-16LE bytes get the FF FE mark prepended, so the reader can recognise the encoding.
  auto utf16 = [](const wxString& t) {
    wxMBConvUTF16LE conv;
    const wxCharBuffer b = t.mb_str(conv);
    return std::string("\xFF\xFE", 2) + std::string(b.data(), b.length());
  };
  struct Encoding {
    const char* name;
    std::function<std::string(const wxString&)> encode;
  } encodings[] = {
      {"UTF-8", utf8},
      {"UTF-8 BOM", [&](const wxString& t) { return "\xEF\xBB\xBF" + utf8(t); }},
      {"UTF-16LE BOM", utf16},
      {"Latin-1", latin1},
  };
  // Four encodings times three line ends give twelve reads of the same set.
  for (const Encoding& e : encodings) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
      sIBLClass set;
      const std::string bytes = e.encode(withEnds(text, end));
      ASSERT_TRUE(ReadBytes(set, bytes)) << e.name;
      // end[0] being '\n' means LF; otherwise a second character means CRLF and none means CR.
      SCOPED_TRACE(std::string(e.name) + (end[0] == '\n' ? " LF" : end[1] ? " CRLF" : " CR"));
      EXPECT_EQ(set.name, name);
      ASSERT_EQ(set.lights.size(), 1u);
      EXPECT_EQ(set.lights[0]->name, "x");
      // BWkelvin is on the last line, which has no line end, so 3200 shows that the final line was
      // read.
      EXPECT_EQ(set.lights[0]->kelvin, 3200);
    }
  }
}

TEST(sIBLClassReader, AByteOrderMarkThatDoesNotFitFallsBackToLatin1) {
  // A UTF-16 mark with an odd number of bytes after it, and a UTF-8 mark before bytes
  // that are not UTF-8: both files open, so the read succeeds.
  sIBLClass set;
  // Nine bytes follow the two-byte mark, an odd count, so the text is read as Latin-1 and the key
  // on that first line is still found.
  ASSERT_TRUE(ReadBytes(set, "\xFF\xFEName = x\n"));
  EXPECT_EQ(set.name, "x");
  sIBLClass other;
  // The bytes after the UTF-8 mark are not valid UTF-8, so each byte is read as one Latin-1
  // character. The expected name is those same characters written in UTF-8.
  ASSERT_TRUE(ReadBytes(other, "\xEF\xBB\xBFName = \"\xE9t\xE9\"\n"));
  EXPECT_EQ(other.name, wxString::FromUTF8("\xC3\xA9t\xC3\xA9"));
}

TEST(sIBLClassReader, TwoLinesWithoutFinalLineEnd) {
  sIBLClass set;
  ASSERT_TRUE(ReadBytes(set, "[Header]\nName = Last"));
  EXPECT_EQ(set.name, "Last");
}

// Even a read of zero bytes succeeds and resets the set to its cleared state: no lights or images,
// version 2.0, multiply and gamma 1, and no current image or light.
TEST(sIBLClassReader, EmptyFileGivesTheClearDefaults) {
  sIBLClass set;
  set.name = "old";
  set.AddLight();
  ASSERT_TRUE(ReadBytes(set, ""));
  EXPECT_EQ(set.name, "");
  EXPECT_TRUE(set.lights.empty());
  EXPECT_TRUE(set.images.empty());
  EXPECT_EQ(set.version, 2.0);
  EXPECT_EQ(set.lightMultiply, 1.0);
  EXPECT_EQ(set.lightGamma, 1.0);
  EXPECT_EQ(set.currentImage, -1);
  EXPECT_EQ(set.currentLight, -1);
}

TEST(sIBLClassReader, UnreadablePathFailsAndKeepsTheSet) {
  TempDir dir;
  const std::string folder = dir.File("sets");
  std::filesystem::create_directory(folder);
  // A missing file and a directory both fail to read.
  for (const std::string& path : {folder + "/missing.ibl", folder}) {
    sIBLClass set;
    set.Clear();
    set.name = "kept";
    set.AddLight();
    set.currentLight = 0;
    std::string refusal;
    EXPECT_FALSE(set.ReadFile(wxString::FromUTF8(path), &refusal)) << path;
    // Both paths fail with an empty refusal string, unlike the oversized file below.
    EXPECT_EQ(refusal, "");  // nothing to say beyond "could not be read"
    // path records the requested path even when the read fails, while the content loaded before is
    // kept whole.
    EXPECT_EQ(set.path, wxString::FromUTF8(path));
    EXPECT_EQ(set.name, "kept");
    EXPECT_EQ(set.lights.size(), 1u);
    EXPECT_EQ(set.currentLight, 0);
  }
}

// A set file over its limit is refused from its size: never opened, the set as it was,
// and the reason names the limit. Run where memory could not hold it, so a reader that
// tried would say something else.
TEST(sIBLClassReader, AFileOverItsLimitIsRefusedUnopened) {
  TempDir dir;
  const std::string path = dir.File("huge.ibl");
  // A sparse file one byte past 2^30 and one of 4 GiB, both over the limit named in the refusal.
  // Being sparse, they take almost no disk space.
  for (const off_t size : {(off_t{1} << 30) + 1, off_t{4} << 30}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(MakeSparseFile(path, size));
    // The read runs under a 50 MiB address-space limit, so an attempt to load the whole file could
    // not succeed and would report something else.
    const LimitedRun run = RunWithAddressSpaceLimit(size_t{50} << 20, [&path] {
      // Non-blocking, so the drain loop below stops once no events are left instead of waiting.
      const int watch = inotify_init1(IN_NONBLOCK);
      // Without a working watch, "no watch" is returned, which fails the expectation on run.said.
      if (watch < 0 || inotify_add_watch(watch, path.c_str(), IN_OPEN) < 0) return std::string("no watch");
      sIBLClass set;
      set.name = "kept";
      std::string refusal;
      const bool read = set.ReadFile(wxString::FromUTF8(path), &refusal);
      int opens = 0;
      alignas(inotify_event) char buffer[4096];
      // A watch on a file, not a directory, delivers events with no name attached. Each read
      // therefore holds whole fixed-size events, and n divided by their size counts the opens.
      for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        opens += static_cast<int>(n / sizeof(inotify_event));
      close(watch);
      // The result joins outcome, refusal, name and open count with '|', so one string comparison
      // checks all four.
      return std::string(read ? "read" : "refused") + "|" + refusal + "|" + set.name.ToStdString() +
             "|" + std::to_string(opens) + " opens";
    });
    std::printf("refused %lld bytes: resident +%lld kB\n", static_cast<long long>(size),
                run.peakGrowth / 1024);
    EXPECT_TRUE(run.exitedNormally);
    EXPECT_EQ(run.said, "refused|larger than 1 GB, the limit for a set file|kept|0 opens");
    // Resident growth must stay under 4 MiB (4 << 20 bytes), far below either file size.
    EXPECT_LT(run.peakGrowth, 4 << 20);
  }
}

TEST(sIBLClassReader, FolderIsThePathUpToItsLastSeparator) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {"/no/such/dir/set.ibl", "/no/such/dir"},
      {"C:\\sets\\a\\set.ibl", "C:\\sets\\a"},
      {"/no/such\\odd/set.ibl", "/no/such\\odd"},  // "/" wins when there is one
      {"set.ibl", "set.ibl"},
      {"/set.ibl", ""},
  };
  for (const Case& c : cases) {
    sIBLClass set;
    // These paths do not exist, so ReadFile fails, but folder is still set from the path.
    EXPECT_FALSE(set.ReadFile(c.path));
    EXPECT_EQ(set.folder, c.folder) << c.path;
  }
  TempDir dir;
  sIBLClass set;
  const std::string path = dir.Write("a.ibl", "Name = a\n");
  ASSERT_TRUE(set.ReadFile(wxString::FromUTF8(path)));
  // dir.Write puts a.ibl directly in the directory, so after a successful read the folder equals
  // the directory's path.
  EXPECT_EQ(set.folder, wxString::FromUTF8(dir.str()));
}

}  // namespace
