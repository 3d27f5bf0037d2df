#pragma once
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

#include "imageloader/FreeImageHeader.h"
#include "imageloader/FreeImagePtr.h"

// The pictures the set browser reads straight from the set folders. Each routine
// reads its file through the FreeImage loader; a file that does not open or load
// gives an empty (invalid) image or bitmap. The *Image forms need no display.

/// The image file rescaled to a width x height box (with keepAspect, shrunk to the
/// image's shape so it touches the box on two sides), each channel
/// pow(v, 1 / gamma) x 255 x multiply, truncated and clamped to 0..255. A gamma of 0
/// means 2.2 for float images (96 bits and more) and 1 for the others; a multiply of
/// 0 or below means 1. imageWidth and imageHeight get the file's image size, bits the
/// rescaled image's bits per pixel; all three are 0 when nothing loads.
wxImage MakePreviewImage(const wxString& path, int width, int height, float multiply,
                         float gamma, int& imageWidth, int& imageHeight, int& bits,
                         int keepAspect);
wxBitmap MakePreviewBitmap(const wxString& path, int width, int height, float multiply,
                           float gamma, int& imageWidth, int& imageHeight, int& bits,
                           int keepAspect);

/// A size x size black square with the file's thumbnail (longer side at most size,
/// aspect kept) in its top-left corner.
wxImage MakeThumbnailImage(const wxString& path, int size);
wxBitmap MakeThumbnailBitmap(const wxString& path, int size);
/// The same, but an empty bitmap at once when path is no existing file.
wxBitmap MakeThumbnailBitmapIfExists(const wxString& path, int size);
/// The flags the thumbnail's file is loaded with, and the thumbnail of what that load
/// gave (null gives an empty one): for a caller that asks for the load itself.
int ThumbnailLoadFlags(int size);
wxImage ThumbnailImageOf(FreeImagePtr loaded, int size);
wxBitmap ThumbnailBitmapOf(FreeImagePtr loaded, int size);

/// The 256 x 128 window of an equirectangular world map (longitude -180..180 left to
/// right, latitude 90..-90 top to bottom) centred on a location, with a 3 x 3 red
/// marker whose bottom-right pixel is the location. Parts of the window outside the
/// map are black; no map (null or a side of 0) gives an empty image.
wxImage MakeLocationImage(FIBITMAP* map, float latitude, float longitude);
