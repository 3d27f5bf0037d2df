#include "editor/ObjReader.h"

#include "model/Number.h"
#include "model/TextFileLimit.h"
#include "model/TextLines.h"

#include <cmath>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kAbsentVertex = -2;
constexpr int kNoTexture = -1;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The first fields of a line, separated by any run of blanks and tabs; a line has at most
// a keyword and four fields that count.
struct Fields {
  std::string_view field[5];
  size_t count = 0;
};

Fields SplitAtBlanks(std::string_view line) {
  Fields out;
  size_t i = 0;
  while (out.count < 5) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    out.field[out.count++] = line.substr(start, i - start);
  }
  return out;
}

double NumberOrZero(std::string_view text) {
  double value = 0;
  if (!ParseLeadingNumber(text, value)) return 0;
  return value;
}

double FieldOrZero(const Fields& fields, size_t k) { return k < fields.count ? NumberOrZero(fields.field[k]) : 0; }

enum class LineKind { kOther, kVertex, kTexCoord, kFace };

LineKind KindOf(std::string_view line) {
  if (line.size() < 2) return LineKind::kOther;
  if (line[0] == 'v' && IsBlank(line[1])) return LineKind::kVertex;
  if (line[0] == 'v' && line[1] == 't') return LineKind::kTexCoord;
  if (line[0] == 'f' && IsBlank(line[1])) return LineKind::kFace;
  return LineKind::kOther;
}

// How many entries of each kind the whole file holds: faces may name vertices that come
// later, so they are checked against these, and the arrays are sized once.
struct Counts {
  size_t vertices = 0, texCoords = 0, faces = 0;
  void Add(std::string_view line) {
    switch (KindOf(line)) {
      case LineKind::kVertex: ++vertices; break;
      case LineKind::kTexCoord: ++texCoords; break;
      case LineKind::kFace: ++faces; break;
      case LineKind::kOther: break;
    }
  }
};

// A negative number counts back from the last entry read so far: -1 is the latest. The
// 1-based number it stands for, which is below 1 when it reaches back past the first.
double FromEnd(double number, size_t countSoFar) {
  return number < 0 ? static_cast<double>(countSoFar) + number + 1 : number;
}

// 0-based index for a 1-based file number, or -1 when it lies outside count.
int ResolveIndex(double fileNumber, size_t count) {
  if (!(fileNumber >= 1) || fileNumber > static_cast<double>(count)) return -1;
  return static_cast<int>(fileNumber) - 1;
}

class ObjParser {
 public:
  ObjParser(MeshArray& mesh, const Counts& total) : m_mesh(mesh), m_total(total) {
    mesh.x.reserve(mesh.x.size() + total.vertices);
    mesh.y.reserve(mesh.y.size() + total.vertices);
    mesh.z.reserve(mesh.z.size() + total.vertices);
    mesh.u.reserve(mesh.u.size() + total.texCoords);
    mesh.v.reserve(mesh.v.size() + total.texCoords);
    for (int k = 0; k < 4; ++k) {
      mesh.faceVertex[k].reserve(mesh.faceVertex[k].size() + total.faces);
      mesh.faceTex[k].reserve(mesh.faceTex[k].size() + total.faces);
    }
    m_vertexBase = mesh.x.size();
    m_texBase = mesh.u.size();
  }

  void Line(std::string_view line) {
    switch (KindOf(line)) {
      case LineKind::kVertex: {
        const Fields fields = SplitAtBlanks(line);
        m_mesh.x.push_back(FieldOrZero(fields, 1));
        m_mesh.y.push_back(FieldOrZero(fields, 3));
        m_mesh.z.push_back(FieldOrZero(fields, 2));
        break;
      }
      case LineKind::kTexCoord: {
        const Fields fields = SplitAtBlanks(line);
        m_mesh.u.push_back(FieldOrZero(fields, 1));
        m_mesh.v.push_back(FieldOrZero(fields, 2));
        break;
      }
      case LineKind::kFace: Face(SplitAtBlanks(line)); break;
      case LineKind::kOther: break;
    }
  }

 private:
  // A face is kept only when its first three corners (and a present fourth) name vertices
  // of the file; a texture number outside the file's list becomes "none".
  void Face(const Fields& fields) {
    const size_t vertexCount = m_vertexBase + m_total.vertices;
    const size_t texCount = m_texBase + m_total.texCoords;
    int vertex[4], tex[4];
    for (size_t k = 0; k < 4; ++k) {
      if (k + 1 >= fields.count || fields.field[k + 1].empty()) {
        if (k < 3) return;
        vertex[k] = kAbsentVertex;
        tex[k] = kNoTexture;
        continue;
      }
      const std::string_view field = fields.field[k + 1];
      const size_t slash = field.find('/');
      double number = 0;
      if (!ParseLeadingNumber(field.substr(0, slash), number)) return;
      vertex[k] = ResolveIndex(FromEnd(std::trunc(number), m_mesh.x.size()), vertexCount);
      if (vertex[k] < 0) return;
      std::string_view piece;
      if (slash != std::string_view::npos) {
        const size_t second = field.find('/', slash + 1);
        piece = field.substr(slash + 1, second == std::string_view::npos ? std::string_view::npos
                                                                         : second - slash - 1);
      }
      if (piece.empty())  // "v" or "v//n": the texture coordinate of the same number
        tex[k] = static_cast<size_t>(vertex[k]) < texCount ? vertex[k] : kNoTexture;
      else if (ParseLeadingNumber(piece, number))
        tex[k] = ResolveIndex(FromEnd(std::trunc(number), m_mesh.u.size()), texCount);
      else
        tex[k] = kNoTexture;
    }
    for (int k = 0; k < 4; ++k) {
      m_mesh.faceVertex[k].push_back(vertex[k]);
      m_mesh.faceTex[k].push_back(tex[k]);
    }
  }

  MeshArray& m_mesh;
  const Counts m_total;
  size_t m_vertexBase = 0, m_texBase = 0;
};

// Gives the mesh back the sizes it had, after a read that ran out of memory.
void Restore(MeshArray& mesh, const size_t sizes[13]) {
  std::vector<double>* d[5] = {&mesh.x, &mesh.y, &mesh.z, &mesh.u, &mesh.v};
  for (int i = 0; i < 5; ++i) d[i]->resize(sizes[i]);
  for (int k = 0; k < 4; ++k) {
    mesh.faceVertex[k].resize(sizes[5 + k]);
    mesh.faceTex[k].resize(sizes[9 + k]);
  }
}

}  // namespace

void ParseVertexLine(const wxString& line, double& x, double& y, double& z) {
  const wxScopedCharBuffer utf8 = line.utf8_str();
  const Fields fields = SplitAtBlanks(std::string_view(utf8.data(), utf8.length()));
  x = FieldOrZero(fields, 1);
  y = FieldOrZero(fields, 2);
  z = FieldOrZero(fields, 3);
}

bool ReadObjFile(const wxString& path, MeshArray& mesh, std::string* refusal,
                 const TextFileLimit& limit) {
  std::string why;
  if (AboveTextFileLimit(path, limit, why)) {
    if (refusal) *refusal = why;
    return false;
  }
  TextLines file;
  file.LimitTo(limit);
  if (!file.Open(path)) {
    if (refusal && file.TooLarge()) *refusal = file.Error();
    return false;
  }
  const size_t sizes[13] = {mesh.x.size(), mesh.y.size(), mesh.z.size(), mesh.u.size(),
                            mesh.v.size(), mesh.faceVertex[0].size(), mesh.faceVertex[1].size(),
                            mesh.faceVertex[2].size(), mesh.faceVertex[3].size(),
                            mesh.faceTex[0].size(), mesh.faceTex[1].size(),
                            mesh.faceTex[2].size(), mesh.faceTex[3].size()};
  try {
    Counts total;
    std::string_view line;
    while (file.Next(line)) total.Add(line);
    file.Rewind();
    ObjParser parser(mesh, total);
    while (file.Next(line)) parser.Line(line);
  } catch (const std::bad_alloc&) {
    Restore(mesh, sizes);
    if (refusal) *refusal = "too large to be read";
    return false;
  }
  return true;
}
