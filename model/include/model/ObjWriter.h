#pragma once
#include <string>
#include <wx/string.h>
#include "model/MeshArray.h"

/// Writes mesh as a Wavefront OBJ text file (CR LF line ends, UTF-8), swapping y and z
/// and numbering from 1. A face with a corner whose texture index does not designate
/// a texture coordinate of the mesh is written with vertex numbers only. The old file
/// is replaced only once the whole new content is on disk; false when that failed.
bool WriteObjFile(const wxString& path, const MeshArray& mesh);
/// The bytes WriteObjFile writes, for a caller that writes them itself.
std::string ObjFileBytes(const MeshArray& mesh);
