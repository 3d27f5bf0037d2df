#pragma once
#include <cstdio>

#include <FreeImage.h>

// Checks of headers that FreeImage's decoders mishandle: each reads from the stream's
// current position and puts it back. False means the file must not reach the decoder.

/// A Radiance picture's header ends in a blank line followed by "-Y <rows> +X <columns>"
/// with both sizes from 1 to INT_MAX (the decoder reads them into ints unchecked).
bool RadianceHeaderIsSound(FILE* file);

/// An OpenEXR file holds its whole header (every attribute, up to the closing null byte;
/// the decoder spins at the end of a file cut inside it), each attribute of a type the
/// decoder reads by its content (channel lists, previews, fixed-size values) exactly as
/// long as its size says (else the decoder reads on out of step), with a data window of positive
/// size, given in width and height (of the first part), and, for a single-part scan-line
/// file, room after it for the offset table of that many lines. The decoder itself cannot be
/// asked for the size alone: it reads a table with a row for every claimed line first.
bool ReadExrHeader(FILE* file, unsigned& width, unsigned& height);

/// What a single-part scan-line OpenEXR file's header says of where its pixels lie.
struct ExrLayout {
  bool scanLines = false;   ///< single-part, of scan lines, not deep
  int compression = 3;      ///< its code; zip when the header gives none, as the decoder
                            ///< takes it then
  int lineOrder = 0;        ///< 0 increasing, 1 decreasing, 2 random
  long long minX = 0, minY = 0, maxX = -1, maxY = -1;  ///< the data window
  long long pixelBytes = 0;   ///< the bytes of a pixel over all its channels
  bool plainChannels = true;  ///< every channel sampled at every pixel, of one type that
                              ///< is half or float, named so the decoder takes the list
  long tableAt = -1;        ///< where the offset table starts, after the header
};

/// ReadExrHeader, also filling layout.
bool ReadExrHeader(FILE* file, unsigned& width, unsigned& height, ExrLayout& layout);

/// Whether the file is long enough for the pixels its header claims, for the formats whose
/// decoders read pixels stored as they are and fill what the file lacks: PBM, PGM and PPM
/// (in text at least a digit and a blank a sample), PFM, and Windows bitmaps, Targa and Sun
/// raster pictures without compression; run-length Targa at its best coding (a packet of
/// 128 pixels in a count byte and one pixel); Photoshop files (every section, stored
/// thumbnails, stored pixels, run-length rows as their table gives them); Windows icons
/// (every entry within the file, the first one's bitmap whole). Other formats and
/// compressed kinds pass.
bool RawPixelsFit(FREE_IMAGE_FORMAT format, FILE* file);
