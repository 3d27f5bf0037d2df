#pragma once
#include <functional>

class MyMeasureCanvas;

/// The two dialogs the Measurement page opens live in libraries above it, so the program
/// hands the page their launchers at start-up. An unset launcher does nothing.
struct MeasureLaunchers {
  /// Opens "Calibrate Channel" for channel index of the page's fixture and writes its
  /// results back on OK.
  std::function<void(MyMeasureCanvas& page, int index)> calibrateChannel;
  /// Opens the whitepoint dialog on the working copy of the page's fixture.
  std::function<void(MyMeasureCanvas& page)> editWhitepoints;
};

void SetMeasureLaunchers(MeasureLaunchers launchers);
const MeasureLaunchers& GetMeasureLaunchers();
