/*
 * Holds the launchers in a function-local static, replaced whole by SetMeasureLaunchers and read
 * by reference.
 */
#include "channels/MeasureLaunchers.h"

#include <utility>

namespace {

MeasureLaunchers& Launchers() {
  static MeasureLaunchers launchers;
  return launchers;
}

}  // namespace

void SetMeasureLaunchers(MeasureLaunchers launchers) { Launchers() = std::move(launchers); }

const MeasureLaunchers& GetMeasureLaunchers() { return Launchers(); }
