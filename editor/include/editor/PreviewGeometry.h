#pragma once
// The 3D preview's geometry without any OpenGL: zoom steps, outline points and the
// corners a mesh face sends, so the view's drawing code stays a thin loop.
#include "model/MeshArray.h"

#include <cstddef>
#include <vector>

constexpr float kZoomStep = 0.2f;  // per wheel notch

/// One point in model coordinates (x to the side, y depth, z up).
struct PreviewPoint {
  double x, y, z;
};

/// One corner of a face as the preview sends it: the vertex, and the texture
/// coordinate when the corner has one.
struct PreviewCorner {
  PreviewPoint point;
  bool hasTexCoord;
  double s, t;
};

/// Zoom after one wheel event: up 0.2 for a positive rotation, down 0.2 for a
/// negative one, never below 0. A rotation of 0 leaves it.
float ZoomAfterWheel(float zoom, int wheelRotation);

/// The closed rectangle of width x height in the plane y = 0, centred, each
/// coordinate times factor: (-W/2, -H/2), (W/2, -H/2), (W/2, H/2), (-W/2, H/2) in x, z.
std::vector<PreviewPoint> RectangleOutline(double width, double height, double factor);

/// The emitting area's outline: shape 0 the rectangle, shape 1 an ellipse of 64
/// points (point i at a = i * 2 pi / 64: sin a * W/2, 0, cos a * H/2), times factor.
/// Any other shape has no outline.
std::vector<PreviewPoint> AreaOutline(int shape, double areaWidth, double areaHeight,
                                      double factor);

/// True when face is drawn as a quadrilateral (its corner-3 vertex index is 0 or more).
bool IsQuadFace(const MeshArray& mesh, std::size_t face);

/// Fills corners with the 3 or 4 corners of face, scaled by factor. The object mesh
/// (objectMesh true) is mirrored in x and gets texture coordinate (-u, v) at corners
/// whose texture index lies inside both texture arrays; any other index (-1 included)
/// gives no texture coordinate. The frame mesh has none. Returns the corner count, or
/// 0 when the face does not exist or a vertex index falls outside the vertex arrays.
int FaceCorners(const MeshArray& mesh, std::size_t face, bool objectMesh, double factor,
                PreviewCorner corners[4]);
