#pragma once
#include <vector>
#include <wx/string.h>

/// The colour temperature a new whitepoint starts at, whether added by the user or read
/// from a "[WP]" section that names none.
constexpr double kDefaultWhitepointKelvin = 5400;

/// One whitepoint of a fixture: per-channel DMX levels, one (index, level) pair per channel.
class WPArray {
 public:
  WPArray() = default;
  // Copied field by field by the compiler, so a new field is copied too.
  WPArray(const WPArray&) = default;
  WPArray& operator=(const WPArray&) = default;
  WPArray(WPArray&&) = default;
  WPArray& operator=(WPArray&&) = default;

  wxString name;
  double kelvin = 0;
  wxString camera;
  wxString lut;
  std::vector<int> channelIndices;
  std::vector<double> levels;  // 0..1, position k belongs to channel k
};
