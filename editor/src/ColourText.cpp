#include "editor/ColourText.h"

#include "model/Number.h"

#include <algorithm>
#include <cmath>

bool ReadFieldNumber(const wxString& text, double& value) {
  return ParseLeadingNumber(text, value);
}

namespace {

void StorePiece(const wxString& piece, double& component) {
  double value = 0;
  double rounded = 0;
  if (ReadFieldNumber(piece, value) && RoundToSingle(value, rounded)) component = rounded;
}

}  // namespace

void ParseColourText(const wxString& text, double colour[3]) {
  for (const wxUniChar separator : {wxUniChar(','), wxUniChar(' ')}) {
    const int first = text.Find(separator);
    if (first == wxNOT_FOUND) continue;
    const int last = text.Find(separator, true);
    StorePiece(text.Left(first), colour[0]);
    StorePiece(text.Mid(first + 1), colour[1]);
    StorePiece(text.Mid(last + 1), colour[2]);
  }
}

wxString FormatColourText(const double colour[3], int decimals) {
  return FormatFixedWx(colour[0], decimals) + "," + FormatFixedWx(colour[1], decimals) + "," +
         FormatFixedWx(colour[2], decimals);
}

unsigned char SwatchStartByte(double component) {
  return static_cast<unsigned char>(std::clamp(SaturateToInt(component * 255.0), 0, 255));
}
