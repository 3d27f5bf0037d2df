// Feeds arbitrary bytes through the OBJ reader as a file and checks that the mesh it
// builds never holds an index outside its arrays.
#include "editor/ObjReader.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& ScratchPath() {
  static const std::string path = "/tmp/lumavar-objfuzz-" + std::to_string(getpid()) + ".obj";
  return path;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "mesh invariant broken: %s\n", what);
    abort();
  }
}

void CheckMesh(const MeshArray& mesh) {
  const size_t vertices = mesh.x.size(), texCoords = mesh.u.size(), faces = mesh.faceVertex[0].size();
  Check(mesh.y.size() == vertices && mesh.z.size() == vertices, "vertex arrays differ");
  Check(mesh.v.size() == texCoords, "texture arrays differ");
  for (int k = 0; k < 4; ++k)
    Check(mesh.faceVertex[k].size() == faces && mesh.faceTex[k].size() == faces, "face arrays differ");
  for (size_t f = 0; f < faces; ++f) {
    for (int k = 0; k < 4; ++k) {
      const int vi = mesh.faceVertex[k][f], ti = mesh.faceTex[k][f];
      if (k == 3 && vi < 0) {
        Check(vi == -2 && ti == -1, "absent corner marker");
        continue;
      }
      Check(vi >= 0 && static_cast<size_t>(vi) < vertices, "vertex index out of range");
      Check(ti == -1 || (ti >= 0 && static_cast<size_t>(ti) < texCoords), "texture index out of range");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = fopen(ScratchPath().c_str(), "wb");
  if (!file) return 0;
  fwrite(data, 1, size, file);
  fclose(file);
  MeshArray mesh;
  ReadObjFile(wxString::FromUTF8(ScratchPath()), mesh);
  remove(ScratchPath().c_str());  // libFuzzer leaves through _Exit, so no clean-up at exit
  CheckMesh(mesh);
  return 0;
}
