#pragma once
#include <vector>

#include <wx/string.h>

#include "imageloader/FreeImagePtr.h"

/// The picture the image viewer shows, 96-bit float RGB: the whole image for the flat
/// view, a power-of-two square for the sphere. It holds a picture only while the viewer
/// is open.
extern FreeImagePtr g_viewImage;

/// The sphere texture's side for an image whose larger side is the larger of width and
/// height: 1024 above 1024, 512 above 512, 256 above 256, 128 otherwise.
int ViewTextureSide(int width, int height);

/// Loads path into g_viewImage, whole (flat) or box-filtered to its texture square
/// (spherical). False when the file is no regular file, does not open or its type is unknown,
/// and after a message when the loader refused it (too large, damaged); a known type that
/// fails to load gives true with g_viewImage empty (the viewer opens blank).
bool LoadViewImage(const wxString& path, bool spherical);

/// One float channel as a display byte: c^(1/gamma) x 255 x multiply, truncated and
/// limited to 0..255; NaN and other results that are no number give 0.
unsigned char ViewPixelByte(float c, float gamma, float multiply);

/// The sphere texture's bytes, tightly packed RGB, w x h: FreeImage's row order with
/// every row mirrored left to right. Empty for an image that is not 96-bit float RGB.
std::vector<unsigned char> SphereTexturePixels(FIBITMAP* image, float gamma, float multiply);

/// The flat picture's size for an image of width x height in a target of the given size,
/// keeping the aspect: images at least twice as wide as high fit the width, others the
/// height.
void FlatPictureSize(int imageWidth, int imageHeight, int& targetWidth, int& targetHeight);
