/*
 * Writes meshes with WriteObjFile into a temporary directory and compares the file byte for byte.
 * Every file starts with a comment line and a blank line. Vertices follow with Y and Z swapped,
 * then texture coordinates, "s off" and the faces, all with CRLF line ends and numbered from one.
 * Faces without usable texture coordinates, uneven input lists, and keeping or replacing an
 * existing file are each checked.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "model/ObjWriter.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace {

wxString Wx(const std::string& utf8) { return wxString::FromUTF8(utf8); }

// The size check guards memcmp: it runs only when both strings have the same length, so it never
// reads past the shorter one.
void ExpectSameBytes(const std::string& got, const std::string& expected) {
  EXPECT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got.size() == expected.size() &&
              std::memcmp(got.data(), expected.data(), got.size()) == 0)
      << "got:\n" << got;
}

std::string WriteAndRead(const MeshArray& mesh, const TempDir& dir) {
  std::string path = dir.File("mesh.obj");
  EXPECT_TRUE(WriteObjFile(Wx(path), mesh));
  return TempDir::Read(path);
}

// Appends one face by adding one entry to each of the four corner lists in faceVertex and faceTex,
// which keeps those lists the same length.
void AddFace(MeshArray& m, std::array<int, 4> vertex, std::array<int, 4> tex) {
  for (int k = 0; k < 4; ++k) {
    m.faceVertex[k].push_back(vertex[k]);
    m.faceTex[k].push_back(tex[k]);
  }
}

TEST(ObjWriter, EmptyMeshIsThreeLines) {
  TempDir dir;
  MeshArray mesh;
  ExpectSameBytes(WriteAndRead(mesh, dir),
                  "#object file created in Beamwright edit\r\n"
                  "\r\n"
                  "s off\r\n");
}

TEST(ObjWriter, SwapsYAndZAndNumbersFromOne) {
  TempDir dir;
  MeshArray m;
  // Vertex (1, 2, 3) is written as "v 1.000000 3.000000 2.000000", with Y and Z in each other's
  // place.
  const double xyz[4][3] = {{1, 2, 3}, {-0.5, 0.25, 0}, {4, 5, 6}, {7, 8, 9}};
  for (auto& p : xyz) {
    m.x.push_back(p[0]);
    m.y.push_back(p[1]);
    m.z.push_back(p[2]);
  }
  m.u = {0, 1, 0.5};
  m.v = {0, 0.125, 1};
  AddFace(m, {0, 1, 2, 3}, {0, 1, 2, 0});   // quad
  // A negative fourth vertex (-1 here, -2 below) ends the face after three corners. The last face
  // shows that vertex 0 is an ordinary fourth corner.
  AddFace(m, {3, 2, 1, -1}, {2, 1, 0, 0});  // triangle as generated
  AddFace(m, {0, 2, 3, -2}, {0, 2, 1, -1}); // triangle as imported
  AddFace(m, {1, 2, 3, 0}, {1, 2, 0, 1});   // quad whose fourth corner is vertex 0
  ExpectSameBytes(WriteAndRead(m, dir),
                  "#object file created in Beamwright edit\r\n"
                  "\r\n"
                  "v 1.000000 3.000000 2.000000\r\n"
                  "v -0.500000 0.000000 0.250000\r\n"
                  "v 4.000000 6.000000 5.000000\r\n"
                  "v 7.000000 9.000000 8.000000\r\n"
                  "vt 0.000000 0.000000\r\n"
                  "vt 1.000000 0.125000\r\n"
                  "vt 0.500000 1.000000\r\n"
                  "s off\r\n"
                  "f 1/1 2/2 3/3 4/1\r\n"
                  "f 4/3 3/2 2/1\r\n"
                  "f 1/1 3/3 4/2\r\n"
                  "f 2/2 3/3 4/1 1/2\r\n");
}

// A corner without a usable texture coordinate would give "v/0" or a dangling
// number; the whole face is written with vertex numbers only.
TEST(ObjWriter, FacesWithoutTextureCoordinatesHaveVertexNumbersOnly) {
  // texCoords sets how many u and v entries the mesh gets, and line is the face line expected
  // right after "s off".
  struct Case {
    const char* what;
    size_t texCoords;
    std::array<int, 4> vertex, tex;
    const char* line;
  } cases[] = {
      {"one corner -1", 2, {0, 1, 2, 3}, {0, 1, -1, 0}, "f 1 2 3 4"},
      {"all corners -1", 2, {0, 1, 2, -1}, {-1, -1, -1, -1}, "f 1 2 3"},
      {"beyond the list", 2, {0, 1, 2, -2}, {0, 1, 2, -1}, "f 1 2 3"},
      {"mesh has no texture coordinates", 0, {0, 1, 2, -1}, {0, 1, 2, 0}, "f 1 2 3"},
      {"unused fourth corner is not looked at", 3, {0, 1, 2, -2}, {0, 1, 2, -1}, "f 1/1 2/2 3/3"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshArray m;
    m.x = m.y = m.z = {0, 1, 2, 3};
    m.u.assign(c.texCoords, 0.5);
    m.v.assign(c.texCoords, 0.5);
    AddFace(m, c.vertex, c.tex);
    std::string text = WriteAndRead(m, dir);
    std::string expectedEnd = "s off\r\n" + std::string(c.line) + "\r\n";
    ASSERT_GE(text.size(), expectedEnd.size());
    EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd);
  }
}

TEST(ObjWriter, ShortListsAreCutToTheShortest) {
  TempDir dir;
  MeshArray m;
  m.x = {1, 2, 3};
  m.y = {1, 2};
  m.z = {1, 2, 3};
  // With one u and no v, no vt line is written. The shorter y cuts the vertices to two.
  m.u = {0.5};
  AddFace(m, {0, 1, 2, 3}, {0, 0, 0, 0});
  AddFace(m, {0, 1, 2, 3}, {0, 0, 0, 0});
  // With one corner's texture entry dropped, the second face is short, so only the first face is
  // written, and it has vertex numbers only.
  m.faceTex[2].pop_back();  // second face incomplete
  ExpectSameBytes(WriteAndRead(m, dir),
                  "#object file created in Beamwright edit\r\n"
                  "\r\n"
                  "v 1.000000 1.000000 1.000000\r\n"
                  "v 2.000000 2.000000 2.000000\r\n"
                  "s off\r\n"
                  "f 1 2 3 4\r\n");
}

TEST(ObjWriter, ReplacesOldFileOrLeavesItOnFailure) {
  TempDir dir;
  MeshArray m;
  m.x = m.y = m.z = {1};
  // A 3000-byte file is in place first. The exact bytes afterwards show it was replaced whole, not
  // overwritten only at its start.
  std::string path = dir.Write("mesh.obj", std::string(3000, 'o'));
  ASSERT_TRUE(WriteObjFile(Wx(path), m));
  ExpectSameBytes(TempDir::Read(path),
                  "#object file created in Beamwright edit\r\n\r\n"
                  "v 1.000000 1.000000 1.000000\r\ns off\r\n");

  dir.Write("plain", "file");
  std::filesystem::create_directory(dir.path() / "folder.obj");
  // A missing directory, a plain file used as a directory, and a directory standing at the file's
  // name each make the write fail.
  for (const std::string& bad :
       {dir.File("missing/mesh.obj"), dir.File("plain/mesh.obj"), dir.File("folder.obj")}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(WriteObjFile(Wx(bad), m));
  }

  const std::string old = "#old\r\n";
  dir.Write("mesh.obj", old);
  MeshArray big;
  big.x = big.y = big.z = std::vector<double>(1000, 1.0);
  bool written;
  {
    // Each vertex line here is 30 bytes, so 1000 of them go far past the 1024-byte limit and the
    // write must fail.
    ScopedFileSizeLimit limit(1024);
    written = WriteObjFile(Wx(path), big);
  }
  EXPECT_FALSE(written);
  // The failed write leaves the earlier file as it was, byte for byte.
  ExpectSameBytes(TempDir::Read(path), old);
}

}  // namespace
