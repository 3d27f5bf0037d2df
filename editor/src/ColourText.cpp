/*
 * Reads and writes colours as text of three numbers separated by commas or spaces, and turns a
 * 0..1 component into a swatch byte. Reading sets only the components whose piece yields a number,
 * so the caller's stored values survive pieces that read nothing.
 */
#include "editor/ColourText.h"

#include "model/Number.h"

#include <algorithm>
#include <array>
#include <optional>
#include <cmath>

bool ReadFieldNumber(const wxString& text, double& value) {
  return ParseLeadingNumber(text, value);
}

namespace {

using ColourNumbers = std::array<std::optional<double>, 3>;

void ReadPiece(const wxString& piece, std::optional<double>& component) {
  double value = 0;
  double rounded = 0;
  if (ReadFieldNumber(piece, value) && RoundToSingle(value, rounded)) component = rounded;
}

// The number each component reads from text, when it reads one.
ColourNumbers ReadColourNumbers(const wxString& text) {
  ColourNumbers numbers;
  // Each separator yields the piece before its first occurrence, the text after that occurrence
  // and the text after its last one; a space's numbers overwrite a comma's. So "1,2" reads 1, 2,
  // 2.
  for (const wxUniChar separator : {wxUniChar(','), wxUniChar(' ')}) {
    const int first = text.Find(separator);
    if (first == wxNOT_FOUND) continue;
    const int last = text.Find(separator, true);
    ReadPiece(text.Left(first), numbers[0]);
    ReadPiece(text.Mid(first + 1), numbers[1]);
    ReadPiece(text.Mid(last + 1), numbers[2]);
  }
  return numbers;
}

}  // namespace

void ParseColourText(const wxString& text, double colour[3]) {
  const ColourNumbers numbers = ReadColourNumbers(text);
  for (int i = 0; i < 3; ++i)
    if (numbers[i]) colour[i] = *numbers[i];
}

void EditColourText(const wxString& before, const wxString& after, double colour[3]) {
  const ColourNumbers was = ReadColourNumbers(before);
  const ColourNumbers is = ReadColourNumbers(after);
  // Only components whose number differs between the two texts change. Editing "1,0.5,0.2" to
  // "1,0.7,0.2" writes green alone, so red and blue keep stored values that the text only rounds.
  for (int i = 0; i < 3; ++i)
    if (is[i] && is[i] != was[i]) colour[i] = *is[i];
}

wxString FormatColourText(const double colour[3], int decimals) {
  return FormatFixedWx(colour[0], decimals) + "," + FormatFixedWx(colour[1], decimals) + "," +
         FormatFixedWx(colour[2], decimals);
}

unsigned char SwatchStartByte(double component) {
  // Out-of-range components clamp: 1.2 gives 255 and a negative component gives 0.
  return static_cast<unsigned char>(std::clamp(SaturateToInt(component * 255.0), 0, 255));
}
