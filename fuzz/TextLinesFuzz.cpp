// Arbitrary bytes through our line reader and through the framework's text file: both must
// give the same lines, except where the framework decodes sequences that are not UTF-8
// (overlong forms, surrogates, beyond U+10FFFF, some unpaired UTF-16 surrogates), which
// we read as Latin-1 instead.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "model/TextLines.h"
#include "support/FrameworkTextLines.h"

namespace {

bool HasLenientSequence(const uint8_t* data, size_t size) {
  if (size >= 4 && ((data[0] == 0 && data[1] == 0 && data[2] == 0xFE && data[3] == 0xFF) ||
                    (data[0] == 0xFF && data[1] == 0xFE && data[2] == 0 && data[3] == 0)))
    return true;  // UTF-32: the framework takes any 32-bit number as a character
  if (size >= 2 && ((data[0] == 0xFE && data[1] == 0xFF) || (data[0] == 0xFF && data[1] == 0xFE))) {
    // UTF-16: the framework lets some unpaired surrogates through.
    const bool big = data[0] == 0xFE;
    for (size_t i = 2; i + 1 < size; i += 2)
      if (((big ? data[i] : data[i + 1]) & 0xF8) == 0xD8) return true;
  }
  for (size_t i = 0; i + 1 < size; ++i) {
    const uint8_t a = data[i], b = data[i + 1];
    if ((a == 0xE0 && b < 0xA0) || (a == 0xED && b >= 0xA0) || (a == 0xF0 && b < 0x90) ||
        (a == 0xF4 && b >= 0x90))
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/lumavar-textlines-fuzz-" + std::to_string(getpid()) + ".txt";
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  if (size) std::fwrite(data, 1, size, out);
  std::fclose(out);

  TextLines file;
  std::vector<std::string> ours;
  if (file.Open(wxString::FromUTF8(path))) {
    std::string_view line;
    while (file.Next(line)) ours.emplace_back(line);
  }
  const std::vector<std::string> theirs = FrameworkTextLines(path);
  std::remove(path.c_str());  // nothing stays in the temporary folder
  if (HasLenientSequence(data, size)) return 0;
  if (ours != theirs) std::abort();
  return 0;
}
