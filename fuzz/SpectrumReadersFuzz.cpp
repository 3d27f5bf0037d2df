// Feeds arbitrary bytes to the spectrum text readers through a real file, as Load
// Spectrum does. The first byte picks the file name's ending, so the semicolon
// list, key lines and (by a "Date" first line) the spectrometer export all run.
// Every spectrum read must be whole pairs, sorted, free of NaN and, when it has a
// value above 0, normalised to exactly 1.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "calibration/SpectrumReaders.h"
#include "model/ChannellArray.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "spectrum invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const endings[] = {".csv", ".txt", ".CSV", ".BMP"};
  const std::string path = "/tmp/lumavar-spectrumfuzz-" + std::to_string(getpid()) +
                           endings[data[0] % 4];
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  if (size > 1) std::fwrite(data + 1, 1, size - 1, out);
  std::fclose(out);

  ChannellArray spectrum;
  const bool read = ReadSpectrumFile(wxString::FromUTF8(path), spectrum);
  std::remove(path.c_str());  // libFuzzer leaves through _Exit, so no clean-up at exit

  const auto& nm = spectrum.spectrumWavelengths;
  const auto& values = spectrum.spectrumValues;
  Check(nm.size() == values.size(), "lists differ in length");
  for (size_t i = 0; i < nm.size(); ++i) {
    Check(!std::isnan(nm[i]) && !std::isnan(values[i]), "NaN in the spectrum");
    if (i > 0) Check(nm[i - 1] <= nm[i], "not sorted by wavelength");
  }
  const double max = spectrum.GetSpectrumMax();
  Check(read == (max > 0), "success reported without a value above 0");
  if (max > 0) Check(max == 1.0, "largest value is not 1");
  return 0;
}
