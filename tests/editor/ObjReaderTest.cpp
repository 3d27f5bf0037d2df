/*
 * Tests ReadObjFile and ParseVertexLine, which turn OBJ text into a MeshArray. The mesh holds
 * positions with the file's y and z swapped, texture coordinates, and faces of up to four corners
 * kept as four parallel vertex-index and texture-index arrays. A triangle's missing fourth corner
 * is marked -2, with texture -1. The checks cover what each statement appends, malformed and
 * random input, size and line-length refusals, reading back WriteObjFile's output and, when the
 * tool is installed, matching what assimp reads from the same file.
 */
#include "editor/ObjReader.h"

#include "editor/AreaMesh.h"
#include "model/ObjWriter.h"
#include "support/AddressSpaceLimit.h"
#include "support/GrowsWhenOpened.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes the text to mesh.obj in a new temporary folder and reads it into an empty mesh.
MeshArray ReadText(const std::string& text) {
  TempDir dir;
  MeshArray mesh;
  ReadObjFile(wxString::FromUTF8(dir.Write("mesh.obj", text)), mesh);
  return mesh;
}

// Collects one face's four corner entries across the four parallel arrays.
std::vector<int> Corners(const std::vector<int> (&arrays)[4], size_t face) {
  return {arrays[0][face], arrays[1][face], arrays[2][face], arrays[3][face]};
}

// Whatever the file, nothing the preview or the writer reads may lie outside an array.
void ExpectConsistent(const MeshArray& mesh) {
  ASSERT_EQ(mesh.y.size(), mesh.x.size());
  ASSERT_EQ(mesh.z.size(), mesh.x.size());
  ASSERT_EQ(mesh.v.size(), mesh.u.size());
  const size_t faces = mesh.faceVertex[0].size();
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(mesh.faceVertex[k].size(), faces);
    ASSERT_EQ(mesh.faceTex[k].size(), faces);
  }
  const int vertices = static_cast<int>(mesh.x.size());
  const int texCoords = static_cast<int>(mesh.u.size());
  for (size_t f = 0; f < faces; ++f) {
    for (int k = 0; k < 4; ++k) {
      const int vi = mesh.faceVertex[k][f], ti = mesh.faceTex[k][f];
      if (k == 3 && vi < 0) {
        EXPECT_EQ(vi, -2);
        EXPECT_EQ(ti, -1);
        continue;
      }
      EXPECT_GE(vi, 0);
      EXPECT_LT(vi, vertices);
      EXPECT_TRUE(ti == -1 || (ti >= 0 && ti < texCoords)) << "face " << f << " corner " << k;
    }
  }
}

const char* kThreeVertices = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
const char* kFourVertices = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
const char* kThreeTex = "vt 0 0\nvt 1 0\nvt 0 1\n";

}  // namespace

TEST(ObjReader, LinesAndWhatTheyAppend) {
  struct Case {
    const char* name;
    std::string text;
    size_t vertices, texCoords;
    std::vector<std::vector<int>> faceVertex, faceTex;
  };
  // Three vertices and three texture coordinates; the quad adds four more of each kind, giving
  // indices up to 7, so "f 1/4/9" takes texture 3 and its normal index is ignored.
  const std::string tri = std::string(kThreeVertices) + kThreeTex;
  const std::string quad = std::string(kFourVertices) + kThreeTex + "vt 0 0\nvt 0 0\nvt 0 0\nvt 0 0\n";
  // When vt lines exist, a vertex-only corner uses its vertex index as its texture index; a
  // texture index past the end becomes -1. For negative indices, "-1" is the last entry read so
  // far. After the fourth vertex, "f -1 -2 -3" gives vertices 3, 2, 1, and reusing them as texture
  // indices with three vt lines gives -1, 2, 1.
  const std::vector<Case> cases = {
      {"triangle with texture", tri + "f 1/1 2/2 3/3", 3, 3, {{0, 1, 2, -2}}, {{0, 1, 2, -1}}},
      {"quad with texture and normals", quad + "f 1/4/9 2/5/9 3/6/9 4/7/9", 4, 7,
       {{0, 1, 2, 3}}, {{3, 4, 5, 6}}},
      {"vertex-only corners reuse the vertex index", tri + "f 1 2 3", 3, 3, {{0, 1, 2, -2}}, {{0, 1, 2, -1}}},
      {"empty texture piece", tri + "f 1//5 2//5 3//5", 3, 3, {{0, 1, 2, -2}}, {{0, 1, 2, -1}}},
      {"no vt lines give no texture", std::string(kThreeVertices) + "f 1 2 3", 3, 0,
       {{0, 1, 2, -2}}, {{-1, -1, -1, -1}}},
      {"texture index past the end", std::string(kThreeVertices) + "vt 0 0\nf 1/9 2/1 3/1", 3, 1,
       {{0, 1, 2, -2}}, {{-1, 0, 0, -1}}},
      {"trailing blank", tri + "f 1/1 2/2 3/3 ", 3, 3, {{0, 1, 2, -2}}, {{0, 1, 2, -1}}},
      {"five corners keep four", std::string(kFourVertices) + "v 2 2 2\nf 1 2 3 4 5", 5, 0,
       {{0, 1, 2, 3}}, {{-1, -1, -1, -1}}},
      {"real indices truncate", std::string(kThreeVertices) + "f 1.9 2 3", 3, 0, {{0, 1, 2, -2}},
       {{-1, -1, -1, -1}}},
      {"faces may come before their vertices", std::string("f 1 2 3\n") + kThreeVertices, 3, 0,
       {{0, 1, 2, -2}}, {{-1, -1, -1, -1}}},
      {"statements that add nothing",
       "# comment\n\nvn 0 1 0\ns off\nusemtl x\no name\ng group\nmtllib a.mtl\nvx 1 2 3\nf\n",
       0, 0, {}, {}},
      {"tabs and runs of blanks separate fields", "v\t0\t0\t0\nv  1 0 0\nv 0 1\t 0\nvt\t0 0\nf\t1/1  2/1\t3/1\t \n",
       3, 1, {{0, 1, 2, -2}}, {{0, 0, 0, -1}}},
      {"negative indices count back from the last entry read",
       std::string(kThreeVertices) + kThreeTex + "f -3/-1 -2/-2 -1/-3\nv 5 5 5\nf -1 -2 -3\n", 4, 3,
       {{0, 1, 2, -2}, {3, 2, 1, -2}}, {{2, 1, 0, -1}, {-1, 2, 1, -1}}},
      {"any line ending", "v 1 2 3\rv 4 5 6\r\nv 7 8 9\nf 1 2 3\r", 3, 0, {{0, 1, 2, -2}},
       {{-1, -1, -1, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshArray mesh = ReadText(c.text);
    ExpectConsistent(mesh);
    EXPECT_EQ(mesh.VertexCount(), c.vertices);
    EXPECT_EQ(mesh.TexCoordCount(), c.texCoords);
    ASSERT_EQ(mesh.FaceCount(), c.faceVertex.size());
    for (size_t f = 0; f < c.faceVertex.size(); ++f) {
      EXPECT_EQ(Corners(mesh.faceVertex, f), c.faceVertex[f]);
      EXPECT_EQ(Corners(mesh.faceTex, f), c.faceTex[f]);
    }
  }
}

TEST(ObjReader, VertexAndTextureNumbers) {
  // The fourth field of "v 1.5 -2 3e2 7" is ignored; in "v 4 5" the missing file z reads 0, so y
  // is 0 and z is 5. "vt 0.5" gives v 0.
  MeshArray mesh = ReadText("v 1 2 3\nv 1.5 -2 3e2 7\nv  1 2  3\nv 4 5\nvt 0.25 0.75\nvt 0.5\n");
  // The file's y and z are swapped; missing fields read 0.
  EXPECT_EQ(mesh.x, (std::vector<double>{1, 1.5, 1, 4}));
  EXPECT_EQ(mesh.y, (std::vector<double>{3, 300, 3, 0}));
  EXPECT_EQ(mesh.z, (std::vector<double>{2, -2, 2, 5}));
  EXPECT_EQ(mesh.u, (std::vector<double>{0.25, 0.5}));
  EXPECT_EQ(mesh.v, (std::vector<double>{0.75, 0}));
}

TEST(ObjReader, ParseVertexLineReadsFirstThreeFields) {
  struct Case {
    const char* line;
    double x, y, z;
  } cases[] = {
      {"v 1 2 3", 1, 2, 3},
      {"v -0.5 1e3 2.25 9", -0.5, 1000, 2.25},
      {"v 1\t2 3", 1, 2, 3},
      {"v\t 1 \t2   3 ", 1, 2, 3},
      {"v a b c", 0, 0, 0},
      {"v", 0, 0, 0},
      {"v 1e999 nan inf", 0, 0, 0},  // nothing non-finite gets in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Starting from -7 shows that every case writes all three outputs.
    double x = -7, y = -7, z = -7;
    ParseVertexLine(c.line, x, y, z);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(z, c.z);
  }
}

TEST(ObjReader, MalformedFacesAreDropped) {
  const std::string good = "f 1 2 3\n";
  // Each line is bad in one way: fewer than three corners, index 0, an index past the vertices or
  // before the first, an invalid fourth corner, a non-number, a leading slash, or an index too
  // large for int.
  const char* bad[] = {
      "f 1 2",        "f 1",          "f ",          "f 0 1 2",     "f 1 2 4",
      "f -1 -2 -4",   "f 1 2 -5",     "f 1 2 3 9",   "f 1 2 3 0",   "f a b c",
      "f 1 2 3 -9",   "f /1 2 3",     "f 1 2 99999999999999999999", "f 1 2 -2147483649",
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    // The good faces on both sides show that a bad line drops only its own face and reading goes
    // on.
    MeshArray mesh = ReadText(std::string(kThreeVertices) + good + line + "\n" + good);
    ExpectConsistent(mesh);
    EXPECT_EQ(mesh.VertexCount(), 3u);
    EXPECT_EQ(mesh.FaceCount(), 2u);  // the good faces around it stay
  }
}

TEST(ObjReader, FilesThatGiveNothing) {
  TempDir dir;
  MeshArray mesh;
  ReadObjFile(wxString::FromUTF8(dir.File("missing.obj")), mesh);
  // A folder, a missing file and an empty file all add nothing.
  ReadObjFile(wxString::FromUTF8(dir.str()), mesh);  // a folder
  ReadObjFile(wxString::FromUTF8(dir.Write("empty.obj", "")), mesh);
  EXPECT_EQ(mesh.VertexCount(), 0u);
  EXPECT_EQ(mesh.FaceCount(), 0u);
}

// A file at the limit when opened that grows past it while it is read, as one being
// written does: refused at the limit with its reason, nothing added, rather than followed
// as long as it grows. The real limit is 1 GB; a smaller one stands in for it.
TEST(ObjReader, AFileThatGrowsWhileReadIsRefusedAtTheLimit) {
  // A 4 MB limit named "an OBJ file"; the refusal text is built from the limit and that name.
  constexpr TextFileLimit kLimit{uint64_t{4} << 20, "an OBJ file"};
  TempDir dir;
  const std::string path = dir.File("growing.obj");
  const GrowsWhenOpened growing(path, off_t{4} << 20, off_t{12} << 20, std::string(kThreeVertices));
  ASSERT_TRUE(growing.Ready());
  MeshArray mesh;
  std::string refusal;
  // The read returns false with the reason and leaves the mesh without vertices.
  EXPECT_FALSE(ReadObjFile(wxString::FromUTF8(path), mesh, &refusal, kLimit));
  EXPECT_EQ(refusal, "larger than 4 MB, the limit for an OBJ file");
  EXPECT_EQ(mesh.VertexCount(), 0u);
}

TEST(ObjReader, NonAsciiFileName) {
  TempDir dir;
  MeshArray mesh;
  // A UTF-8 file name goes through wxString::FromUTF8 and must still open.
  ReadObjFile(wxString::FromUTF8(dir.Write("lämpchen-\xe2\x82\xac.obj", std::string(kThreeVertices) + "f 1 2 3\n")),
              mesh);
  EXPECT_EQ(mesh.VertexCount(), 3u);
  EXPECT_EQ(mesh.FaceCount(), 1u);
}

TEST(ObjReader, BinaryJunkStoresNothingOutOfRange) {
  // A fixed seed makes the 200 rounds the same on every run.
  std::mt19937 random(11);
  // Even rounds draw from OBJ-like characters plus a NUL and two high bytes; odd rounds take any
  // byte.
  const std::string alphabet = std::string("vtf /-0123456789.\n\r#e", 22) + std::string(1, '\0') + "\xff\xc3";
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 400);
    for (int i = 0; i < length; ++i)
      bytes += round % 2 ? static_cast<char>(random() & 0xff) : alphabet[random() % alphabet.size()];
    SCOPED_TRACE(round);
    // Three valid vertices come first, so faces in the junk have something to point at.
    MeshArray mesh = ReadText(std::string(kThreeVertices) + bytes);
    ExpectConsistent(mesh);
  }
}

TEST(ObjReader, ReadsBackWhatTheWriterWrote) {
  TempDir dir;
  MeshArray disc;
  BuildAreaMesh(1, 3, 1.5, disc);  // textured triangles whose fourth corner is -1 / 0
  // Four vertices with a quad and a triangle, and no texture coordinates.
  MeshArray plain = ReadText("v 1 2 3\nv -4 5.5 6\nv 7 -8 9.125\nv 0 0 1\nf 1 2 3 4\nf 4 3 1\n");
  for (const MeshArray* written : {&disc, &plain}) {
    const wxString path = wxString::FromUTF8(dir.File("round.obj"));
    // The same path is rewritten for each mesh before being read back.
    WriteObjFile(path, *written);
    MeshArray back;
    ReadObjFile(path, back);
    ExpectConsistent(back);
    ASSERT_EQ(back.VertexCount(), written->VertexCount());
    ASSERT_EQ(back.TexCoordCount(), written->TexCoordCount());
    ASSERT_EQ(back.FaceCount(), written->FaceCount());
    for (size_t i = 0; i < back.VertexCount(); ++i) {
      EXPECT_NEAR(back.x[i], written->x[i], 1e-6);
      EXPECT_NEAR(back.y[i], written->y[i], 1e-6);
      EXPECT_NEAR(back.z[i], written->z[i], 1e-6);
    }
    for (size_t i = 0; i < back.TexCoordCount(); ++i) {
      EXPECT_NEAR(back.u[i], written->u[i], 1e-6);
      EXPECT_NEAR(back.v[i], written->v[i], 1e-6);
    }
    for (size_t f = 0; f < back.FaceCount(); ++f) {
      std::vector<int> vertex = Corners(written->faceVertex, f), tex = Corners(written->faceTex, f);
      if (vertex[3] < 0) {  // a triangle's fourth corner comes back as the reader marks it
        vertex[3] = -2;
        tex[3] = -1;
      }
      EXPECT_EQ(Corners(back.faceVertex, f), vertex);
      EXPECT_EQ(Corners(back.faceTex, f), tex);
    }
  }
}

namespace {

// Each corner as the file's x, y, z and its texture coordinate u, v (NaN without one).
using Corner5 = std::array<double, 5>;
using Faces = std::vector<std::vector<Corner5>>;

// What assimp's command-line tool reads from an OBJ file: every face as the file's
// (x, y, z) of its corners. Empty when the tool is not installed or fails.
bool AssimpInstalled() { return std::system("command -v assimp >/dev/null 2>&1") == 0; }

// Runs assimp's dump to XML and rebuilds each face from it. Positions are read as triples, and
// texture coordinates take num_components values per position, keeping the first two. Face indices
// are looked up in the positions, and an index out of range gives an all-zero corner. An empty
// result means the command failed.
Faces AssimpFaces(const std::string& obj, const TempDir& dir) {
  const std::string xml = dir.File("dump.xml");
  const std::string command = "assimp dump '" + obj + "' '" + xml + "' >/dev/null 2>&1";
  Faces faces;
  if (std::system(command.c_str()) != 0) return faces;
  const std::string text = TempDir::Read(xml);
  auto block = [&](const char* open, const char* close) {
    const size_t at = text.find(open);
    if (at == std::string::npos) return std::string();
    // Returns the text between the end of the opening tag and its closing tag, or an empty string
    // if there is no such tag.
    const size_t start = text.find('>', at) + 1;
    return text.substr(start, text.find(close, at) - start);
  };
  std::vector<Corner5> positions;
  {
    std::istringstream in(block("<Positions", "</Positions>"));
    Corner5 p{0, 0, 0, NAN, NAN};
    while (in >> p[0] >> p[1] >> p[2]) positions.push_back(p);
  }
  const size_t tex = text.find("<TextureCoords");
  if (tex != std::string::npos) {
    // 16 is the length of `num_components="`, so atoi starts at the number.
    const int components = std::atoi(text.c_str() + text.find("num_components=\"", tex) + 16);
    std::istringstream in(block("<TextureCoords", "</TextureCoords>"));
    double value[3] = {0, 0, 0};
    for (Corner5& p : positions) {
      for (int i = 0; i < components && i < 3; ++i) in >> value[i];
      p[3] = value[0];
      p[4] = value[1];
    }
  }
  for (size_t at = text.find("<Face num="); at != std::string::npos; at = text.find("<Face num=", at + 1)) {
    std::istringstream in(text.substr(text.find('>', at) + 1, text.find("</Face>", at) - text.find('>', at) - 1));
    std::vector<Corner5> corners;
    size_t index;
    while (in >> index) corners.push_back(index < positions.size() ? positions[index] : Corner5{});
    faces.push_back(corners);
  }
  return faces;
}

// Turns our mesh into the same form as AssimpFaces: negative corners are skipped, so a triangle
// has three corners, y and z are swapped back, and corners without texture get NaN.
Faces OurFaces(const MeshArray& mesh) {
  Faces faces;
  for (size_t f = 0; f < mesh.FaceCount(); ++f) {
    std::vector<Corner5> corners;
    for (int k = 0; k < 4; ++k) {
      const int i = mesh.faceVertex[k][f], t = mesh.faceTex[k][f];
      if (i < 0) continue;
      corners.push_back({mesh.x[i], mesh.z[i], mesh.y[i],  // back to the file's axes
                         t < 0 ? NAN : mesh.u[t], t < 0 ? NAN : mesh.v[t]});
    }
    faces.push_back(corners);
  }
  return faces;
}

}  // namespace

// Files that other readers take differently from a reader that cuts at single blanks.
TEST(ObjReader, ReadsWhatAssimpReads) {
  if (!AssimpInstalled()) GTEST_SKIP() << "assimp (Debian's assimp-utils) is not installed";
  const char* quad = "v 0 0 0\nv 2 0 0\nv 2 3 0\nv 0 3 0\n";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"two blanks between numbers", std::string("v 1  2 3\nv 4 5  6\nv  7 8 9\nf 1 2 3\n")},
      {"tabs between numbers", std::string("v\t0\t0\t0\nv\t1\t0\t0\nv\t0\t1\t0\nf\t1\t2\t3\n")},
      {"blanks and tabs mixed, trailing ones too", std::string("v 1 \t2\t 3 \nv 4 5 6\t\nv 7 8 9\nf 1  2\t3 \n")},
      {"negative indices", std::string(quad) + "f -4 -3 -2\nf -1 -4 -2\n"},
      {"negative indices count from the line", std::string("v 0 0 0\nv 1 0 0\nv 1 1 0\nf -3 -2 -1\nv 5 5 5\nf -1 -2 -3\n")},
      {"negative texture indices", std::string(quad) + "vt 0 0\nvt 1 0\nvt 1 1\nf -4/-3 -3/-2 -2/-1\n"},
      {"quadrilateral with CR LF", "v 0 0 0\r\nv 2 0 0\r\nv 2 3 0\r\nv 0 3 0\r\nf 1 2 3 4\r\n"},
      {"a quad of relative corners", std::string(quad) + "f -4//-1 -3//-1 -2//-1 -1//-1\n"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write("case.obj", c.text);
    MeshArray mesh;
    ReadObjFile(wxString::FromUTF8(path), mesh);
    const auto expected = AssimpFaces(path, dir);
    // A failed or empty dump stops the case, so an empty comparison cannot pass.
    ASSERT_FALSE(expected.empty());
    const auto ours = OurFaces(mesh);
    ASSERT_EQ(ours.size(), expected.size());
    for (size_t f = 0; f < ours.size(); ++f) {
      ASSERT_EQ(ours[f].size(), expected[f].size()) << "face " << f;
      for (size_t k = 0; k < ours[f].size(); ++k) {
        for (int axis = 0; axis < 5; ++axis) {
          // Positions are always compared, texture coordinates only where our reader has one.
          if (axis < 3 || !std::isnan(ours[f][k][axis])) {
            EXPECT_NEAR(ours[f][k][axis], expected[f][k][axis], 1e-6) << "face " << f << " corner " << k;
          }
        }
      }
    }
  }
}

// A file over the limit (refused from its size, with hardly any memory taken) and one
// endless line: refused with the reason, the mesh as it was, and the program goes on.
TEST(ObjReader, RefusesFilesItCannotHold) {
  TempDir dir;
  const char kOverLimit[] = "larger than 1 GB, the limit for an OBJ file";
  // Sparse files of 4 GB and of 1 GB plus one byte are refused for their size; one of 64 MB plus
  // one byte is refused for its line length.
  const std::pair<off_t, const char*> cases[] = {
      {off_t{4} << 30, kOverLimit},
      {(off_t{1} << 30) + 1, kOverLimit},
      {(off_t{64} << 20) + 1, "a line longer than 64 MB"},
  };
  for (const auto& [size, reason] : cases) {
    SCOPED_TRACE(size);
    const std::string path = dir.File("huge.obj");
    ASSERT_TRUE(MakeSparseFile(path, size));
    // The read runs under a 512 MB address-space limit and reports its result, reason and vertex
    // count as one string.
    const LimitedRun run = RunWithAddressSpaceLimit(size_t{512} << 20, [&path] {
      MeshArray mesh;
      // The mesh starts with one vertex, so the "|1" at the end shows that a refusal leaves it as
      // it was.
      mesh.x = mesh.y = mesh.z = {1};
      std::string refusal;
      const bool read = ReadObjFile(wxString::FromUTF8(path), mesh, &refusal);
      return std::string(read ? "read" : "refused") + "|" + refusal + "|" +
             std::to_string(mesh.VertexCount());
    });
    EXPECT_TRUE(run.exitedNormally);
    EXPECT_EQ(run.said, std::string("refused|") + reason + "|1");
    if (reason == kOverLimit) {
      // A refusal based on size must take less than 4 MB of extra memory.
      EXPECT_LT(run.peakGrowth, 4 << 20);
    }
  }
  // A file that is not there is silently nothing.
  MeshArray mesh;
  std::string refusal;
  // A missing file returns false with an empty reason.
  EXPECT_FALSE(ReadObjFile(wxString::FromUTF8(dir.File("missing.obj")), mesh, &refusal));
  EXPECT_EQ(refusal, "");
}
