#include "whitepoint/WhitepointSearch.h"

#include <algorithm>

#include "model/HsvConversion.h"
#include "whitepoint/DmxDevice.h"
#include "whitepoint/SettleSleep.h"

namespace {

constexpr double kInitialThreshold = 0.9999;
constexpr double kMargin = 0.1;
constexpr double kLevelStep = 0.04;
constexpr int kMeasurementsPerStep = 20;
constexpr int kSettleMs = 70;
constexpr int kStepLimit = 255;

}  // namespace

WhitepointSearchOutcome SearchWhitepointLevels(DmxDevice& device, int dmxBase,
                                               const std::vector<int>& dmxChannels,
                                               const PickMeasurer& measure,
                                               std::vector<double>& levels) {
  if (device.Setup()) return WhitepointSearchOutcome::kDmxError;
  device.Clear();

  const size_t count = dmxChannels.size();
  // In 64 bits: numbers read from a file may add up past the int range.
  std::vector<long long> address(count);
  std::vector<double> level(count);
  for (size_t i = 0; i < count; ++i) {
    address[i] = static_cast<long long>(dmxBase) + dmxChannels[i];
    level[i] = dmxChannels[i] >= 0 ? 1.0 : 0.0;
  }

  double threshold = kInitialThreshold;
  for (size_t j = 0; j < count; ++j) {
    double best = level[j];
    double lowest = threshold + kMargin;
    for (int step = 0; lowest > threshold && step < kStepLimit; ++step) {
      if (address[j] > 0) level[j] -= kLevelStep;

      double sum = 0;
      int measured = 0;
      for (int n = 0; n < kMeasurementsPerStep; ++n) {
        if (device.Setup()) continue;
        device.Clear();
        for (size_t m = 0; m < count; ++m) {
          if (address[m] <= 0) continue;
          level[m] = std::clamp(level[m], 0.0, 1.0);
          if (address[m] <= DmxDevice::kFrameSize - 1)
            device.SetChannel(static_cast<int>(address[m]), static_cast<uint8_t>(level[m] * 255));
        }
        device.Write();
        SettleSleep(kSettleMs);

        double red = 0, green = 0, blue = 0;
        if (!measure(red, green, blue)) return WhitepointSearchOutcome::kNoCapture;
        float hue, saturation, value;
        RgbToHsv(static_cast<float>(red / 255), static_cast<float>(green / 255),
                 static_cast<float>(blue / 255), hue, saturation, value);
        sum += saturation;
        ++measured;
      }

      if (measured > 0) {
        const double mean = sum / measured;
        threshold = lowest;
        if (mean < lowest) {
          best = level[j];
          lowest = mean;
          threshold = mean - kMargin;
        } else {
          level[j] = best;  // no better: back to the best level, and the loop ends
        }
      } else {
        level[j] = best;  // nothing measured: try the same step again
      }
    }
    // threshold carries over: after a loop that ended without improvement it is this
    // channel's lowest mean, so the next channel must come within kMargin of it.
  }
  levels = level;
  return WhitepointSearchOutcome::kDone;
}
