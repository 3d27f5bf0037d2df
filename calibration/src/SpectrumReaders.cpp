#include "calibration/SpectrumReaders.h"

#include <array>
#include <cmath>
#include <memory>

#include <wx/filename.h>
#include <wx/textfile.h>

#include "model/HsvConversion.h"
#include "widgets/FreeImageIO.h"
#include "widgets/FreeImagePtr.h"
#include "model/ChannellArray.h"
#include "model/Number.h"
#include "model/SetFileValues.h"

namespace {

constexpr double kEncodeExponent = 1 / 2.2;

void DivideByMax(ChannellArray& out) {
  const double m = out.GetSpectrumMax();
  if (m > 0)
    for (double& v : out.spectrumValues) v /= m;
}

void SortAndNormalise(ChannellArray& out) {
  out.SortSpectrum();
  DivideByMax(out);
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

bool ParseCsvPair(const wxString& line, double& x, double& y) {
  const size_t semicolon = line.find(';');
  if (semicolon == wxString::npos) return false;
  double first = 0, second = 0;
  if (!ParseLeadingNumber(line.substr(0, semicolon), first)) return false;
  if (!ParseLeadingNumber(line.substr(semicolon + 1), second)) return false;
  x = first;
  y = second;
  return true;
}

void ReadSpectrumDateFile(const wxArrayString& lines, ChannellArray& out) {
  for (size_t i = 1; i < lines.size(); ++i) {
    const wxString& line = lines[i];
    const size_t marker = line.find("[nm]");
    if (marker == wxString::npos || marker < 3 || line.find(" [nm]") != wxString::npos) continue;
    double nm = 0, value = 0;
    if (!ParseLeadingNumber(line.substr(marker - 3, 3), nm)) continue;
    const size_t comma = line.find(',');
    // Without a comma the whole line is the value text.
    const wxString valueText = comma == wxString::npos ? line : line.substr(comma + 1);
    if (valueText.empty() || !ParseLeadingNumber(valueText, value)) continue;
    bool replaced = false;
    for (size_t k = 0; k < out.spectrumWavelengths.size(); ++k) {
      if (out.spectrumWavelengths[k] == nm) {
        out.spectrumValues[k] = value;
        replaced = true;
      }
    }
    if (!replaced) Append(out, nm, value);
  }
  if (!out.spectrumValues.empty()) SortAndNormalise(out);
}

void ReadSpectrumTextLines(const wxArrayString& lines, SpectrumFileKind kind, ChannellArray& out) {
  for (size_t i = 2; i < lines.size(); ++i) {
    double x = 0, y = 0;
    if (kind == SpectrumFileKind::SemicolonList) {
      if (!ParseCsvPair(lines[i], x, y)) continue;
    } else {
      const size_t eq = lines[i].find('=');
      const size_t comma = lines[i].find(',', eq == wxString::npos ? 0 : eq + 1);
      if (comma == wxString::npos) continue;  // a lone number is no pair
      if (ParsePairValue(lines[i], x, y) != (kFirstPart | kSecondPart)) continue;
    }
    Append(out, x, y < 0 ? 0 : std::pow(y, kEncodeExponent));
  }
  SortAndNormalise(out);
}

void ReadSpectrumImage(const wxString& path, ChannellArray& out) {
  Bitmap loaded(LoadImageThroughIO(path, 0));
  if (!loaded) return;
  Bitmap image(FreeImage_ConvertToRGBF(loaded.get()));
  loaded.reset();
  if (!image) return;
  const int w = static_cast<int>(FreeImage_GetWidth(image.get()));
  const int h = static_cast<int>(FreeImage_GetHeight(image.get()));
  if (w < 1 || h < 1) return;

  // Rows count from the top; FreeImage keeps scan lines bottom-up.
  auto pixel = [&](int column, int row) -> const FIRGBF& {
    const FIRGBF* line = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(image.get(), h - 1 - row));
    return line[column];
  };
  auto hsv = [&](int column, int row, float& s, float& v) {
    const FIRGBF& p = pixel(column, row);
    float hue;
    RgbToHsv(p.red, p.green, p.blue, hue, s, v);
  };
  auto isBlack = [&](int column, int row) {
    float s, v;
    hsv(column, row, s, v);
    return v == 0;
  };

  const int cx = w / 2, cy = h / 2;
  int bottom = h, top = 0, left = 0, right = w;  // no frame side: the image's edge
  for (int r = cy; r < h; ++r) {
    if (isBlack(cx, r)) {
      bottom = r - 1;
      break;
    }
  }
  for (int r = cy; r >= 1; --r) {
    if (isBlack(cx, r)) {
      top = r + 1;
      break;
    }
  }
  const int y0 = h - 1 - cy;
  for (int c = cx; c >= 0; --c) {
    if (isBlack(c, y0)) {
      left = c + 1;
      break;
    }
  }
  for (int c = cx; c < w; ++c) {
    if (isBlack(c, y0)) {
      right = c;
      break;
    }
  }
  if (top >= bottom || left >= right) return;

  // One slot per nanometre, 380..779, in order of wavelength.
  std::array<double, 400> slots{};
  std::array<bool, 400> used{};
  const double W = right - left;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      float s, v;
      hsv(x, y, s, v);
      if (!(s > 0.4f && v > 0.1f)) continue;
      const int nm = 380 - static_cast<int>(std::trunc((x - left) / W * -400.0));
      const int slot = nm - 380;
      if (slot < 0 || slot >= 400) continue;
      slots[slot] += 0.01;
      used[slot] = true;
    }
  }
  for (int slot = 0; slot < 400; ++slot)
    if (used[slot]) Append(out, 380 + slot, slots[slot]);
  SortAndNormalise(out);
}

bool ReadSpectrumFile(const wxString& path, ChannellArray& out) {
  const wxString name = wxFileName(path).GetFullName();
  if (IsSpectrumPictureName(name)) {
    ReadSpectrumImage(path, out);
  } else {
    wxTextFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path)) return false;
    wxArrayString lines;
    for (size_t i = 0; i < file.GetLineCount(); ++i) lines.Add(file.GetLine(i));
    file.Close();
    const SpectrumFileKind kind = SpectrumTextKind(name, lines.empty() ? wxString() : lines[0]);
    if (kind == SpectrumFileKind::Spectrometer)
      ReadSpectrumDateFile(lines, out);
    else
      ReadSpectrumTextLines(lines, kind, out);
  }
  return out.GetSpectrumMax() > 0;
}
