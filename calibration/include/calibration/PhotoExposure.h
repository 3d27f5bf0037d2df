#pragma once

/// Exposure data of a calibration photograph, as the picture decoder read its tags.
struct PhotoExposure {
  double exposureTime = 0;  ///< seconds
  double fNumber = 0;
  double iso = 0;
};

/// An exposure time or f-number at or below 0 becomes 1, an ISO at or below 0 becomes 100.
void ApplyExposureDefaults(PhotoExposure& exposure);
