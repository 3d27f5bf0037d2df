#pragma once
#include <cstdio>

/// What the bytes of a JPEG stream from its first scan on show of its end.
enum class JpegScanEnd {
  kReached,  ///< an end-of-image marker closes the scans
  kCut,      ///< the file ends inside a scan or a segment after it, with no end marker
  kUnsure,   ///< something the walk does not follow (an unknown or misplaced marker,
             ///< bytes between segments): the decoder is left to judge
};

/// Follows the scans of the JPEG stream in file from scanAt, where its first
/// start-of-scan marker lies: the entropy-coded data of each (in which 0xFF is followed
/// by a stuffed 0x00, a restart marker or fill bytes) and the table and comment segments
/// between them, by their lengths, up to the end marker. A stream without one makes the
/// decoder meet the end of the file, whatever it holds before.
JpegScanEnd FollowJpegScans(FILE* file, long scanAt);
