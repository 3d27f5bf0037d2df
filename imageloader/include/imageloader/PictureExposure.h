#pragma once
#include "imagedecoder/DecoderExchange.h"

/// A photo's exposure as the decoder read it from the photo's tags.
struct PictureExposure {
  double exposureTime = 0;  ///< seconds, when exposureTimeFound
  double fNumber = 0;
  double iso = 0;
  bool exposureTimeFound = false;
  bool fNumberFound = false;
  bool isoFound = false;
  /// The tags could not be read (a damaged block, or a value no camera writes): none
  /// is given.
  bool unread = false;
};

/// The exposure an answer carries. The decoder is not trusted: a value that is not a
/// positive finite number counts as not found.
PictureExposure ExposureFromAnswer(const decoder_exchange::Answer& answer);
