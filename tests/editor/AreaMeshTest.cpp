/*
 * Tests BuildAreaMesh, which fills a MeshArray for an area light's shape. Shape 0 gives one quad
 * of width by height in the y=0 plane, centred on the origin. Shape 1 gives a 32-triangle fan
 * around a centre vertex. The other shapes tried leave the mesh empty. Each face stores four
 * corner indices in faceVertex and faceTex, with -1 in the fourth vertex slot marking a triangle.
 */
#include "editor/AreaMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Gathers one face's four corner indices from the four per-corner arrays, so a face compares as
// one vector.
std::vector<int> Corners(const std::vector<int> (&arrays)[4], size_t face) {
  return {arrays[0][face], arrays[1][face], arrays[2][face], arrays[3][face]};
}
}  // namespace

TEST(AreaMesh, SquareIsOneQuadOfWidthByHeight) {
  MeshArray mesh;
  BuildAreaMesh(0, 2, 1, mesh);
  EXPECT_EQ(mesh.x, (std::vector<double>{-1, 1, 1, -1}));
  EXPECT_EQ(mesh.y, (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(mesh.z, (std::vector<double>{-0.5, -0.5, 0.5, 0.5}));
  EXPECT_EQ(mesh.u, (std::vector<double>{0, 1, 1, 0}));
  EXPECT_EQ(mesh.v, (std::vector<double>{0, 0, 1, 1}));
  ASSERT_EQ(mesh.FaceCount(), 1u);
  EXPECT_EQ(Corners(mesh.faceVertex, 0), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Corners(mesh.faceTex, 0), (std::vector<int>{0, 1, 2, 3}));
}

TEST(AreaMesh, CircularIsAFanOf32Triangles) {
  const double w = 4, h = 2;
  MeshArray mesh;
  BuildAreaMesh(1, w, h, mesh);
  ASSERT_EQ(mesh.VertexCount(), 33u);
  ASSERT_EQ(mesh.TexCoordCount(), 33u);
  ASSERT_EQ(mesh.FaceCount(), 32u);
  EXPECT_EQ(mesh.x[0], 0);
  EXPECT_EQ(mesh.z[0], 0);
  EXPECT_EQ(mesh.u[0], 0.5);
  EXPECT_EQ(mesh.v[0], 0.5);
  // Rim vertex 1 is at angle 0, vertex 9 at a quarter turn.
  EXPECT_NEAR(mesh.x[1], 0, 1e-12);
  EXPECT_NEAR(mesh.z[1], h / 2, 1e-12);
  // Eight steps of 360/32 = 11.25 degrees reach 90 degrees, where x is w/2 = 2.
  EXPECT_NEAR(mesh.x[9], w / 2, 1e-12);
  EXPECT_NEAR(mesh.z[9], 0, 1e-12);
  EXPECT_NEAR(mesh.u[9], 1.0, 1e-12);
  EXPECT_NEAR(mesh.v[9], 0.5, 1e-12);
  for (size_t i = 1; i < 33; ++i) {
    EXPECT_EQ(mesh.y[i], 0);
    EXPECT_NEAR(std::pow(mesh.x[i] / (w / 2), 2) + std::pow(mesh.z[i] / (h / 2), 2), 1, 1e-12);
    // Texture coordinates map the ellipse's bounding box onto 0..1, e.g. x = 2 with w = 4 gives u
    // = 1.
    EXPECT_NEAR(mesh.u[i], mesh.x[i] / w + 0.5, 1e-12);
    EXPECT_NEAR(mesh.v[i], mesh.z[i] / h + 0.5, 1e-12);
  }
  for (int k = 1; k <= 31; ++k) {
    EXPECT_EQ(Corners(mesh.faceVertex, k - 1), (std::vector<int>{0, k, k + 1, -1}));
    EXPECT_EQ(Corners(mesh.faceTex, k - 1), (std::vector<int>{0, k, k + 1, 0}));
  }
  // The last triangle wraps from rim vertex 32 back to 1, closing the fan.
  EXPECT_EQ(Corners(mesh.faceVertex, 31), (std::vector<int>{0, 32, 1, -1}));
  EXPECT_EQ(Corners(mesh.faceTex, 31), (std::vector<int>{0, 32, 1, 0}));
}

TEST(AreaMesh, ReplacesWhatTheMeshHeld) {
  MeshArray mesh;
  BuildAreaMesh(1, 1, 1, mesh);
  BuildAreaMesh(0, 1, 1, mesh);
  EXPECT_EQ(mesh.VertexCount(), 4u);
  EXPECT_EQ(mesh.FaceCount(), 1u);
  for (int shape : {2, -1, 7}) {
    SCOPED_TRACE(shape);
    BuildAreaMesh(shape, 1, 1, mesh);
    EXPECT_EQ(mesh.VertexCount(), 0u);
    EXPECT_EQ(mesh.TexCoordCount(), 0u);
    EXPECT_EQ(mesh.FaceCount(), 0u);
    // Capacity 0 shows an unknown shape releases the storage rather than only emptying it.
    EXPECT_EQ(mesh.x.capacity(), 0u);
  }
}
