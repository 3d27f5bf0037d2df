/*
 * Sets each exposure value that is not positive, NaN included, to its default.
 */
#include "calibration/PhotoExposure.h"

void ApplyExposureDefaults(PhotoExposure& exposure) {
  if (!(exposure.fNumber > 0)) exposure.fNumber = 1.0;
  if (!(exposure.exposureTime > 0)) exposure.exposureTime = 1.0;
  if (!(exposure.iso > 0)) exposure.iso = 100.0;
}
