#pragma once
// The maths behind the editor page's fitting commands, without a window.
#include <wx/string.h>

#include "model/MeshArray.h"
#include "imageloader/FreeImageHeader.h"

#include <cmath>

/// Bounds of a mesh's vertex x and z values (the fixture's width and height axes).
/// A mesh without vertices gives 0 for all four.
struct MeshExtent {
  double xmin = 0;
  double xmax = 0;
  double zmin = 0;
  double zmax = 0;
  double Width() const { return std::fabs(xmax - xmin); }
  double Height() const { return std::fabs(zmax - zmin); }
};

MeshExtent ComputeMeshExtent(const MeshArray& mesh);

/// The share of the image's width right of its leftmost lit column, in any row:
/// (W - n) / W, a pixel being lit when R + G + B of its float RGB form is above 0.9
/// (1 when column 0 is lit somewhere, 0 when nothing is). False, factor untouched,
/// with no image or one FreeImage cannot turn into float RGB.
bool LitColumnAreaFactor(FIBITMAP* image, double& factor);

/// The image's mean colour split into its largest channel mean (multi) and the
/// three means divided by it. Negative, NaN and infinite components count as 0.
/// False, outputs untouched, with no image, one that cannot become float RGB, or
/// one whose means are all 0.
bool MeanImageColour(FIBITMAP* image, double& multi, double colour[3]);
