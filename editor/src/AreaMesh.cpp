/*
 * Clears mesh, then fills it with the fixture's flat emitting area in the plane y = 0: one
 * textured quad for shape 0, or for shape 1 a fan of 32 triangles from a centre vertex to an
 * elliptical rim. Any other shape leaves the mesh empty. Triangles store vertex -1 as their fourth
 * corner.
 */
#include "editor/AreaMesh.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr int kRimVertices = 32;

void AddVertex(MeshArray& mesh, double x, double z, double u, double v) {
  mesh.x.push_back(x);
  mesh.y.push_back(0);
  mesh.z.push_back(z);
  mesh.u.push_back(u);
  mesh.v.push_back(v);
}

void AddFace(MeshArray& mesh, int a, int b, int c, int d, int dTex) {
  const int vertex[4] = {a, b, c, d};
  const int tex[4] = {a, b, c, dTex};
  for (int k = 0; k < 4; ++k) {
    mesh.faceVertex[k].push_back(vertex[k]);
    mesh.faceTex[k].push_back(tex[k]);
  }
}
}  // namespace

void BuildAreaMesh(int shape, double width, double height, MeshArray& mesh) {
  mesh.Clear();
  const double w = width / 2, h = height / 2;
  if (shape == 0) {
    AddVertex(mesh, -w, -h, 0, 0);
    AddVertex(mesh, w, -h, 1, 0);
    AddVertex(mesh, w, h, 1, 1);
    AddVertex(mesh, -w, h, 0, 1);
    AddFace(mesh, 0, 1, 2, 3, 3);
  } else if (shape == 1) {
    AddVertex(mesh, 0, 0, 0.5, 0.5);
    for (int i = 0; i < kRimVertices; ++i) {
      // 0.03125 is 1/32, so i = 8 gives a = pi/2: rim vertex (w, 0) with texture coordinate (1,
      // 0.5).
      const double a = i * 0.03125 * 2 * kPi;
      AddVertex(mesh, w * std::sin(a), h * std::cos(a), 0.5 * std::sin(a) + 0.5,
                0.5 * std::cos(a) + 0.5);
    }
    for (int k = 1; k < kRimVertices; ++k) AddFace(mesh, 0, k, k + 1, -1, 0);
    AddFace(mesh, 0, kRimVertices, 1, -1, 0);
  }
}
