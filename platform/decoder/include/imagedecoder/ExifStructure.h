#pragma once
#include <string>

/// Whether an EXIF block's TIFF structure (after "Exif\0\0") is sound as far as its
/// directories point: a TIFF header of either byte order, the first directory and the
/// thumbnail's, the EXIF, GPS and interoperability directories within four levels, each
/// directory and every value longer than four bytes within the block, and no directory
/// met twice. Readers that follow a block's offsets unchecked are given only such a block.
bool ExifStructureIsSound(const std::string& tiff);
