#pragma once
// Window-free image maths of the fixture's image, mask and icon. The 3D view owns
// the bitmaps; its members and the main window's image commands call these. Bitmaps
// handed in are only read; bitmaps handed out belong to the caller.
#include <wx/wx.h>
#include <wx/image.h>

#include "imageloader/FreeImagePtr.h"

#include <vector>

constexpr int kTextureSize = 1024;  // side of every fixture texture
constexpr int kIconSize = 128;      // side of the set's icon

/// LoadFixtureImage kinds (2 is not assigned).
enum FixtureImageKind { kKindImage = 0, kKindMask = 1, kKindIcon = 3 };

/// True when FreeImage can turn the bitmap into 96-bit float RGB (every type except
/// the signed and 32-bit integer, double and complex ones).
bool CanConvertToRGBF(FIBITMAP* bitmap);

/// Loads path through the loader idiom for a kind: the bitmap itself for image and
/// mask (null when it cannot become float RGB), a standard-type thumbnail of at most
/// 128 pixels for the icon (a JPEG decoded at the smallest reduction that covers it).
/// Null for a file that does not load and for other kinds.
/// Without reason, a file the loader refuses (too large, damaged) is named in a message;
/// with it, nothing is shown and a file that loads nothing gets there the one message
/// for the user, naming the file and why (refused, not opened, no image, no pixels the
/// program shows).
FreeImagePtr LoadFixtureBitmap(const wxString& path, int kind, wxString* reason = nullptr);

/// FreeImage's 128-pixel thumbnail, always 8 bits per channel (HDR tone-mapped, like
/// FreeImage does for large images). Null when the type has none.
FreeImagePtr MakeIconThumbnail(FIBITMAP* bitmap);

/// The texture upload buffer: the bitmap as float RGB box-filtered to 1024 x 1024,
/// tightly packed 8-bit RGB, rows in FreeImage order, each row mirrored left to right,
/// each channel min(255, c x 255 x gain) or, inverted, 255 - c x 255 x gain, at least 0.
/// NaN and infinite values count as 0. Empty when there is nothing to upload.
std::vector<unsigned char> MakeTextureBytes(FIBITMAP* bitmap, bool invert, float gain = 1.0f);

/// Size of the icon picture for a width x height image: the longer side 128, the
/// other scaled alike and truncated (0 for a very thin image).
void IconPictureSize(int width, int height, int& pictureWidth, int& pictureHeight);

/// Renders the 128 x 128 24-bit icon of image: cleaned float RGB (NaN, <= 0 and
/// > 1000000 become 0), B-spline scaled to IconPictureSize, Reinhard tone-mapped,
/// centred on black, with the overlay's pixels brighter than a sum of 20 laid over it
/// upright. overlay may be null or smaller than the icon. Null when image is null or
/// cannot become float RGB.
FreeImagePtr RenderIconBitmap(FIBITMAP* image, const wxImage* overlay);

/// The generated mask: 24-bit, image's size, white where R + G + B of the float
/// image exceeds 20/255, black elsewhere. Null when there is no convertible image.
FreeImagePtr MakeMaskBitmap(FIBITMAP* image);

/// The icon button's picture: 128 x 128 RGB black, the icon (at most 128 x 128 of
/// it) upright in the top-left corner. A null icon gives all black.
wxImage IconToImage(FIBITMAP* icon);

/// A new black 128 x 128 24-bit icon.
FreeImagePtr NewBlackIcon();
