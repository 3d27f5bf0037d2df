// Random sets and random set files, written and read, against digests frozen from a known
// good build: any change to a key's conversion, precision, condition or order of lines shows.
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "model/sIBLClass.h"
#include "support/TempDir.h"

namespace {

// The generator maps raw engine output itself: the standard distributions may differ
// between library versions, the engine may not.
class Random {
 public:
  // The same seed always gives the same sequence, which is what lets the digests below stay
  // frozen.
  explicit Random(uint64_t seed) : m_engine(seed) {}
  // Plain modulo of the raw output; n must not be zero. Its slight bias does not matter, since
  // only repeatability is needed.
  size_t Pick(size_t n) { return static_cast<size_t>(m_engine() % n); }
  // Inclusive at both ends: Int(-5, 12345) picks among 12351 values.
  int Int(int low, int high) { return low + static_cast<int>(Pick(static_cast<size_t>(high - low + 1))); }
  double Real() {
    static const double kEdges[] = {0, 1, -1, 0.5, 5400, -0.0000004, 0.0000005, 1e7 + 0.25,
                                    123456789.123456789, 255, 3.0, 2.0};
    // One draw in three is taken from the edge values, which include numbers at rounding
    // boundaries and very large ones that the writer may format differently.
    if (Pick(3) == 0) return kEdges[Pick(sizeof kEdges / sizeof kEdges[0])];
    // Shifting out 11 of the 64 bits leaves 53, and dividing by 2 to the 53rd gives a double in
    // [0, 1) with every bit exact.
    const double unit = static_cast<double>(m_engine() >> 11) / 9007199254740992.0;
    // Centred on zero, then spread over (-1000, 1000) or (-1, 1), chosen at random.
    return (unit - 0.5) * (Pick(2) ? 2000.0 : 2.0);
  }
  wxString Text() {
    // Texts the writer and reader may handle apart: empty, with a quote, non-ASCII, holding an
    // equals sign, starting like a comment, looking like a section header, or with surrounding
    // spaces.
    static const char* const kTexts[] = {"", "abc", "a\"b", "caf\xC3\xA9", "x = y", "--c",
                                         "abcd", "a.ex", "[Light1]", "  spaced  "};
    return wxString::FromUTF8(kTexts[Pick(sizeof kTexts / sizeof kTexts[0])]);
  }

 private:
  std::mt19937_64 m_engine;
};

// Every field takes its draws in a fixed order, so reordering, adding or removing one draw shifts
// every later value and changes all three random digests.
void FillRandomSet(sIBLClass& set, Random& r) {
  set.Clear();
  set.name = r.Text();
  set.author = r.Text();
  set.location = r.Text();
  set.comment = r.Text();
  set.link = r.Text();
  set.iconFile = r.Text();
  set.previewFile = r.Text();
  // Half the time the field is exactly zero rather than a random real.
  set.geoLat = r.Pick(2) ? 0 : r.Real();
  set.geoLong = r.Pick(2) ? 0 : r.Real();
  set.year = r.Int(-5, 12345);
  set.month = r.Int(0, 12);
  set.day = r.Int(0, 31);
  set.hour = r.Int(0, 23);
  set.minute = r.Int(-1, 59);
  set.second = r.Int(0, 59);
  set.north = r.Real();
  set.height = r.Int(-10, 3000);
  set.ground = r.Real();
  set.lightMultiply = r.Real();
  set.lightGamma = r.Real();
  set.lightSaturation = r.Real();
  for (int i = r.Int(0, 3); i > 0; --i) {
    set.images.push_back(std::make_unique<sIBLImage>());
    sIBLImage& im = *set.images.back();
    im.file = r.Text();
    im.comment = r.Text();
    im.previewFile = r.Text();
    im.thumbFile = r.Text();
    im.isBackground = r.Int(0, 2);
    im.isReflection = r.Int(0, 2);
    im.isEnvironment = r.Int(0, 2);
    im.ground = r.Real();
    im.u = r.Real();
    im.v = r.Real();
    im.w = r.Real();
    im.roll = r.Real();
    im.hfov = r.Real();
    im.realHfov = r.Real();
    im.width = r.Int(-1, 4096);
    im.height = r.Int(-1, 4096);
    im.map = r.Int(0, 4);
    im.multi = r.Real();
    im.gamma = r.Real();
  }
  for (int l = r.Int(0, 3); l > 0; --l) {
    // AddLight appends the light, which is then reached through lights.back() and filled field by
    // field.
    set.AddLight();
    sIBLLamp& light = *set.lights.back();
    light.name = r.Text();
    light.comment = r.Text();
    for (double& c : light.color) c = r.Real();
    for (double& c : light.frameColor) c = r.Real();
    light.multi = r.Real();
    light.gamma = r.Real();
    light.saturation = r.Real();
    light.distance = r.Real();
    light.kelvin = r.Real();
    light.u = r.Real();
    light.v = r.Real();
    light.w = r.Real();
    light.camKelvin = r.Pick(2) ? 0 : r.Real();
    light.imageFile = r.Text();
    light.maskFile = r.Text();
    light.objectFile = r.Text();
    light.frameFile = r.Text();
    light.width = r.Real();
    light.height = r.Real();
    light.areaWidth = r.Real();
    light.areaHeight = r.Real();
    light.scale = r.Real();
    light.shape = r.Int(-1, 2);
    light.type = r.Int(-2, 4);
    light.dmxBase = r.Int(-2, 512);
    light.dmxOffset = r.Int(-2, 5);
    // Two draws in three give a random real, the third gives -1.
    light.dmxMultiply = r.Pick(3) ? r.Real() : -1;
    light.wpSelect = r.Int(-1, 3);
    light.burnTime = r.Pick(2) ? 0 : r.Real();
    light.measureDistance = r.Pick(2) ? 0 : r.Real();
    // Channels and whitepoints are pushed directly, so a whitepoint's index and level counts need
    // not match the light's channels.
    for (int c = r.Int(0, 3); c > 0; --c) {
      light.channels.push_back(std::make_unique<ChannellArray>());
      ChannellArray& ch = *light.channels.back();
      ch.name = r.Text();
      ch.type = r.Int(-1, 5);
      ch.colorValue = r.Real();
      ch.hue = r.Real();
      ch.saturationValue = r.Real();
      ch.saturation = r.Real();
      ch.intensity = r.Real();
      ch.radiance = r.Real();
      ch.lux = r.Real();
      ch.distance = r.Real();
      ch.dmxChannel = r.Int(-1, 512);
      ch.dmxCorrection = r.Real();
      for (int k = r.Int(0, 4); k > 0; --k) ch.spectrumWavelengths.push_back(r.Real());
      for (int k = r.Int(0, 4); k > 0; --k) ch.spectrumValues.push_back(r.Real());
    }
    for (int w = r.Int(0, 2); w > 0; --w) {
      light.whitepoints.push_back(std::make_unique<WPArray>());
      WPArray& wp = *light.whitepoints.back();
      wp.name = r.Text();
      wp.kelvin = r.Real();
      wp.camera = r.Text();
      wp.lut = r.Text();
      // Indices from -1 to 8 can point outside the light's channels.
      for (int k = r.Int(0, 3); k > 0; --k) wp.channelIndices.push_back(r.Int(-1, 8));
      for (int k = r.Int(0, 3); k > 0; --k) wp.levels.push_back(r.Real());
    }
  }
}

// Every key the reader knows, the section headers it starts entries with, and lines that
// look like keys but are none.
const char* const kKeys[] = {
    "PREVIEWfile", "ICOfile", "Name", "Author", "Location", "Comment", "Link", "Date", "Time",
    "GEOlat", "GEOlong", "Height", "North", "Ground", "Version", "LGamma", "LMultiply",
    "LSaturation", "BGfile", "BGmap", "BGu", "BGv", "BGheight", "EVfile", "EVmap", "EVu", "EVv",
    "EVheight", "EVmulti", "EVgamma", "EVground", "REFfile", "REFmap", "REFu", "REFv",
    "REFheight", "REFmulti", "REFgamma", "REFground", "PLATEfile", "PLATEthumb", "PLATEpreview",
    "PLATEu", "PLATEv", "PLATEroll", "PLATEhfov", "PLATErealhfov", "PLATEmulti", "PLATEgamma",
    "PLATEwidth", "PLATEdistance", "PLATEmap", "PLATEground", "PLATEheight", "IMGfile",
    "IMGthumb", "IMGpreview", "IMGu", "IMGv", "IMGw", "IMGroll", "IMGhfov", "IMGrealhfov",
    "IMGmulti", "IMGgamma", "IMGwidth", "IMGdistance", "IMGmap", "IMGground", "IMGheight",
    "IMGbg", "IMGenv", "IMGref", "SUNname", "SUNcolor", "SUNmulti", "SUNu", "SUNv", "LIGHTname",
    "LIGHTcolor", "LIGHTmulti", "LIGHTgamma", "LIGHTdistance", "LIGHTkelvin", "LIGHTu", "LIGHTv",
    "LIGHTsaturation", "BWname", "BWfile", "BWmaskfile", "BWwidth", "BWheight", "BWareawidth",
    "BWareaheight", "BWcolor", "BWmulti", "BWgamma", "BWobjectfile", "BWframefile",
    "BWframecolor", "BWscale", "BWtype", "BWmesdist", "BWburntime", "BWdmxbase",
    "BWdmxmultiply", "BWcamkelvin", "BWdmxoffset", "BWkelvin", "BWwpselect", "BWshape", "BWu",
    "BWv", "BWw", "BWdistance", "BWsaturation", "MSname", "MSdmxcorrection", "MSdmxChannel",
    "MStype", "MSColor", "MSSaturation", "MSIntensity", "MSLux", "MSDist", "MSspectrum",
    "WPKelvin", "WPname", "WPCamera", "WPLUT", "WPChannel", "name", "BW", "IMG", "WPchannel",
    "BWcolour", "MSdist"};
// Besides section headers, lines that begin like comments, so the reader meets them among keys.
const char* const kHeaders[] = {"[Header]", "[Background]", "[Enviroment]", "[Reflection]",
                                "[Plate1]", "[Image]", "[Light2]", "[Beamwright]", "[Sun]",
                                "[Measurement]", "[WP]", "; note", "#x", "--dash"};
// Values of every shape a key may meet: lists of several lengths, quoted and unquoted texts, a
// date and a time, a number too large for a double, a trailing comma and padding spaces.
const char* const kValues[] = {"1", "-2.5", "255,128,0", "0.2,0.4", "\"Square\"", "Circular",
                               "\"caf\xC3\xA9.exr\"", "2019:05:12", "13:45", "1e400", "x",
                               "\"a\" \"b\"", "3.9999999", "-0.5,", "  7 ", "1.9,0.5,9"};

// Builds 5 to 60 lines: one in five a header, the rest a key, an equals sign with or without
// spaces, and a value; three line ends in four are CRLF. It draws from the same generator after
// FillRandomSet, so both depend on the whole draw order.
std::string RandomSetFile(Random& r) {
  std::string text;
  for (int line = r.Int(5, 60); line > 0; --line) {
    if (r.Pick(5) == 0) {
      text += kHeaders[r.Pick(sizeof kHeaders / sizeof kHeaders[0])];
    } else {
      text += kKeys[r.Pick(sizeof kKeys / sizeof kKeys[0])];
      text += r.Pick(2) ? " = " : "=";
      text += kValues[r.Pick(sizeof kValues / sizeof kValues[0])];
    }
    text += r.Pick(4) ? "\r\n" : "\n";
  }
  return text;
}

// Every field of a read set, numbers in the shortest form that reads back exactly.
class Dump {
 public:
  // std::to_chars without a precision writes the shortest form that reads back to the same double,
  // so any change in a read value changes the dump.
  void Add(double value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    m_text.append(buf, res.ptr);
    m_text.push_back(' ');
  }
  // Ints go through double, which holds every 32-bit value exactly.
  void Add(int value) { Add(static_cast<double>(value)); }
  // Each text is written as UTF-8 and closed with '|', so an empty text still leaves a mark and
  // neighbouring texts cannot run together.
  void Add(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    m_text.append(utf8.data(), utf8.length());
    m_text.push_back('|');
  }
  // Fields are dumped in a fixed order; reordering them changes the digest without any change in
  // what was read.
  void Add(const sIBLClass& set) {
    for (const wxString* t : {&set.name, &set.author, &set.location, &set.comment, &set.link,
                              &set.iconFile, &set.previewFile})
      Add(*t);
    for (double d : {set.geoLat, set.geoLong, set.north, set.ground, set.lightMultiply,
                     set.lightGamma, set.lightSaturation, set.version})
      Add(d);
    for (int i : {set.year, set.month, set.day, set.hour, set.minute, set.second, set.height})
      Add(i);
    for (const auto& im : set.images) {
      for (const wxString* t : {&im->file, &im->comment, &im->previewFile, &im->thumbFile}) Add(*t);
      for (int i : {im->isBackground, im->isReflection, im->isEnvironment, im->width, im->height,
                    im->map})
        Add(i);
      for (double d : {im->ground, im->u, im->v, im->w, im->roll, im->hfov, im->realHfov,
                       im->multi, im->gamma})
        Add(d);
    }
    for (const auto& l : set.lights) {
      for (const wxString* t : {&l->name, &l->comment, &l->imageFile, &l->maskFile,
                                &l->objectFile, &l->frameFile})
        Add(*t);
      for (double d : {l->color[0], l->color[1], l->color[2], l->frameColor[0],
                       l->frameColor[1], l->frameColor[2], l->multi, l->gamma, l->saturation,
                       l->distance, l->kelvin, l->u, l->v, l->w, l->camKelvin, l->width,
                       l->height, l->areaWidth, l->areaHeight, l->scale, l->dmxMultiply,
                       l->burnTime, l->measureDistance})
        Add(d);
      for (int i : {l->shape, l->type, l->dmxBase, l->dmxOffset, l->wpSelect}) Add(i);
      for (const auto& ch : l->channels) {
        Add(ch->name);
        Add(ch->type);
        Add(ch->dmxChannel);
        for (double d : {ch->colorValue, ch->hue, ch->saturationValue, ch->saturation,
                         ch->intensity, ch->radiance, ch->lux, ch->distance, ch->dmxCorrection})
          Add(d);
        // Wavelengths and values follow each other without their counts, so only their order and
        // contents are compared.
        for (double d : ch->spectrumWavelengths) Add(d);
        for (double d : ch->spectrumValues) Add(d);
      }
      for (const auto& wp : l->whitepoints) {
        for (const wxString* t : {&wp->name, &wp->camera, &wp->lut}) Add(*t);
        Add(wp->kelvin);
        for (int i : wp->channelIndices) Add(i);
        for (double d : wp->levels) Add(d);
      }
    }
    // One line per set, which keeps sets apart in the printed dump.
    m_text.push_back('\n');
  }
  const std::string& text() const { return m_text; }

 private:
  std::string m_text;
};

uint64_t Digest(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// The tests below walk seeds 0 to 399; changing this count changes each frozen digest.
constexpr int kSets = 400;

TEST(sIBLClassRandomSet, WrittenBytesMatchTheFrozenDigest) {
  std::string all;
  for (int seed = 0; seed < kSets; ++seed) {
    Random r(static_cast<uint64_t>(seed));
    sIBLClass set;
    FillRandomSet(set, r);
    // Every set's bytes are joined in seed order and hashed once, so one differing byte in any set
    // changes the digest; the failure message prints the total size.
    all += set.FileBytes(3.0);
  }
  EXPECT_EQ(Digest(all), 6899265502159621574ull) << all.size() << " bytes";
}

// Every number field of a set in turn given each value the formats treat apart: numbers
// at the rounding boundaries of six and sixteen decimals, beyond the quick formatting's
// range, subnormal, zeros of both signs, infinities and NaN, integers at their limits.
TEST(sIBLClassRandomSet, WrittenBytesOfEdgeValuesMatchTheFrozenDigest) {
  // Every real in turn reaches every real field: the sets number as many as the reals, and each
  // starts the cycle one place further.
  const double reals[] = {0, -0.0, 1, -1, 0.0000005, 0.0000015, -0.0000025, 0.0000004999,
                          1.0 / 128, -5.0 / 64, 999999999.9999995, 999999999.999999, 1e9, -1e9,
                          1e15, 1e300, -1e-300, 5e-324, 123456.0000005, 0.1, 2.0 / 3, 1e-17,
                          0.30000000000000004, 47.123456789012345678, std::nan(""), -std::nan(""),
                          HUGE_VAL, -HUGE_VAL, 1e16 + 2, 4503599627370495.5, 8.5e-7};
  // Integers at zero, around the digit-count boundaries, and at the 32-bit limits.
  const int ints[] = {0, 1, -1, 7, -7, 42, 99, 100, 9999, 10000, -10000, INT32_MAX, INT32_MIN};
  const size_t nReals = sizeof reals / sizeof reals[0], nInts = sizeof ints / sizeof ints[0];
  std::string all;
  for (size_t shift = 0; shift < nReals; ++shift) {
    // Both cycles start at shift: for shift 0 geoLat gets 0 and geoLong gets -0.0, for shift 1
    // geoLat gets -0.0. The ints repeat every 13, so they start at shift modulo 13.
    size_t r = shift, i = shift;
    // Each call takes the next value and advances its own counter, so the number and order of
    // calls fix which value lands in which field.
    auto real = [&] { return reals[r++ % nReals]; };
    auto integer = [&] { return ints[i++ % nInts]; };
    sIBLClass set;
    set.name = "edges";
    set.geoLat = real();
    set.geoLong = real();
    for (int* field : {&set.year, &set.month, &set.day, &set.hour, &set.minute, &set.second,
                       &set.height})
      *field = integer();
    for (double* field : {&set.north, &set.ground, &set.lightMultiply, &set.lightGamma,
                          &set.lightSaturation})
      *field = real();
    set.images.push_back(std::make_unique<sIBLImage>());
    sIBLImage& im = *set.images.back();
    for (double* field : {&im.ground, &im.u, &im.v, &im.w, &im.roll, &im.hfov, &im.realHfov,
                          &im.multi, &im.gamma})
      *field = real();
    for (int* field : {&im.width, &im.height, &im.map}) *field = integer();
    set.AddLight();
    sIBLLamp& light = *set.lights.back();
    for (double& c : light.color) c = real();
    for (double& c : light.frameColor) c = real();
    for (double* field : {&light.multi, &light.gamma, &light.saturation, &light.distance,
                          &light.kelvin, &light.u, &light.v, &light.w, &light.camKelvin,
                          &light.width, &light.height, &light.areaWidth, &light.areaHeight,
                          &light.scale, &light.dmxMultiply, &light.burnTime, &light.measureDistance})
      *field = real();
    for (int* field : {&light.type, &light.dmxBase, &light.dmxOffset, &light.wpSelect}) *field = integer();
    // shape and channel type cycle through small ranges by shift instead of the integer list.
    light.shape = static_cast<int>(shift % 3);
    light.channels.push_back(std::make_unique<ChannellArray>());
    ChannellArray& ch = *light.channels.back();
    for (double* field : {&ch.colorValue, &ch.hue, &ch.saturationValue, &ch.saturation,
                          &ch.intensity, &ch.radiance, &ch.lux, &ch.distance, &ch.dmxCorrection})
      *field = real();
    ch.type = static_cast<int>(shift % 6);
    ch.dmxChannel = integer();
    // One pair per real, so each spectrum holds every edge value once.
    for (size_t k = 0; k < nReals; ++k) {
      ch.spectrumWavelengths.push_back(real());
      ch.spectrumValues.push_back(real());
    }
    light.whitepoints.push_back(std::make_unique<WPArray>());
    WPArray& wp = *light.whitepoints.back();
    wp.kelvin = real();
    // Index and level counts follow the integer list, 13 each.
    for (size_t k = 0; k < nInts; ++k) {
      wp.channelIndices.push_back(integer());
      wp.levels.push_back(real());
    }
    all += set.FileBytes(3.0);
  }
  EXPECT_EQ(Digest(all), 4494365988987531129ull) << all.size() << " bytes";
}

TEST(sIBLClassRandomSet, ReadFieldsMatchTheFrozenDigest) {
  TempDir dir;
  Dump written, random;
  for (int seed = 0; seed < kSets; ++seed) {
    Random r(static_cast<uint64_t>(seed));
    sIBLClass set;
    FillRandomSet(set, r);
    // Round trip: the written bytes are read back, and the dump records what the reader made of
    // them.
    const std::string path = dir.Write("written.ibl", set.FileBytes(3.0));
    sIBLClass back;
    // Reading must succeed for every written set; a refusal stops the test instead of dumping an
    // empty set.
    ASSERT_TRUE(back.ReadFile(wxString::FromUTF8(path)));
    written.Add(back);

    // Same generator, continuing after the draws of FillRandomSet, so this file also depends on
    // the seed.
    const std::string randomPath = dir.Write("random.ibl", RandomSetFile(r));
    sIBLClass read;
    // Even a file of random key lines, malformed values and stray headers must be accepted by
    // ReadFile.
    ASSERT_TRUE(read.ReadFile(wxString::FromUTF8(randomPath)));
    random.Add(read);
  }
  // Separate digests for written and random files show which path changed.
  EXPECT_EQ(Digest(written.text()), 4445061537531071963ull);
  EXPECT_EQ(Digest(random.text()), 2152764471442583413ull);
}

// The fuzzing seeds: every encoding and both layouts.
TEST(sIBLClassRandomSet, FuzzSeedsReadToTheFrozenDigest) {
  // Skipped when the environment does not point at the sources.
  const char* root = std::getenv("LUMAVAR_SOURCE_DIR");
  if (!root) GTEST_SKIP() << "LUMAVAR_SOURCE_DIR not set";
  Dump dump;
  for (const char* name : {"bom-cr.ibl", "fixture.ibl", "latin1.ibl", "public.ibl", "utf16.ibl"}) {
    sIBLClass set;
    // The corpus is read from the source tree, and each file must read successfully before it is
    // dumped.
    ASSERT_TRUE(set.ReadFile(wxString::FromUTF8(std::string(root) + "/fuzz/corpus/ReadFile/" + name)))
        << name;
    dump.Add(set);
  }
  // On failure the whole dump is printed, so the changed field can be found.
  EXPECT_EQ(Digest(dump.text()), 12943008286206139786ull) << dump.text();
}

}  // namespace
