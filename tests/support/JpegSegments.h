#pragma once
// JPEG marker segments built by hand, for the tests of the walks over a JPEG's structure.
#include <string>

namespace jpegsegments {

/// A marker segment: FF, code, its two-byte length (which counts itself), payload.
inline std::string Segment(int code, const std::string& payload) {
  std::string s("\xff", 1);
  s.push_back(char(code));
  s.push_back(char((payload.size() + 2) >> 8));
  s.push_back(char((payload.size() + 2) & 0xff));
  return s + payload;
}

}  // namespace jpegsegments
