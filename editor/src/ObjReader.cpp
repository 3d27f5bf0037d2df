#include "editor/ObjReader.h"

#include "model/Number.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/textfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kAbsentVertex = -2;
constexpr int kNoTexture = -1;

bool IsBlank(wxUniChar c) { return c == ' ' || c == '\t'; }

// Fields of a line, separated by any run of blanks and tabs.
std::vector<std::string> SplitAtBlanks(const wxString& line) {
  const wxScopedCharBuffer utf8 = line.utf8_str();
  std::vector<std::string> fields;
  std::string field;
  for (size_t i = 0; i < utf8.length(); ++i) {
    char c = utf8.data()[i];
    if (c == ' ' || c == '\t') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

double NumberOrZero(const std::string& text) {
  double value = 0;
  if (!ParseLeadingNumber(text.c_str(), value)) return 0;
  return value;
}

// One corner as the file says it, checked against the arrays once the file is read.
struct Corner {
  enum Kind { kAbsent, kBad, kIndex } vertexKind = kAbsent;
  double vertex = 0;  // 1-based file number, truncated
  enum TexKind { kTexNone, kTexSame, kTexIndex } texKind = kTexNone;
  double tex = 0;
};

struct PendingFace {
  Corner corner[4];
};

// A negative number counts back from the last entry read so far: -1 is the latest. The
// 1-based number it stands for, which is below 1 when it reaches back past the first.
double FromEnd(double number, size_t countSoFar) {
  return number < 0 ? static_cast<double>(countSoFar) + number + 1 : number;
}

Corner ParseCorner(const std::string& field, size_t verticesSoFar, size_t texCoordsSoFar) {
  Corner c;
  if (field.empty()) return c;
  size_t slash = field.find('/');
  double number = 0;
  if (ParseLeadingNumber(field.substr(0, slash).c_str(), number)) {
    c.vertexKind = Corner::kIndex;
    c.vertex = FromEnd(std::trunc(number), verticesSoFar);
  } else {
    c.vertexKind = Corner::kBad;
  }
  if (slash == std::string::npos) {
    c.texKind = Corner::kTexSame;
    return c;
  }
  size_t second = field.find('/', slash + 1);
  std::string piece = field.substr(slash + 1, second == std::string::npos ? std::string::npos
                                                                          : second - slash - 1);
  if (piece.empty()) {
    c.texKind = Corner::kTexSame;
  } else if (ParseLeadingNumber(piece.c_str(), number)) {
    c.texKind = Corner::kTexIndex;
    c.tex = FromEnd(std::trunc(number), texCoordsSoFar);
  }
  return c;
}

// 0-based index for a 1-based file number, or -1 when it lies outside count.
int ResolveIndex(double fileNumber, size_t count) {
  if (!(fileNumber >= 1) || fileNumber > static_cast<double>(count)) return -1;
  return static_cast<int>(fileNumber) - 1;
}

}  // namespace

void ParseVertexLine(const wxString& line, double& x, double& y, double& z) {
  std::vector<std::string> fields = SplitAtBlanks(line);
  double* out[3] = {&x, &y, &z};
  for (size_t k = 0; k < 3; ++k) *out[k] = k + 1 < fields.size() ? NumberOrZero(fields[k + 1]) : 0;
}

void ReadObjLines(const wxArrayString& lines, MeshArray& mesh) {
  std::vector<PendingFace> faces;
  for (const wxString& line : lines) {
    if (line.length() < 2) continue;
    wxUniChar first = line[0], second = line[1];
    if (first == 'v' && IsBlank(second)) {
      double x, y, z;
      ParseVertexLine(line, x, y, z);
      mesh.x.push_back(x);
      mesh.y.push_back(z);
      mesh.z.push_back(y);
    } else if (first == 'v' && second == 't') {
      std::vector<std::string> fields = SplitAtBlanks(line);
      mesh.u.push_back(fields.size() > 1 ? NumberOrZero(fields[1]) : 0);
      mesh.v.push_back(fields.size() > 2 ? NumberOrZero(fields[2]) : 0);
    } else if (first == 'f' && IsBlank(second)) {
      std::vector<std::string> fields = SplitAtBlanks(line);
      PendingFace face;
      for (size_t k = 0; k < 4 && k + 1 < fields.size(); ++k)
        face.corner[k] = ParseCorner(fields[k + 1], mesh.x.size(), mesh.u.size());
      faces.push_back(face);
    }
  }

  // Faces may name vertices that come later in the file, so indices are checked only now.
  const size_t vertexCount = mesh.x.size();
  const size_t texCount = std::min(mesh.u.size(), mesh.v.size());
  for (const PendingFace& face : faces) {
    int vertex[4], tex[4];
    bool keep = true;
    for (int k = 0; k < 4 && keep; ++k) {
      const Corner& c = face.corner[k];
      if (c.vertexKind == Corner::kAbsent && k == 3) {
        vertex[k] = kAbsentVertex;
        tex[k] = kNoTexture;
        continue;
      }
      vertex[k] = c.vertexKind == Corner::kIndex ? ResolveIndex(c.vertex, vertexCount) : -1;
      if (vertex[k] < 0) {
        keep = false;
        break;
      }
      switch (c.texKind) {
        case Corner::kTexSame: tex[k] = static_cast<size_t>(vertex[k]) < texCount ? vertex[k] : kNoTexture; break;
        case Corner::kTexIndex: tex[k] = ResolveIndex(c.tex, texCount); break;
        default: tex[k] = kNoTexture; break;
      }
    }
    if (!keep) continue;
    for (int k = 0; k < 4; ++k) {
      mesh.faceVertex[k].push_back(vertex[k]);
      mesh.faceTex[k].push_back(tex[k]);
    }
  }
}

void ReadObjFile(const wxString& path, MeshArray& mesh) {
  wxLogNull quiet;  // a missing or unreadable file is silently nothing
  wxTextFile file;
  if (!wxFileExists(path) || !file.Open(path)) return;
  wxArrayString lines;
  lines.reserve(file.GetLineCount());
  for (size_t i = 0; i < file.GetLineCount(); ++i) lines.push_back(file[i]);
  file.Close();
  ReadObjLines(lines, mesh);
}
