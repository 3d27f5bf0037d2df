#pragma once
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "imageloader/FreeImageHeader.h"

// Window-free geometry and sampling of the checker outline on a photo: 96-bit float RGB,
// or 24/32-bit read through ByteUnits as its float copy would hold it.

/// Rows and columns of the 24-patch chart.
constexpr int kCheckerRows = 4;
constexpr int kCheckerColumns = 6;
constexpr int kCheckerPatches = kCheckerRows * kCheckerColumns;

/// The point at (u, v) of the outline P0..P3: u runs along P0->P1, v along P0->P3.
wxRealPoint OutlinePoint(const wxPoint corners[4], double u, double v);

/// The box of patch (row, column) in outline coordinates: u from left to right, v from
/// top to bottom.
struct PatchBox {
  double left, right, top, bottom;
};
PatchBox CheckerPatchBox(int row, int column);

/// k / 255 in single precision for every byte k: the float value of an 8-bit component.
const float* ByteUnits();

/// Averages each patch's samples (a 10 x 5 lattice over its box, ends included) from a
/// photo (float RGB, or 24/32-bit), each sample raised to 1/gamma unless gamma is 1 (0 counts as
/// 1). Samples outside the photo, on its first row or column, or with a component that
/// is not a finite number are skipped; a patch
/// without samples is black. All 72 values are then divided by the largest of them when
/// it is above 0. Returns that largest value (0 without a photo, which leaves colours).
double SampleCheckerPatches(FIBITMAP* photo, const wxPoint corners[4], double gamma,
                            double colours[kCheckerPatches][3]);

/// The photo scaled by zoom (box filter) as an upright 24-bit image, each component
/// c^(1/gamma) * 255 truncated and clamped. An empty image when there is no photo or a
/// side of the scaled photo would be below one pixel.
wxImage MakeCalibviewImage(FIBITMAP* photo, double zoom, double gamma);
