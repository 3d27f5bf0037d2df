#include "model/ObjWriter.h"

#include <algorithm>
#include <string>

#include "model/AtomicFile.h"
#include "model/Number.h"

namespace {

void Line(std::string& out, const std::string& text) {
  out += text;
  out += "\r\n";
}

}  // namespace

std::string ObjFileBytes(const MeshArray& mesh) {
  // Lists of unequal length are cut to the shortest, so nothing is read past an end.
  const size_t vertices = std::min({mesh.x.size(), mesh.y.size(), mesh.z.size()});
  const size_t texCoords = std::min(mesh.u.size(), mesh.v.size());
  size_t faces = mesh.faceVertex[0].size();
  for (int k = 0; k < 4; ++k)
    faces = std::min({faces, mesh.faceVertex[k].size(), mesh.faceTex[k].size()});

  std::string out;
  Line(out, "#object file created in Beamwright edit");
  Line(out, "");
  for (size_t i = 0; i < vertices; ++i)
    Line(out, "v " + FormatFixed(mesh.x[i]) + " " + FormatFixed(mesh.z[i]) + " " +
                  FormatFixed(mesh.y[i]));
  for (size_t j = 0; j < texCoords; ++j)
    Line(out, "vt " + FormatFixed(mesh.u[j]) + " " + FormatFixed(mesh.v[j]));
  Line(out, "s off");

  for (size_t f = 0; f < faces; ++f) {
    const int corners = mesh.faceVertex[3][f] >= 0 ? 4 : 3;
    // A texture number of 0 or beyond the list is not valid OBJ: such a face goes
    // without texture numbers, as "f v v v".
    bool textured = true;
    for (int k = 0; k < corners; ++k) {
      const int t = mesh.faceTex[k][f];
      if (t < 0 || static_cast<size_t>(t) >= texCoords) textured = false;
    }
    std::string line = "f";
    for (int k = 0; k < corners; ++k) {
      line += " " + FormatInt(static_cast<long long>(mesh.faceVertex[k][f]) + 1);
      if (textured) line += "/" + FormatInt(static_cast<long long>(mesh.faceTex[k][f]) + 1);
    }
    Line(out, line);
  }
  return out;
}

bool WriteObjFile(const wxString& path, const MeshArray& mesh) {
  return WriteFileAtomically(path, ObjFileBytes(mesh));
}
