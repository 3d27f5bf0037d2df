#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "imagedecoder/SplicedStream.h"

/// A JPEG stream without the segments whose contents the decoder's host parses by hand
/// (APP1: EXIF and XMP, APP2: ICC profiles, APP13: IPTC), none of which a picture needs.
struct JpegWithoutMetadata {
  std::vector<ByteRange> runs;  ///< the bytes the decoder is given, in order
  std::string exif;             ///< the first EXIF block, from "Exif\0\0" on; empty if none
  /// The size the first start-of-frame segment gives, as the decoder reads it; 0 x 0 when
  /// the walk met none whole before the scan.
  unsigned width = 0;
  unsigned height = 0;
  /// Where the first start-of-scan marker lies in the file; -1 when the walk met none.
  long scanAt = -1;
};

/// Walks the segments of the JPEG stream in file (from its first byte) up to the start of
/// the scan, which is kept with all that follows. A segment cut by the end of the file
/// ends the walk: what is left out stays out, and the decoder meets the early end.
/// False when the stream does not begin as a JPEG.
bool LeaveOutJpegMetadata(FILE* file, JpegWithoutMetadata& result);
