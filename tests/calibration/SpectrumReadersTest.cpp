#include "calibration/SpectrumReaders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/AddressSpaceLimit.h"
#include "support/GrowsWhenOpened.h"
#include "support/TempDir.h"
#include "imageloader/FreeImageHeader.h"
#include "imageloader/FreeImageIO.h"
#include "model/ChannellArray.h"
#include "model/HsvConversion.h"
#include "model/Number.h"
#include "model/SetFileValues.h"

namespace {

struct Sample {
  double nm, value;
};

std::vector<Sample> SamplesOf(const ChannellArray& c) {
  std::vector<Sample> s;
  for (size_t i = 0; i < c.spectrumWavelengths.size(); ++i)
    s.push_back({c.spectrumWavelengths[i], c.spectrumValues[i]});
  return s;
}

double Encoded(double y) { return std::pow(y, 1 / 2.2); }

void ExpectSamples(const ChannellArray& c, const std::vector<Sample>& expected,
                   const std::string& what) {
  ASSERT_EQ(c.spectrumWavelengths.size(), c.spectrumValues.size()) << what;
  const std::vector<Sample> got = SamplesOf(c);
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].nm, expected[i].nm) << what << " sample " << i;
    EXPECT_NEAR(got[i].value, expected[i].value, 1e-12) << what << " sample " << i;
  }
}

// Every successful import: sorted by wavelength, largest value exactly 1.
void ExpectNormalised(const ChannellArray& c, const std::string& what) {
  for (size_t i = 1; i < c.spectrumWavelengths.size(); ++i)
    EXPECT_LE(c.spectrumWavelengths[i - 1], c.spectrumWavelengths[i]) << what;
  EXPECT_EQ(c.GetSpectrumMax(), 1.0) << what;
}

class SpectrumFiles : public ::testing::Test {
 protected:
  void SetUp() override { InitFreeImageIO(); }

  // Writes a 24-bit picture; pixel(col, rowFromTop) gives its colour.
  std::string WritePicture(const std::string& name, int w, int h,
                           const std::function<RGBQUAD(int, int)>& pixel) {
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    for (int row = 0; row < h; ++row) {
      BYTE* line = FreeImage_GetScanLine(b, h - 1 - row);
      for (int col = 0; col < w; ++col) {
        const RGBQUAD q = pixel(col, row);
        line[col * 3 + FI_RGBA_RED] = q.rgbRed;
        line[col * 3 + FI_RGBA_GREEN] = q.rgbGreen;
        line[col * 3 + FI_RGBA_BLUE] = q.rgbBlue;
      }
    }
    const std::string path = dir.File(name);
    EXPECT_TRUE(FreeImage_Save(FIF_BMP, b, path.c_str(), 0));
    FreeImage_Unload(b);
    return path;
  }

  TempDir dir;
};

RGBQUAD Rgb(BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; }

}  // namespace

TEST(ParseCsvPair, ReadsTheWholeValue) {
  struct Case {
    const char* line;
    bool ok;
    double x, y;
  } const cases[] = {
      {"380;0.0123", true, 380, 0.0123},  // the last digit counts
      {"380;0.0123;", true, 380, 0.0123},
      {"500;1", true, 500, 1},
      {" 450 ; 0.5 nm", true, 450, 0.5},
      {"600;-0.25", true, 600, -0.25},
      {"600", false, -1, -1},
      {"600;", false, -1, -1},
      {";0.5", false, -1, -1},
      {"nm;value", false, -1, -1},
      {"", false, -1, -1},
  };
  for (const Case& c : cases) {
    double x = -1, y = -1;
    EXPECT_EQ(ParseCsvPair(c.line, x, y), c.ok) << c.line;
    EXPECT_EQ(x, c.x) << c.line;
    EXPECT_EQ(y, c.y) << c.line;
  }
}

TEST_F(SpectrumFiles, SemicolonList) {
  const std::string path = dir.Write("lamp.csv",
                                     "Wavelength;Value\n"
                                     "380;5\n"  // the second line is a header too
                                     "500;1\n"
                                     "380;0.0123\n"
                                     "450;0.5;\n"
                                     "no pair here\n"
                                     "700;-0.5\n"
                                     "abc;1\n");
  ChannellArray c;
  ASSERT_TRUE(ReadSpectrumFile(path, c));
  ExpectSamples(c, {{380, Encoded(0.0123)}, {450, Encoded(0.5)}, {500, 1}, {700, 0}}, "csv");
  ExpectNormalised(c, "csv");
}

TEST_F(SpectrumFiles, KeyLinesAndCaseSensitiveSuffixes) {
  const std::string body =
      "[Light]\n"
      "MSspectrum = 999,1\n"
      "MSspectrum = 450,0.8\n"
      "MSspectrum = 400,0.2\n"
      "MSspectrum = 500\n"  // no pair
      "MSspectrum = 600,0.4,7\n"
      "550;0.9\n";  // a semicolon pair means nothing here
  const std::vector<Sample> expected = {{400, Encoded(0.2) / Encoded(0.8)},
                                        {450, 1},
                                        {600, Encoded(0.4) / Encoded(0.8)}};
  for (const char* name : {"lamp.txt", "lamp.CSV", "lamp.BMP", "lamp"}) {
    ChannellArray c;
    ASSERT_TRUE(ReadSpectrumFile(dir.Write(name, body), c)) << name;
    ExpectSamples(c, expected, name);
    ExpectNormalised(c, name);
  }
}

TEST_F(SpectrumFiles, SpectrometerExport) {
  const std::string path = dir.Write("export.txt",
                                     "Date: 2024-05-01\n"
                                     "Spectral Data 380[nm],0.25\n"
                                     "Spectral Data 390[nm],0.5\n"
                                     "Integration [nm],1\n"   // " [nm]": skipped
                                     "nm[nm],3\n"             // marker before position 3
                                     "Spectral Data 400[nm],\n"  // nothing after the comma
                                     "Spectral Data 410[nm]\n"   // the whole line holds no number
                                     "Spectral Data abc[nm],2\n"
                                     "Spectral Data 380[nm],0.75\n");  // replaces 380
  ChannellArray c;
  ASSERT_TRUE(ReadSpectrumFile(path, c));
  ExpectSamples(c, {{380, 1}, {390, 0.5 / 0.75}}, "spectrometer");  // linear, not encoded
  ExpectNormalised(c, "spectrometer");

  // A "Date" first line wins over a "csv" name.
  ChannellArray d;
  ASSERT_TRUE(ReadSpectrumFile(dir.Write("export.csv", "Date\nX 500[nm],2\n"), d));
  ExpectSamples(d, {{500, 1}}, "dated csv");
}

// The samples pairs (wavelength, linear value) give once imported: encoded with std::pow,
// sorted stably by wavelength, divided by the largest.
std::vector<std::pair<double, double>> Imported(const std::vector<std::pair<double, double>>& pairs) {
  std::vector<std::pair<double, double>> samples;
  for (const auto& [x, y] : pairs) samples.emplace_back(x, y < 0 ? 0 : std::pow(y, 1 / 2.2));
  std::stable_sort(samples.begin(), samples.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  double max = 0;
  for (const auto& e : samples) max = std::max(max, e.second);
  for (auto& e : samples) e.second /= max;
  return samples;
}

void ExpectBits(const ChannellArray& c, const std::vector<std::pair<double, double>>& expected) {
  ASSERT_EQ(c.spectrumWavelengths.size(), expected.size());
  ASSERT_EQ(c.spectrumValues.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(std::memcmp(&c.spectrumWavelengths[i], &expected[i].first, sizeof(double)), 0) << i;
    ASSERT_EQ(std::memcmp(&c.spectrumValues[i], &expected[i].second, sizeof(double)), 0) << i;
  }
}

// Every sample as reading the lines one by one gives it: encoded with std::pow, sorted
// stably by wavelength, divided by the largest; to the bit, in files long enough that
// their values are more than the encoder remembers.
TEST_F(SpectrumFiles, LongTextFilesGiveEverySampleToTheBit) {
  std::vector<std::string> lines = {
      "500;0.5", "400;2", "500;0.25", "450;-1", "450;0", "400;1e-3", " 600 ;1.5e1 nm",
      "600;0.5", "-5;0.75", "410.25;+0.2", "410.5;1", "700;-0", "380;0.0123;", "400;2",
  };
  std::mt19937 random(9);
  for (int i = 0; i < 12000; ++i) {
    const double nm = 380 + static_cast<double>(random() % 4000) / 10;
    // Half from a few levels, half nearly all different.
    const double y = i % 2 ? (random() % 50) / 49.0 : static_cast<double>(random() % 1000000) / 999999.0;
    lines.push_back(FormatFixed(nm, 1) + ";" + FormatFixed(y, 6));
  }
  for (const bool keyLines : {false, true}) {
    SCOPED_TRACE(keyLines ? "key lines" : "semicolon list");
    std::string text = "header\nsecond header\n";
    std::vector<std::pair<double, double>> expected;
    for (std::string line : lines) {
      double x = 0, y = 0;
      ASSERT_TRUE(ParseCsvPair(line, x, y)) << line;
      if (keyLines) {
        line = "MSspectrum = " + FormatFixed(x, 6) + "," + FormatFixed(y, 6);
        ASSERT_EQ(ParsePairValue(std::string_view(line), x, y), kFirstPart | kSecondPart);
      }
      text += line + "\r\n";
      expected.emplace_back(x, y);
    }
    ChannellArray c;
    ASSERT_TRUE(ReadSpectrumFile(dir.Write(keyLines ? "long.txt" : "long.csv", text), c));
    ExpectBits(c, Imported(expected));
  }
}

// A semicolon list reads its plain lines ("380.5;0.25") by a shortcut of its own: mixed with
// every kind of line the general reading takes, under every line end, each sample is what
// reading the file line by line gives, to the bit.
TEST_F(SpectrumFiles, PlainLinesReadAsLineByLine) {
  const std::vector<std::string> tricky = {
      "380;0.5", "380.25;0.125", " 390;0.5", "391 ;0.5", "+392;0.5", "-5;0.75", "393;-0.5",
      "394;+0.5", "395;-0", "396;1e-3", "4e2;0.5", "1,5;0.5", "450;1,5", "451;0.5 nm",
      "452;0.5;", "453;0.5\t", "454", "455;", ";0.5", "", "nm;value", "abc;1",
      "12345678901234567;0.5", "456.1234567890123456;0.25", "0000000000000000457;0.5",
      "458.;.5", "459;0.5e", "460.5;0.25E+1", "461;1.0000000000000002", "1e400;1",
      "462;1e400", "463;7", "464;0.000000000000001", "465;999999999999999", "472:0.5", "473.5.25",
      std::string("466;0.5\0junk", 12), "500;0.1", "400;0.2", "500;0.3", "400;0.4",
  };
  std::mt19937 random(3);
  std::vector<std::string> lines;
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> shuffled = tricky;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    lines.insert(lines.end(), shuffled.begin(), shuffled.end());
    // Runs of plain lines between them, in order and not.
    for (int k = 0; k < 30; ++k)
      lines.push_back(FormatFixed(380 + static_cast<double>(random() % 4000) / 10, 1 + round % 4) + ";" +
                      FormatFixed(static_cast<double>(random() % 1000) / 999, 6));
  }
  std::vector<std::pair<double, double>> pairs;
  for (const std::string& line : lines) {
    double x = 0, y = 0;
    if (ParseCsvPair(wxString::FromUTF8(line.data(), line.size()), x, y)) pairs.emplace_back(x, y);
  }
  const std::vector<std::pair<double, double>> expected = Imported(pairs);
  struct Ending {
    const char* name;
    const char* end;
    const char* last;  // after the last line
  } const endings[] = {
      {"LF", "\n", ""}, {"CRLF", "\r\n", "\r\n"}, {"CR", "\r", "\r"}, {"CRLF, empty last line", "\r\n", "\r\n\r\n"},
  };
  for (const Ending& ending : endings) {
    for (const bool latin1 : {false, true}) {  // Latin-1 lines take the general reading
      SCOPED_TRACE(std::string(ending.name) + (latin1 ? ", Latin-1" : ""));
      std::string text = latin1 ? "caf\xE9" : "header";
      text += ending.end + std::string("nm;value");
      for (const std::string& line : lines) text += ending.end + line;
      text += ending.last;
      ChannellArray c;
      ASSERT_TRUE(ReadSpectrumFile(dir.Write("mixed.csv", text), c));
      ExpectBits(c, expected);
    }
  }
}

TEST_F(SpectrumFiles, FilesWithoutSamples) {
  const std::string missing = dir.File("missing.txt");
  const std::string cases[] = {
      dir.Write("short.csv", "Wavelength;Value\n380;1\n"),  // fewer than three lines
      dir.Write("short.txt", "a\nMSspectrum = 450,0.8\n"),
      dir.Write("empty.txt", ""),
      dir.Write("dated.txt", "Date\n"),
      dir.Write("zeros.csv", "a\nb\n380;0\n390;-1\n"),  // no value above 0
      dir.Write("junk.bmp", "this is no picture"),
      missing,
  };
  for (const std::string& path : cases) {
    ChannellArray c;
    EXPECT_FALSE(ReadSpectrumFile(path, c)) << path;
  }
}

TEST_F(SpectrumFiles, PictureBandInBlackFrame) {
  // 800 x 9: black border, a 798-pixel band between columns 1 and 798. Saturated
  // red at band offsets 0 and 1 (both 380 nm), green at 399 (580 nm); a white and a
  // dark pixel count for nothing.
  const std::string path = WritePicture("band.bmp", 800, 9, [](int col, int row) {
    if (col == 0 || col == 799 || row == 0 || row == 8) return Rgb(0, 0, 0);
    const int offset = col - 1;
    if (offset == 0 || offset == 1) return Rgb(255, 0, 0);
    if (offset == 399) return Rgb(0, 200, 0);
    if (offset == 500) return Rgb(255, 255, 255);  // not saturated
    if (offset == 600) return Rgb(20, 0, 0);       // too dark
    return Rgb(40, 40, 40);
  });
  ChannellArray c;
  ASSERT_TRUE(ReadSpectrumFile(path, c));
  // Two columns at 380 nm against one at 580 nm, over the same band rows.
  ExpectSamples(c, {{380, 1}, {580, 0.5}}, "band");
  ExpectNormalised(c, "band");
  // Each counted pixel adds 0.01 to its wavelength, one addition after the other (12 at
  // 380 nm, 6 at 580 nm over the six band rows): to the last bit, which 6 / 12 is not.
  const auto steps = [](int count) {
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += 0.01;
    return sum;
  };
  ASSERT_EQ(c.spectrumValues.size(), 2u);
  EXPECT_EQ(c.spectrumValues[1], steps(6) / steps(12));
  EXPECT_NE(c.spectrumValues[1], 0.5);
}

TEST_F(SpectrumFiles, PictureWithoutFrameUsesTheEdges) {
  // Ten saturated columns, no black anywhere: the band is the whole image.
  const std::string path = WritePicture("edge.bmp", 10, 4, [](int col, int) {
    return col == 9 ? Rgb(0, 0, 255) : Rgb(255, 0, 0);
  });
  ChannellArray c;
  ASSERT_TRUE(ReadSpectrumFile(path, c));
  std::vector<Sample> expected;
  for (int i = 0; i < 10; ++i) expected.push_back({380.0 + 40 * i, 1});
  ExpectSamples(c, expected, "edges");
}

TEST_F(SpectrumFiles, PictureAllBlackGivesNothing) {
  ChannellArray c;
  EXPECT_FALSE(ReadSpectrumFile(WritePicture("black.bmp", 20, 20, [](int, int) {
                                  return Rgb(0, 0, 0);
                                }),
                                c));
  EXPECT_TRUE(c.spectrumWavelengths.empty());
}

// Text spectrum files over the limit, sparse or random bytes (which would give samples
// where a CR or LF happens to fall): refused from their size, with hardly any memory
// taken, and the program goes on. A file at the limit is still read.
TEST(SpectrumFileLimits, RefusesFilesOverTheLimit) {
  TempDir dir;
  const off_t limit = off_t{16} << 20;
  std::string random(static_cast<size_t>(limit) + 1, '\0');
  std::mt19937 bytes(512);
  for (char& c : random) c = static_cast<char>(bytes());
  auto write = [](const std::string& path, const std::string& text) {
    return static_cast<bool>(std::ofstream(path, std::ios::binary) << text);
  };
  const char kOver[] = "refused|larger than 16 MB, the limit for a spectrum file";
  for (const char* name : {"huge.csv", "huge.txt"}) {
    // One sample, then blanks up to the limit, which the value's number ends before.
    std::string atLimit = std::string(name) == "huge.csv" ? "x\ny\n380;0.5" : "x\ny\nS = 380,0.5";
    atLimit.resize(static_cast<size_t>(limit), ' ');
    const struct {
      const char* what;
      std::function<bool(const std::string&)> make;
      std::string said;
    } cases[] = {
        {"4 GB", [](const std::string& p) { return MakeSparseFile(p, off_t{4} << 30); }, kOver},
        {"a byte over", [&](const std::string& p) { return MakeSparseFile(p, limit + 1); }, kOver},
        {"random bytes", [&](const std::string& p) { return write(p, random); }, kOver},
        {"at the limit", [&](const std::string& p) { return write(p, atLimit); }, "read|"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.what);
      const std::string path = dir.File(name);
      ASSERT_TRUE(c.make(path));
      const LimitedRun run = RunWithAddressSpaceLimit(size_t{512} << 20, [&path] {
        ChannellArray spectrum;
        std::string refusal;
        const bool read = ReadSpectrumFile(wxString::FromUTF8(path), spectrum, &refusal);
        return std::string(read ? "read" : "refused") + "|" + refusal;
      });
      EXPECT_TRUE(run.exitedNormally);
      EXPECT_EQ(run.said, c.said);
      if (c.said == kOver) {
        EXPECT_LT(run.peakGrowth, 4 << 20);
      }
    }
  }
}

// A list or an export at the limit when opened that grows past it while it is read: refused
// at the limit with its reason and no samples, rather than followed as long as it grows.
TEST(SpectrumFileLimits, AFileThatGrowsWhileReadIsRefusedAtTheLimit) {
  const off_t limit = off_t{16} << 20;
  const struct {
    const char* name;
    const char* text;
  } cases[] = {{"list.csv", "spectrum\r\nnm;value\r\n380;0.5\r\n"},
               {"export.txt", "Date 2024-01-01\r\n380[nm],0.5\r\n"}};
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    const GrowsWhenOpened growing(path, limit, 3 * limit, c.text);
    ASSERT_TRUE(growing.Ready());
    ChannellArray spectrum;
    std::string refusal;
    EXPECT_FALSE(ReadSpectrumFile(wxString::FromUTF8(path), spectrum, &refusal));
    EXPECT_EQ(refusal, "larger than 16 MB, the limit for a spectrum file");
    EXPECT_TRUE(spectrum.spectrumWavelengths.empty());
  }
}

namespace {

// Pictures of every kind of 8-bit storage: each read as its bytes gives exactly what the
// same picture gives as 96-bit float RGB (saved as a float PFM, which is read as floats).
// Colours sit on both sides of the saturation and value thresholds.
// Reads a picture and the same picture as 96-bit float (which takes the float path): the
// two must give the same samples to the bit.
void ExpectReadsAsItsFloatPicture(FIBITMAP* picture, const std::string& dir, const std::string& what) {
  const std::string bmp = dir + "/" + what + ".bmp", pfm = dir + "/" + what + ".pfm";
  ASSERT_TRUE(FreeImage_Save(FIF_BMP, picture, bmp.c_str(), 0)) << what;
  FIBITMAP* floats = FreeImage_ConvertToRGBF(picture);
  ASSERT_NE(floats, nullptr) << what;
  ASSERT_TRUE(FreeImage_Save(FIF_PFM, floats, pfm.c_str(), 0)) << what;
  FreeImage_Unload(floats);
  ChannellArray asBytes, asFloats;
  ReadSpectrumImage(wxString::FromUTF8(bmp), asBytes);
  ReadSpectrumImage(wxString::FromUTF8(pfm), asFloats);
  EXPECT_GT(asBytes.spectrumWavelengths.size(), 200u) << what;
  EXPECT_EQ(asBytes.spectrumWavelengths, asFloats.spectrumWavelengths) << what;
  EXPECT_EQ(asBytes.spectrumValues, asFloats.spectrumValues) << what;
}

TEST_F(SpectrumFiles, EveryLargestAndSmallestByteCountsAsInItsFloatPicture) {
  // Band column c holds largest byte c + 1 over every smallest byte from 0 up to it, one a
  // row (the largest in turn red, green, blue), so each column's count is how many of them
  // count. Grey fills the rest; a black frame around.
  const int w = 402, h = 258;
  FIBITMAP* picture = FreeImage_Allocate(w, h, 24);
  for (int row = 0; row < h; ++row) {
    BYTE* line = FreeImage_GetScanLine(picture, h - 1 - row);
    for (int col = 0; col < w; ++col) {
      BYTE* p = line + col * 3;
      const int most = col, least = row - 1;
      if (col == 0 || col == w - 1 || row == 0 || row == h - 1) {
        p[0] = p[1] = p[2] = 0;
      } else if (most > 255 || least > most) {
        p[0] = p[1] = p[2] = 128;
      } else {
        p[0] = p[1] = p[2] = static_cast<BYTE>(least);
        p[(col + row) % 3] = static_cast<BYTE>(most);
      }
    }
  }
  ExpectReadsAsItsFloatPicture(picture, dir.str(), "every-pair-24");
  FIBITMAP* wide = FreeImage_ConvertTo32Bits(picture);
  ExpectReadsAsItsFloatPicture(wide, dir.str(), "every-pair-32");
  FreeImage_Unload(wide);
  FreeImage_Unload(picture);
}

// Random colours: in one of every `near` pixels near the limits of value and saturation,
// else clearly saturated or too dark. A black frame around.
FIBITMAP* RandomBand(int w, int h, unsigned near) {
  std::mt19937 random(11);
  FIBITMAP* picture = FreeImage_Allocate(w, h, 24);
  for (int row = 0; row < h; ++row) {
    BYTE* line = FreeImage_GetScanLine(picture, h - 1 - row);
    for (int col = 0; col < w; ++col) {
      BYTE* p = line + col * 3;
      if (col == 0 || col == w - 1 || row == 0 || row == h - 1) {
        p[0] = p[1] = p[2] = 0;
        continue;
      }
      const unsigned most = 20 + random() % 236;
      const bool close = random() % near == 0;
      p[0] = p[1] = p[2] = static_cast<BYTE>(close ? most * 3 / 5 - 2 + random() % 5 : most / 4);
      p[random() % 3] = static_cast<BYTE>(most);
    }
  }
  return picture;
}

TEST_F(SpectrumFiles, WidePictureCountsAsItsFloatPicture) {
  // Wide enough to be counted in tiles of columns, a wavelength's columns across a tile's
  // edge; large enough for bands of rows.
  FIBITMAP* picture = RandomBand(4252, 601, 2);
  ExpectReadsAsItsFloatPicture(picture, dir.str(), "wide");
  FreeImage_Unload(picture);
}

TEST_F(SpectrumFiles, TallPictureCountsEachPixelOnce) {
  // 512 band columns: offset o is at 380 + o * 400 / 512 nm, to the bit, so a wavelength's
  // sample is its columns' count of pixels of HSV saturation above 0.4 and value above 0.1
  // over the largest count. Tall enough to be counted in bands of rows, with more counted
  // pixels in a column than a byte holds.
  const int w = 514, h = 6002;
  FIBITMAP* picture = RandomBand(w, h, 10);
  // The band ends a row above the frame below it: grey there.
  std::memset(FreeImage_GetScanLine(picture, 1) + 3, 128, (w - 2) * 3);
  std::vector<int> counts(400);
  for (int row = 1; row < h - 1; ++row) {
    const BYTE* line = FreeImage_GetScanLine(picture, h - 1 - row);
    for (int col = 1; col < w - 1; ++col) {
      const BYTE* p = line + col * 3;
      float hue, s, v;
      RgbToHsv(p[FI_RGBA_RED] / 255.0f, p[FI_RGBA_GREEN] / 255.0f, p[FI_RGBA_BLUE] / 255.0f, hue, s, v);
      if (s > 0.4f && v > 0.1f) counts[static_cast<size_t>((col - 1) * 400 / 512)] += 1;
    }
  }
  const std::string path = dir.File("tall.bmp");
  ASSERT_TRUE(FreeImage_Save(FIF_BMP, picture, path.c_str(), 0));
  FreeImage_Unload(picture);
  ChannellArray c;
  ASSERT_TRUE(ReadSpectrumFile(wxString::FromUTF8(path), c));
  // Each counted pixel adds 0.01 to its wavelength, one addition after the other.
  const auto steps = [](int count) {
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += 0.01;
    return sum;
  };
  const double most = steps(*std::max_element(counts.begin(), counts.end()));
  std::vector<Sample> expected;
  for (int slot = 0; slot < 400; ++slot)
    expected.push_back({380.0 + slot, steps(counts[static_cast<size_t>(slot)]) / most});
  ExpectSamples(c, expected, "tall");
}

TEST_F(SpectrumFiles, PictureOfEveryPixelKindReadsAsItsFloatPicture) {
  const int w = 301, h = 37;
  std::mt19937 random(3);
  FIBITMAP* base = FreeImage_Allocate(w, h, 24);
  for (int row = 0; row < h; ++row) {
    BYTE* line = FreeImage_GetScanLine(base, h - 1 - row);
    for (int col = 0; col < w; ++col) {
      BYTE* p = line + col * 3;
      const bool frame = col == 0 || col == w - 1 || row == 0 || row >= h - 2;
      for (int k = 0; k < 3; ++k) p[k] = frame ? 0 : static_cast<BYTE>(random() % 256);
      // Near the thresholds: value about 0.1 (bytes 25, 26), saturation about 0.4.
      if (!frame && col % 7 == 0) {
        const BYTE most = static_cast<BYTE>(24 + random() % 4);
        p[FI_RGBA_RED] = most;
        p[FI_RGBA_GREEN] = static_cast<BYTE>(most * 3 / 5 + random() % 2);
        p[FI_RGBA_BLUE] = static_cast<BYTE>(random() % (most + 1));
      }
      if (!frame && col % 11 == 0) {
        p[FI_RGBA_RED] = 250;
        p[FI_RGBA_GREEN] = 150;
        p[FI_RGBA_BLUE] = static_cast<BYTE>(148 + random() % 5);
      }
    }
  }
  struct Kind {
    const char* name;
    std::function<FIBITMAP*(FIBITMAP*)> make;
  } kinds[] = {
      {"24-bit", [](FIBITMAP* b) { return FreeImage_Clone(b); }},
      {"32-bit", [](FIBITMAP* b) { return FreeImage_ConvertTo32Bits(b); }},
      {"8-bit palette", [](FIBITMAP* b) { return FreeImage_ColorQuantize(b, FIQ_WUQUANT); }},
      {"8-bit grey", [](FIBITMAP* b) { return FreeImage_ConvertToGreyscale(b); }},
      {"4-bit palette", [](FIBITMAP* b) {
         // Sixteen colours, black among them; each pixel the one its red byte picks.
         const unsigned pw = FreeImage_GetWidth(b), ph = FreeImage_GetHeight(b);
         FIBITMAP* four = FreeImage_Allocate(static_cast<int>(pw), static_cast<int>(ph), 4);
         RGBQUAD* palette = FreeImage_GetPalette(four);
         for (int i = 0; i < 16; ++i)
           palette[i] = RGBQUAD{static_cast<BYTE>(i * 16), static_cast<BYTE>(255 - i * 13),
                                static_cast<BYTE>(i < 8 ? 26 : 200), 0};
         palette[0] = RGBQUAD{0, 0, 0, 0};
         for (unsigned y = 0; y < ph; ++y) {
           const BYTE* from = FreeImage_GetScanLine(b, y);
           BYTE* to = FreeImage_GetScanLine(four, y);
           for (unsigned x = 0; x < pw; ++x) {
             const BYTE index = from[x * 3 + FI_RGBA_RED] >> 4;
             to[x / 2] = static_cast<BYTE>(x % 2 ? (to[x / 2] & 0xF0) | index : index << 4);
           }
         }
         return four;
       }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    FIBITMAP* picture = kind.make(base);
    ASSERT_NE(picture, nullptr);
    const std::string bmp = dir.File("kind.bmp");
    ASSERT_TRUE(FreeImage_Save(FIF_BMP, picture, bmp.c_str(), 0));
    FIBITMAP* floats = FreeImage_ConvertToRGBF(picture);
    ASSERT_NE(floats, nullptr);
    const std::string floatFile = dir.File("kind.pfm");
    ASSERT_TRUE(FreeImage_Save(FIF_PFM, floats, floatFile.c_str(), 0));
    FreeImage_Unload(floats);
    FreeImage_Unload(picture);

    ChannellArray asBytes, asFloats;
    ReadSpectrumImage(wxString::FromUTF8(bmp), asBytes);
    ReadSpectrumImage(wxString::FromUTF8(floatFile), asFloats);
    // Grey has no saturation: nothing counts, as a float picture too.
    if (std::string(kind.name) != "8-bit grey") {
      EXPECT_GT(asBytes.spectrumWavelengths.size(), 10u);
    }
    EXPECT_EQ(asBytes.spectrumWavelengths, asFloats.spectrumWavelengths);
    EXPECT_EQ(asBytes.spectrumValues, asFloats.spectrumValues);
  }
  FreeImage_Unload(base);
}

}  // namespace
