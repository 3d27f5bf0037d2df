#pragma once
#include <cstdio>

#include <FreeImage.h>

/// Whether the EXIF blocks a file carries inside its container are ones the library's
/// own EXIF reader may be given: Photoshop's EXIF resources (0x0422 sound as far as its
/// directories point, see ExifStructure.h; 0x0423, which the reader misreads whatever it
/// holds, not at all), every EXIF segment of a JNG's JPEG and a WebP's EXIF chunk. Other
/// formats, and files without such blocks, pass. Reads from the stream's start and puts
/// it back where it found it.
bool EmbeddedExifIsSound(FREE_IMAGE_FORMAT format, FILE* file);
