/*
 * Builds a PictureExposure from the decoder's answer: an unread flag alone is kept, and otherwise
 * exposure time, f-number and ISO each count only when their bit is set.
 */
#include "imageloader/PictureExposure.h"

#include <cmath>

namespace {
// A NaN fails the last test too; on false, out is left as it was.
bool Take(uint32_t found, uint32_t bit, double value, double& out) {
  if (!(found & bit) || !std::isfinite(value) || !(value > 0)) return false;
  out = value;
  return true;
}
}  // namespace

PictureExposure ExposureFromAnswer(const decoder_exchange::Answer& answer) {
  PictureExposure exposure;
  const uint32_t found = answer.exposureFound;
  exposure.unread = (found & decoder_exchange::kExposureUnread) != 0;
  if (exposure.unread) return exposure;
  exposure.exposureTimeFound =
      Take(found, decoder_exchange::kExposureTime, answer.exposureTime, exposure.exposureTime);
  exposure.fNumberFound = Take(found, decoder_exchange::kFNumber, answer.fNumber, exposure.fNumber);
  exposure.isoFound = Take(found, decoder_exchange::kIso, answer.iso, exposure.iso);
  return exposure;
}
