#include "editor/PreviewGeometry.h"

#include "editor/AreaMesh.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PreviewGeometry, WheelStepsAndTheFloorAtZero) {
  struct Case {
    float zoom;
    int rotation;
    float expected;
  } cases[] = {
      {1.0f, 120, 1.2f}, {1.0f, -120, 0.8f}, {1.0f, 0, 1.0f},     {1.0f, 1, 1.2f},
      {0.1f, -120, 0.0f}, {0.0f, -120, 0.0f}, {0.0f, 120, 0.2f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ZoomAfterWheel(c.zoom, c.rotation), c.expected)
        << c.zoom << " by " << c.rotation;

  // Six steps down from 1 reach 0 and it stays there.
  float zoom = 1.0f;
  for (int i = 0; i < 5; ++i) zoom = ZoomAfterWheel(zoom, -120);
  EXPECT_NEAR(zoom, 0.0f, 1e-6f);
  zoom = ZoomAfterWheel(zoom, -120);
  EXPECT_EQ(zoom, 0.0f);
  EXPECT_EQ(ZoomAfterWheel(zoom, -120), 0.0f);
}

TEST(PreviewGeometry, RectangleAndEllipseOutlines) {
  const std::vector<PreviewPoint> rect = RectangleOutline(2, 1, 3);
  ASSERT_EQ(rect.size(), 4u);
  const double want[4][2] = {{-3, -1.5}, {3, -1.5}, {3, 1.5}, {-3, 1.5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rect[i].x, want[i][0]);
    EXPECT_EQ(rect[i].y, 0);
    EXPECT_EQ(rect[i].z, want[i][1]);
  }
  EXPECT_EQ(AreaOutline(0, 2, 1, 3).size(), 4u);
  EXPECT_TRUE(AreaOutline(2, 2, 1, 3).empty());
  EXPECT_TRUE(AreaOutline(-1, 2, 1, 3).empty());

  // Area 2 x 1 at zoom x scale 1.5: through (1.5, 0, 0) and (0, 0, 0.75).
  const std::vector<PreviewPoint> ellipse = AreaOutline(1, 2, 1, 1.5);
  ASSERT_EQ(ellipse.size(), 64u);
  EXPECT_NEAR(ellipse[0].x, 0, 1e-12);
  EXPECT_NEAR(ellipse[0].z, 0.75, 1e-12);
  EXPECT_NEAR(ellipse[16].x, 1.5, 1e-12);
  EXPECT_NEAR(ellipse[16].z, 0, 1e-12);
  EXPECT_NEAR(ellipse[48].x, -1.5, 1e-12);
  for (const PreviewPoint& p : ellipse) {
    EXPECT_EQ(p.y, 0);
    EXPECT_NEAR(std::pow(p.x / 1.5, 2) + std::pow(p.z / 0.75, 2), 1, 1e-12);
  }
}

namespace {
// One quad with corners 0..3 over four vertices and two texture coordinates.
MeshArray QuadMesh(int corner3Vertex, const int (&tex)[4]) {
  MeshArray m;
  m.x = {1, 2, 3, 4};
  m.y = {10, 20, 30, 40};
  m.z = {-1, -2, -3, -4};
  m.u = {0.25, 0.75};
  m.v = {0.5, 1.0};
  const int vertex[4] = {3, 2, 1, corner3Vertex};
  for (int k = 0; k < 4; ++k) {
    m.faceVertex[k].push_back(vertex[k]);
    m.faceTex[k].push_back(tex[k]);
  }
  return m;
}
}  // namespace

TEST(PreviewGeometry, ObjectCornersAreMirroredAndTexturedOnlyInsideTheArrays) {
  // Texture indices -1, 0, 1 and 2 (the last past the two coordinates).
  const MeshArray mesh = QuadMesh(0, {-1, 0, 1, 2});
  PreviewCorner c[4];
  ASSERT_EQ(FaceCorners(mesh, 0, true, 2.0, c), 4);  // fourth vertex index 0: a quad
  EXPECT_TRUE(IsQuadFace(mesh, 0));
  EXPECT_EQ(c[0].point.x, -8);  // vertex 3, mirrored, times 2
  EXPECT_EQ(c[0].point.y, 80);
  EXPECT_EQ(c[0].point.z, -8);
  EXPECT_EQ(c[3].point.x, -2);  // vertex 0
  const bool has[4] = {false, true, true, false};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(c[k].hasTexCoord, has[k]) << "corner " << k;
  EXPECT_EQ(c[1].s, -0.25);
  EXPECT_EQ(c[1].t, 0.5);
  EXPECT_EQ(c[2].s, -0.75);
  EXPECT_EQ(c[2].t, 1.0);

  // The frame mesh is not mirrored and never textured.
  ASSERT_EQ(FaceCorners(mesh, 0, false, 1.0, c), 4);
  EXPECT_EQ(c[0].point.x, 4);
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(c[k].hasTexCoord);
}

TEST(PreviewGeometry, TrianglesAndFacesThatCannotBeDrawn) {
  const int tex[4] = {0, 1, 0, -1};
  PreviewCorner c[4];
  for (int marker : {-1, -2}) {
    const MeshArray triangle = QuadMesh(marker, tex);
    EXPECT_FALSE(IsQuadFace(triangle, 0));
    EXPECT_EQ(FaceCorners(triangle, 0, true, 1.0, c), 3) << marker;
  }
  // A vertex index past the end, a negative first corner, a face that does not exist.
  EXPECT_EQ(FaceCorners(QuadMesh(4, tex), 0, true, 1.0, c), 0);
  MeshArray negative = QuadMesh(0, tex);
  negative.faceVertex[0][0] = -3;
  EXPECT_EQ(FaceCorners(negative, 0, true, 1.0, c), 0);
  EXPECT_EQ(FaceCorners(QuadMesh(0, tex), 1, true, 1.0, c), 0);
  // Texture arrays of unequal length: only indices inside both count.
  MeshArray uneven = QuadMesh(0, {0, 1, 1, 0});
  uneven.v.pop_back();
  ASSERT_EQ(FaceCorners(uneven, 0, true, 1.0, c), 4);
  EXPECT_TRUE(c[0].hasTexCoord);
  EXPECT_FALSE(c[1].hasTexCoord);
}

TEST(PreviewGeometry, GeneratedDiscFacesAreTrianglesWithTextureCoordinates) {
  MeshArray disc;
  BuildAreaMesh(1, 2, 1, disc);
  PreviewCorner c[4];
  for (size_t f = 0; f < disc.FaceCount(); ++f) {
    ASSERT_EQ(FaceCorners(disc, f, true, 1.0, c), 3) << f;
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(c[k].hasTexCoord);
  }
}
