#pragma once
#include <functional>
#include <vector>

struct DmxDevice;

enum class WhitepointSearchOutcome {
  kDone,       ///< levels holds one found level per channel
  kDmxError,   ///< the device could not be set up; nothing was sent
  kNoCapture,  ///< the camera gave no measurement; the search stopped there
};

/// Mean red, green and blue (0..255) of the pick square in a fresh camera frame; false
/// when the camera gave none.
using PickMeasurer = std::function<bool(double& red, double& green, double& blue)>;

/// Looks for the levels at which the light looks least coloured: channel by channel, the
/// level drops in steps of 0.04 while the mean saturation of 20 measurements keeps
/// falling. Every frame carries all addressed channels (dmxBase + dmxChannel above 0) at
/// their current levels and is followed by a settling pause before the measurement.
/// levels is written only when the search ends with kDone.
WhitepointSearchOutcome SearchWhitepointLevels(DmxDevice& device, int dmxBase,
                                               const std::vector<int>& dmxChannels,
                                               const PickMeasurer& measure,
                                               std::vector<double>& levels);
