// Feeds arbitrary bytes to the set file reader through a real file, as Open does.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "model/sIBLClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/lumavar-readfile-fuzz-" + std::to_string(getpid()) + ".ibl";
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  if (size) std::fwrite(data, 1, size, out);
  std::fclose(out);

  sIBLClass set;
  set.ReadFile(wxString::FromUTF8(path));
  std::remove(path.c_str());  // nothing stays in the temporary folder
  // Walk what was read so that bad lists or indices show up here.
  size_t samples = 0;
  for (const auto& light : set.lights)
    for (const auto& channel : light->channels)
      samples += channel->spectrumWavelengths.size() + channel->spectrumValues.size();
  (void)samples;
  return 0;
}
