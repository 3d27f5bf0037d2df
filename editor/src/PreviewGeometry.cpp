/*
 * Builds the points the 3D preview draws: the zoom after a wheel turn, the outline of a
 * rectangular or elliptical area on the y = 0 plane, and a mesh face's corners, all scaled by the
 * caller's factor. FaceCorners reads MeshArray's parallel arrays, where a negative fourth corner
 * marks a triangle.
 */
#include "editor/PreviewGeometry.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr int kEllipsePoints = 64;
}  // namespace

// One step per wheel event, whatever the rotation's size; a zoom that would go below 0 stays at 0.
float ZoomAfterWheel(float zoom, int wheelRotation) {
  if (wheelRotation > 0) zoom += kZoomStep;
  if (wheelRotation < 0) zoom -= kZoomStep;
  return zoom <= 0 ? 0.0f : zoom;
}

std::vector<PreviewPoint> RectangleOutline(double width, double height, double factor) {
  const double w = width / 2 * factor, h = height / 2 * factor;
  return {{-w, 0, -h}, {w, 0, -h}, {w, 0, h}, {-w, 0, h}};
}

std::vector<PreviewPoint> AreaOutline(int shape, double areaWidth, double areaHeight,
                                      double factor) {
  if (shape == 0) return RectangleOutline(areaWidth, areaHeight, factor);
  std::vector<PreviewPoint> points;
  if (shape != 1) return points;
  points.reserve(kEllipsePoints);
  // The ellipse starts at angle 0 on +z (x = 0, z = areaHeight / 2 * factor) and turns toward +x.
  for (int i = 0; i < kEllipsePoints; ++i) {
    const double a = i * 2 * kPi / kEllipsePoints;
    points.push_back({std::sin(a) * areaWidth * 0.5 * factor, 0,
                      std::cos(a) * areaHeight * 0.5 * factor});
  }
  return points;
}

bool IsQuadFace(const MeshArray& mesh, std::size_t face) {
  return face < mesh.faceVertex[3].size() && mesh.faceVertex[3][face] >= 0;
}

int FaceCorners(const MeshArray& mesh, std::size_t face, bool objectMesh, double factor,
                PreviewCorner corners[4]) {
  // Returns 0 for no face when any corner array is too short or a used vertex index lies past the
  // shortest of x, y and z.
  for (int k = 0; k < 4; ++k)
    if (face >= mesh.faceVertex[k].size() || face >= mesh.faceTex[k].size()) return 0;
  const int count = IsQuadFace(mesh, face) ? 4 : 3;
  const std::size_t vertices = std::min({mesh.x.size(), mesh.y.size(), mesh.z.size()});
  const std::size_t texCoords = std::min(mesh.u.size(), mesh.v.size());
  for (int k = 0; k < count; ++k) {
    const int vi = mesh.faceVertex[k][face];
    if (vi < 0 || static_cast<std::size_t>(vi) >= vertices) return 0;
    PreviewCorner& c = corners[k];
    // Only the object mesh is mirrored in x and gets texture coordinates, with u negated; other
    // corners get s = t = 0.
    const double x = objectMesh ? -mesh.x[vi] : mesh.x[vi];
    c.point = {x * factor, mesh.y[vi] * factor, mesh.z[vi] * factor};
    const int ti = mesh.faceTex[k][face];
    c.hasTexCoord = objectMesh && ti >= 0 && static_cast<std::size_t>(ti) < texCoords;
    c.s = c.hasTexCoord ? -mesh.u[ti] : 0;
    c.t = c.hasTexCoord ? mesh.v[ti] : 0;
  }
  return count;
}
