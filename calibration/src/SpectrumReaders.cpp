#include "calibration/SpectrumReaders.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <wx/filename.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "model/HsvConversion.h"
#include "imageloader/FreeImageIO.h"
#include "imageloader/FreeImagePtr.h"
#include "model/ChannellArray.h"
#include "model/Number.h"
#include "model/SetFileValues.h"
#include "model/TextFileLimit.h"
#include "model/TextLines.h"

namespace {

constexpr double kEncodeExponent = 1 / 2.2;

// Divides every value by the largest, max (as GetSpectrumMax gives it), when above 0;
// returns whether it was.
bool Normalise(ChannellArray& out, double max) {
  if (!(max > 0)) return false;
  double* v = out.spectrumValues.data();
  double* const end = v + out.spectrumValues.size();
#ifdef __SSE2__
  // Two at a time, the same quotients: the compiler leaves the loop one at a time.
  const __m128d divisor = _mm_set1_pd(max);
  for (; end - v >= 2; v += 2) _mm_storeu_pd(v, _mm_div_pd(_mm_loadu_pd(v), divisor));
#endif
  for (; v != end; ++v) *v /= max;
  return true;
}

bool SortAndNormalise(ChannellArray& out) {
  out.SortSpectrum();
  return Normalise(out, out.GetSpectrumMax());
}

void Append(ChannellArray& out, double nm, double value) {
  out.spectrumWavelengths.push_back(nm);
  out.spectrumValues.push_back(value);
}

using Bitmap = FreeImagePtr;

}  // namespace

bool IsSpectrumPictureName(const wxString& fileName) { return fileName.EndsWith("bmp"); }

SpectrumFileKind SpectrumTextKind(const wxString& fileName, const wxString& firstLine) {
  if (firstLine.StartsWith("Date")) return SpectrumFileKind::Spectrometer;
  return fileName.EndsWith("csv") ? SpectrumFileKind::SemicolonList : SpectrumFileKind::KeyLines;
}

namespace {

// ParseCsvPair over the bytes of a line.
bool ParseCsvBytes(std::string_view line, double& x, double& y) {
  const size_t semicolon = line.find(';');
  if (semicolon == std::string_view::npos) return false;
  double first = 0, second = 0;
  if (!ParseLeadingNumber(line.substr(0, semicolon), first)) return false;
  if (!ParseLeadingNumber(line.substr(semicolon + 1), second)) return false;
  x = first;
  y = second;
  return true;
}

}  // namespace

bool ParseCsvPair(const wxString& line, double& x, double& y) {
  const wxScopedCharBuffer utf8 = line.utf8_str();
  return ParseCsvBytes(std::string_view(utf8.data(), utf8.length()), x, y);
}

namespace {

// A spectrometer export, line by line after the first.
class DateSpectrum {
 public:
  explicit DateSpectrum(ChannellArray& out) : m_out(out) {
    for (size_t k = 0; k < out.spectrumWavelengths.size(); ++k)
      m_where[out.spectrumWavelengths[k]].push_back(k);
  }
  void Line(const wxString& line) {
    const size_t marker = line.find("[nm]");
    if (marker == wxString::npos || marker < 3 || line.find(" [nm]") != wxString::npos) return;
    double nm = 0, value = 0;
    if (!ParseLeadingNumber(line.substr(marker - 3, 3), nm)) return;
    const size_t comma = line.find(',');
    // Without a comma the whole line is the value text.
    const wxString valueText = comma == wxString::npos ? line : line.substr(comma + 1);
    if (valueText.empty() || !ParseLeadingNumber(valueText, value)) return;
    // A wavelength seen before takes the new value; looked up, as a long export repeats
    // its few hundred wavelengths many times.
    std::vector<size_t>& where = m_where[nm];
    for (size_t k : where) m_out.spectrumValues[k] = value;
    if (!where.empty()) return;
    where.push_back(m_out.spectrumWavelengths.size());
    Append(m_out, nm, value);
  }
  bool Finish() { return !m_out.spectrumValues.empty() && SortAndNormalise(m_out); }

 private:
  ChannellArray& m_out;
  std::unordered_map<double, std::vector<size_t>> m_where;
};

// y^(1/2.2), the same bits as std::pow gives. A meter reports a limited number of levels,
// so a long file repeats its values, and pow costs more than reading the line: each value
// is raised once, up to a few thousand of them.
class GammaEncoder {
 public:
  // Inline, as it runs once a line: a value held is found at its first slot as a rule.
  [[gnu::always_inline]] double operator()(double y) {
    uint64_t bits;
    std::memcpy(&bits, &y, sizeof bits);
    return Encode(bits, [y] { return y; });
  }
  // The same for the y that key names alone, one encoder using one kind of key throughout
  // (y's bits, or its digits): y() is only worked out for a value not held.
  template <typename Value>
  [[gnu::always_inline]] double Encode(uint64_t key, const Value& y) {
    if (!m_slots.empty()) {
      const Slot& slot = m_slots[Home(key)];
      if (slot.bits == key && key != kEmpty) return slot.encoded;
    }
    return Look(y(), key);
  }

 private:
  static size_t Home(uint64_t bits) {
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
  }
  [[gnu::noinline]] double Look(double y, uint64_t bits) {
    if (bits == kEmpty) return std::pow(y, kEncodeExponent);
    if (m_slots.empty()) m_slots.assign(kSlots, Slot{kEmpty, 0});
    for (size_t at = Home(bits);; at = (at + 1) & (kSlots - 1)) {
      Slot& slot = m_slots[at];
      if (slot.bits == bits) return slot.encoded;
      if (slot.bits != kEmpty) continue;
      const double encoded = std::pow(y, kEncodeExponent);
      // Half full at most, so a value not held is found missing in a few steps.
      if (m_held < kSlots / 2) {
        slot = Slot{bits, encoded};
        ++m_held;
      }
      return encoded;
    }
  }

  struct Slot {
    uint64_t bits;
    double encoded;
  };
  static constexpr int kSlotBits = 13;
  static constexpr size_t kSlots = size_t{1} << kSlotBits;
  static constexpr uint64_t kEmpty = ~uint64_t{0};  // a NaN, computed every time
  std::vector<Slot> m_slots;
  size_t m_held = 0;
};

// A semicolon list or key lines, every line from the third on.
class TextSpectrum {
 public:
  TextSpectrum(SpectrumFileKind kind, ChannellArray& out)
      : m_kind(kind), m_out(out), m_first(out.spectrumValues.size()), m_inOrder(m_first == 0) {}
  void Line(const wxString& line) {
    if (m_kind == SpectrumFileKind::SemicolonList) {
      const wxScopedCharBuffer utf8 = line.utf8_str();
      Line(std::string_view(utf8.data(), utf8.length()));
      return;
    }
    const size_t eq = line.find('=');
    const size_t comma = line.find(',', eq == wxString::npos ? 0 : eq + 1);
    if (comma == wxString::npos) return;  // a lone number is no pair
    double x = 0, y = 0;
    if (ParsePairValue(line, x, y) != (kFirstPart | kSecondPart)) return;
    Add(x, y);
  }
  // A line as the file holds it; a semicolon list, the long kind, needs no conversion.
  void Line(std::string_view line) {
    if (m_kind != SpectrumFileKind::SemicolonList) {
      Line(wxString::FromUTF8(line.data(), line.size()));
      return;
    }
    double x = 0, y = 0;
    if (ParseCsvBytes(line, x, y)) Add(x, y);
  }
  // The lines at the start of text that hold just two plain numbers ("380.5;0.25"), read in
  // one pass each, as most lines of a long list are; they read as Line reads them. Returns
  // the bytes used, up to the first other line. A function of its own: inlined into the
  // whole read, its loop was left too few registers and took 1.2-1.3x the time.
  [[gnu::noinline]] size_t PlainLines(std::string_view text) {
    if (m_kind != SpectrumFileKind::SemicolonList) return 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
      double x;
      uint64_t mantissa;
      int decimals;
      const char* q = ParsePlainDecimal(p, end, x);
      if (!q || q == end || *q != ';') break;
      q = ParsePlainDecimalDigits(q + 1, end, mantissa, decimals);
      if (!q) break;
      if (q < end) {
        if (*q == '\n') ++q;
        else if (*q == '\r') q += q + 1 < end && q[1] == '\n' ? 2 : 1;
        else break;
      }
      // The value is encoded by its digits, not made a number first, unless it is new.
      // Decimals take 4 bits; 15 digits fit in the other 60.
      const double encoded = m_encodeDigits.Encode(
          mantissa << 4 | static_cast<uint64_t>(decimals),
          [mantissa, decimals] { return PlainDecimalValue(mantissa, decimals); });
      AddEncoded(x, encoded);
      p = q;
    }
    return static_cast<size_t>(p - text.data());
  }
  // True when a value is above 0.
  bool Finish() {
    double max = m_max;  // as sorting leaves it
    for (size_t k = 0; k < m_first; ++k) max = std::max(max, m_out.spectrumValues[k]);
    if (!m_inOrder) m_out.SortSpectrum();
    return Normalise(m_out, max);
  }

 private:
  [[gnu::always_inline]] void Add(double x, double y) { AddEncoded(x, y < 0 ? 0 : m_encode(y)); }
  [[gnu::always_inline]] void AddEncoded(double x, double encoded) {
    // Seen on the way, so a list in order, the rule, is not checked again, nor the values
    // for their largest.
    m_inOrder &= x >= m_lastNm;
    m_lastNm = x;
    m_max = std::max(m_max, encoded);
    Append(m_out, x, encoded);
  }

  SpectrumFileKind m_kind;
  ChannellArray& m_out;
  size_t m_first;  // the first value read here
  bool m_inOrder;  // all read here ascending (no NaN), and nothing before them
  double m_lastNm = -HUGE_VAL;
  GammaEncoder m_encode, m_encodeDigits;
  double m_max = 0;  // of the values read here
};

// The lines of a text spectrum file from the first that counts, as the file's kind says.
// True when a value is above 0.
bool ReadSpectrumText(TextLines& file, const wxString& name, ChannellArray& out) {
  std::string_view line;
  const bool any = file.Next(line);
  const SpectrumFileKind kind =
      SpectrumTextKind(name, any ? wxString::FromUTF8(line.data(), line.size()) : wxString());
  if (kind == SpectrumFileKind::Spectrometer) {
    DateSpectrum reader(out);
    while (file.Next(line)) reader.Line(wxString::FromUTF8(line.data(), line.size()));
    return reader.Finish();
  }
  // Room for a sample per line at once, so a long file is not copied as it grows.
  const size_t samples = file.LineCount() > 2 ? file.LineCount() - 2 : 0;
  out.spectrumWavelengths.reserve(out.spectrumWavelengths.size() + samples);
  out.spectrumValues.reserve(out.spectrumValues.size() + samples);
  TextSpectrum reader(kind, out);
  std::string_view rest;
  if (any && file.Next(line)) {  // the first two lines are no samples
    for (;;) {
      if (file.Rest(rest)) file.Skip(reader.PlainLines(rest));
      if (!file.Next(line)) break;
      reader.Line(line);
    }
  }
  return reader.Finish();
}

}  // namespace

void ReadSpectrumDateFile(const wxArrayString& lines, ChannellArray& out) {
  DateSpectrum reader(out);
  for (size_t i = 1; i < lines.size(); ++i) reader.Line(lines[i]);
  reader.Finish();
}

namespace {

// The band's columns from..to, all of one wavelength slot (-1: none).
struct Run {
  int from, to, slot;
};
// Pixels counted per slot.
using Counts = std::array<uint64_t, 400>;

// The band's edges and its samples, over a picture whose pixels give their HSV value and
// saturation as RgbToHsv gives them.
template <typename Picture>
void ReadSpectrumBand(const Picture& picture, ChannellArray& out) {
  const int w = picture.Width(), h = picture.Height();
  const int cx = w / 2, cy = h / 2;
  int bottom = h, top = 0, left = 0, right = w;  // no frame side: the image's edge
  for (int r = cy; r < h; ++r) {
    if (picture.IsBlack(cx, r)) {
      bottom = r - 1;
      break;
    }
  }
  for (int r = cy; r >= 1; --r) {
    if (picture.IsBlack(cx, r)) {
      top = r + 1;
      break;
    }
  }
  const int y0 = h - 1 - cy;
  for (int c = cx; c >= 0; --c) {
    if (picture.IsBlack(c, y0)) {
      left = c + 1;
      break;
    }
  }
  for (int c = cx; c < w; ++c) {
    if (picture.IsBlack(c, y0)) {
      right = c;
      break;
    }
  }
  if (top >= bottom || left >= right) return;

  // One slot per nanometre, 380..779, in order of wavelength. A column's slot only grows
  // with x, so the band's columns fall into runs of one slot (or none), worked out once.
  std::vector<Run> runs;
  const double W = right - left;
  for (int x = left; x < right; ++x) {
    const int nm = 380 - static_cast<int>(std::trunc((x - left) / W * -400.0));
    const int slot = nm - 380 >= 0 && nm - 380 < 400 ? nm - 380 : -1;
    if (!runs.empty() && runs.back().slot == slot) runs.back().to = x + 1;
    else runs.push_back({x, x + 1, slot});
  }
  // Pixels counted per slot; each counted pixel adds 0.01 to its slot, so a slot's value is
  // the sum of that many steps, taken in the same order of additions.
  Counts counts{};
  picture.CountRows(top, bottom, runs, counts);
  // One walk of the steps, in order of count, stops at each slot's count.
  std::array<int, 400> byCount;
  for (int slot = 0; slot < 400; ++slot) byCount[static_cast<size_t>(slot)] = slot;
  std::stable_sort(byCount.begin(), byCount.end(),
                   [&](int a, int b) { return counts[a] < counts[b]; });
  std::array<double, 400> values{};
  uint64_t taken = 0;
  double sum = 0;
  for (int slot : byCount) {
    for (; taken < counts[slot]; ++taken) sum += 0.01;
    values[slot] = sum;
  }
  for (int slot = 0; slot < 400; ++slot)
    if (counts[slot]) Append(out, 380 + slot, values[slot]);
}

// A pixel counts when its saturation is above 0.4 and its value above 0.1.
bool Counted(float s, float v) { return s > 0.4f && v > 0.1f; }

// A picture as 96-bit float RGB, for any kind FreeImage converts.
class FloatPicture {
 public:
  explicit FloatPicture(FIBITMAP* image)
      : m_bits(FreeImage_GetBits(image)), m_pitch(FreeImage_GetPitch(image)),
        m_w(static_cast<int>(FreeImage_GetWidth(image))),
        m_h(static_cast<int>(FreeImage_GetHeight(image))) {}
  int Width() const { return m_w; }
  int Height() const { return m_h; }
  bool IsBlack(int column, int row) const {
    float s, v;
    Hsv(Row(row)[column], s, v);
    return v == 0;
  }
  // Adds the pixels of rows from..to that count into their runs' slots.
  void CountRows(int from, int to, const std::vector<Run>& runs, Counts& into) const {
    for (int y = from; y < to; ++y) {
      const FIRGBF* line = Row(y);
      for (const Run& run : runs) {
        if (run.slot < 0) continue;
        uint64_t count = 0;
        for (int x = run.from; x < run.to; ++x) {
          float s, v;
          Hsv(line[x], s, v);
          count += Counted(s, v) ? 1 : 0;
        }
        into[static_cast<size_t>(run.slot)] += count;
      }
    }
  }

 private:
  // Rows count from the top; FreeImage keeps scan lines bottom-up.
  const FIRGBF* Row(int row) const {
    return reinterpret_cast<const FIRGBF*>(m_bits + static_cast<size_t>(m_h - 1 - row) * m_pitch);
  }
  static void Hsv(const FIRGBF& p, float& s, float& v) {
    float hue;
    RgbToHsv(p.red, p.green, p.blue, hue, s, v);
  }
  const BYTE* m_bits;
  size_t m_pitch;
  int m_w, m_h;
};

// Whether a pixel whose largest and smallest channel bytes are most and least counts: for
// every pair the same as Counted of RgbToHsv of the bytes / 255 (value above 0.1 is most 26
// and up, saturation (most - least) / most above 0.4 is 5 least < 3 most), in whole numbers.
bool CountedBytes(unsigned most, unsigned least) { return most >= 26 && 5 * least < 3 * most; }

// added[i] += 1 where the pixel whose bytes start at p[i] counts, for i < n; reads p[n + 1].
// Worked out at every byte, not only at each pixel's first: no bytes to pick out, and the
// sums at the others are never read.
void AddCountedFlags(const BYTE* p, size_t n, BYTE* added) {
  size_t i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128(), dark = _mm_set1_epi16(25), one = _mm_set1_epi8(1);
  for (; i + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 2));
    const __m128i most = _mm_max_epu8(_mm_max_epu8(a, b), c);
    const __m128i least = _mm_min_epu8(_mm_min_epu8(a, b), c);
    __m128i counted[2];
    for (int half = 0; half < 2; ++half) {
      const __m128i m = half ? _mm_unpackhi_epi8(most, zero) : _mm_unpacklo_epi8(most, zero);
      const __m128i l = half ? _mm_unpackhi_epi8(least, zero) : _mm_unpacklo_epi8(least, zero);
      const __m128i three = _mm_add_epi16(_mm_add_epi16(m, m), m);
      const __m128i five = _mm_add_epi16(_mm_slli_epi16(l, 2), l);
      counted[half] = _mm_and_si128(_mm_cmpgt_epi16(three, five), _mm_cmpgt_epi16(m, dark));
    }
    __m128i* sums = reinterpret_cast<__m128i*>(added + i);
    const __m128i flags = _mm_and_si128(_mm_packs_epi16(counted[0], counted[1]), one);
    _mm_storeu_si128(sums, _mm_add_epi8(_mm_loadu_si128(sums), flags));
  }
#endif
  for (; i < n; ++i)
    added[i] += CountedBytes(std::max({p[i], p[i + 1], p[i + 2]}), std::min({p[i], p[i + 1], p[i + 2]}));
}

// A picture of 8 bits a channel, read as its bytes. Converted to float each channel would
// be its byte / 255, and HSV value and saturation depend only on the largest and smallest
// channel: so whether a pixel counts follows from those two bytes (CountedBytes).
class BytePicture {
 public:
  BytePicture(FIBITMAP* image, unsigned bytesPerPixel)
      : m_bits(FreeImage_GetBits(image)), m_pitch(FreeImage_GetPitch(image)), m_step(bytesPerPixel),
        m_w(static_cast<int>(FreeImage_GetWidth(image))),
        m_h(static_cast<int>(FreeImage_GetHeight(image))) {}
  int Width() const { return m_w; }
  int Height() const { return m_h; }
  // Value 0: the largest channel 0.
  bool IsBlack(int column, int row) const {
    const BYTE* p = Row(row) + static_cast<size_t>(column) * m_step;
    return std::max({p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE]}) == 0;
  }
  // Adds the pixels of rows from..to that count into their runs' slots. A tile of columns
  // at a time, small enough to stay in the cache: each row's pixels are flagged together
  // into a byte a position, which are emptied into the runs every 255 rows, before a byte
  // could overflow.
  void CountRows(int from, int to, const std::vector<Run>& runs, Counts& into) const {
    constexpr int kTile = 4096, kRowsPerByte = 255;
    std::vector<BYTE> added(static_cast<size_t>(kTile) * m_step);
    const int left = runs.front().from, right = runs.back().to;
    size_t first = 0;  // the first run not wholly left of the tile
    for (int tile = left; tile < right; tile += kTile) {
      const int tileEnd = std::min(right, tile + kTile);
      const size_t bytes = static_cast<size_t>(tileEnd - tile - 1) * m_step + 1;
      for (int y = from; y < to; y += kRowsPerByte) {
        std::fill(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(bytes), BYTE{0});
        for (int row = y; row < std::min(to, y + kRowsPerByte); ++row)
          AddCountedFlags(Row(row) + static_cast<size_t>(tile) * m_step, bytes, added.data());
        for (size_t r = first; r < runs.size() && runs[r].from < tileEnd; ++r) {
          const Run& run = runs[r];
          if (run.slot < 0) continue;
          uint64_t count = 0;
          for (int x = std::max(run.from, tile); x < std::min(run.to, tileEnd); ++x)
            count += added[static_cast<size_t>(x - tile) * m_step];
          into[static_cast<size_t>(run.slot)] += count;
        }
      }
      while (first < runs.size() && runs[first].to <= tileEnd) ++first;
    }
  }

 private:
  // Rows count from the top; FreeImage keeps scan lines bottom-up.
  const BYTE* Row(int row) const { return m_bits + static_cast<size_t>(m_h - 1 - row) * m_pitch; }
  const BYTE* m_bits;
  size_t m_pitch;
  unsigned m_step;
  int m_w, m_h;
};

}  // namespace

void ReadSpectrumImage(const wxString& path, ChannellArray& out) {
  Bitmap loaded(LoadImageThroughIO(path, 0));
  if (!loaded) return;
  if (FreeImage_GetImageType(loaded.get()) == FIT_BITMAP) {
    // What the float conversion does first for 8-bit pictures: a picture of another colour
    // kind (palette, grey) becomes 24-bit RGB, and each channel's byte is then read as it is.
    const FREE_IMAGE_COLOR_TYPE colour = FreeImage_GetColorType(loaded.get());
    const unsigned bpp = FreeImage_GetBPP(loaded.get());
    const bool rgb = colour == FIC_RGB || colour == FIC_RGBALPHA;
    if (!rgb || bpp == 24 || bpp == 32) {
      Bitmap bytes(rgb ? nullptr : FreeImage_ConvertTo24Bits(loaded.get()));
      if (!rgb && !bytes) return;
      if (bytes) loaded = std::move(bytes);
      if (FreeImage_GetWidth(loaded.get()) < 1 || FreeImage_GetHeight(loaded.get()) < 1) return;
      ReadSpectrumBand(BytePicture(loaded.get(), FreeImage_GetBPP(loaded.get()) / 8), out);
      SortAndNormalise(out);
      return;
    }
  }
  Bitmap image(FreeImage_ConvertToRGBF(loaded.get()));
  loaded.reset();
  if (!image) return;
  if (FreeImage_GetWidth(image.get()) < 1 || FreeImage_GetHeight(image.get()) < 1) return;
  ReadSpectrumBand(FloatPicture(image.get()), out);
  SortAndNormalise(out);
}

bool ReadSpectrumFile(const wxString& path, ChannellArray& out, std::string* refusal) {
  const wxString name = wxFileName(path).GetFullName();
  if (IsSpectrumPictureName(name)) {
    ReadSpectrumImage(path, out);
    return out.GetSpectrumMax() > 0;
  }
  std::string why;
  if (AboveTextFileLimit(path, kSpectrumFileLimit, why)) {
    if (refusal) *refusal = why;
    return false;
  }
  TextLines file;
  file.LimitTo(kSpectrumFileLimit);
  if (!file.Open(path)) {
    if (refusal && file.TooLarge()) *refusal = file.Error();
    return false;
  }
  const size_t oldSize = out.spectrumWavelengths.size();
  try {
    return ReadSpectrumText(file, name, out);
  } catch (const std::bad_alloc&) {
    out.spectrumWavelengths.resize(std::min(oldSize, out.spectrumWavelengths.size()));
    out.spectrumValues.resize(std::min(oldSize, out.spectrumValues.size()));
    if (refusal) *refusal = "too large to be read";
    return false;
  }
}
