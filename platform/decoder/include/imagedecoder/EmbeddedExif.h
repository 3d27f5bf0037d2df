#pragma once
#include <cstdio>

#include <FreeImage.h>

/// Whether the EXIF blocks a file carries inside its container are ones the library's
/// own EXIF reader may be given: every EXIF segment of a JNG's JPEG and a WebP's EXIF
/// chunk (the TIFF structure alone) sound as far as its directories point (see
/// ExifStructure.h), and no Photoshop
/// EXIF resource (0x0422, 0x0423), which the reader reads past whatever it holds. Other
/// formats, and files without such blocks, pass. Reads from the stream's start and puts
/// it back where it found it.
bool EmbeddedExifIsSound(FREE_IMAGE_FORMAT format, FILE* file);
