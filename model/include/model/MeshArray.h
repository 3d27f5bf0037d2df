#pragma once
#include <cstddef>
#include <vector>

/// A fixture mesh as thirteen growable arrays. Indices are 0-based; a face whose
/// corner-3 vertex index is negative is a triangle. A texture index of -1 means
/// "no texture coordinate" for that corner.
struct MeshArray {
  std::vector<double> x, y, z;  // vertices (y is the OBJ file's z, z its y)
  std::vector<double> u, v;     // texture coordinates
  std::vector<int> faceTex[4];     // per face, texture index of corners 0..3
  std::vector<int> faceVertex[4];  // per face, vertex index of corners 0..3

  /// Empties all thirteen arrays and gives their storage back (capacity 0).
  void Clear() {
    std::vector<double>().swap(x);
    std::vector<double>().swap(y);
    std::vector<double>().swap(z);
    std::vector<double>().swap(u);
    std::vector<double>().swap(v);
    for (int i = 0; i < 4; ++i) {
      std::vector<int>().swap(faceTex[i]);
      std::vector<int>().swap(faceVertex[i]);
    }
  }
  std::size_t VertexCount() const { return x.size(); }
  std::size_t TexCoordCount() const { return u.size(); }
  std::size_t FaceCount() const { return faceVertex[0].size(); }
};
