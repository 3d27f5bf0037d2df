/*
 * Fills a set in place for the benchmarks that read and write set files: each fixture is one added
 * light with one whitepoint and the given number of spectrum channels, and that whitepoint lists
 * every channel's index at level 0.5.
 */
#pragma once
// The large set the set file benchmarks read and write: fixtures with channels of
// 81-sample spectra and one whitepoint each.
#include <memory>

#include "model/sIBLClass.h"

inline void FillLargeSet(sIBLClass& set, int fixtures, int channels, int samples) {
  set.name = "Large";
  set.author = "Bench";
  set.images.push_back(std::make_unique<sIBLImage>());
  set.images[0]->file = "a.exr";
  for (int f = 0; f < fixtures; ++f) {
    set.AddLight();
    sIBLLamp& light = *set.lights.back();
    light.name = wxString::Format("Fixture %d", f);
    light.comment = "fixture";
    light.width = 0.3;
    light.height = 0.2;
    light.dmxBase = f;
    light.whitepoints.push_back(std::make_unique<WPArray>());
    WPArray& wp = *light.whitepoints.back();
    wp.name = "D56";
    wp.kelvin = 5600;
    for (int c = 0; c < channels; ++c) {
      light.channels.push_back(std::make_unique<ChannellArray>());
      ChannellArray& ch = *light.channels.back();
      ch.name = wxString::Format("Ch %d", c);
      ch.type = 1;
      ch.dmxChannel = c;
      for (int k = 0; k < samples; ++k) {
        // Wavelengths step 5 nm from 380, so 81 samples span 380 to 780; values are k/81, running
        // 0 to 80/81.
        ch.spectrumWavelengths.push_back(380 + k * 5);
        ch.spectrumValues.push_back(k / 81.0);
      }
      wp.channelIndices.push_back(c);
      wp.levels.push_back(0.5);
    }
  }
}
