#pragma once
#include "model/MeshArray.h"
#include "model/TextFileLimit.h"

#include <string>

#include <wx/string.h>

/// Splits one "v" line at runs of blanks and tabs and reads fields 1, 2 and 3 as x, y
/// and z. A missing field, or one that holds no number, reads as 0.
void ParseVertexLine(const wxString& line, double& x, double& y, double& z);

/// Reads the OBJ file at path (any line ending, encoding detected) and appends its
/// vertices, texture coordinates and faces to mesh. The file's y and z are swapped.
/// Only "v", "vt" and "f" lines count, fields separated by blanks and tabs; faces keep
/// their first four corners, and a negative index counts back from the last vertex or
/// texture coordinate read before its line. Once all lines are read, a face whose first
/// three corners are not all inside the vertex arrays (or whose fourth is present and
/// outside) is dropped, and a texture index outside the texture arrays becomes -1. An
/// absent fourth corner is stored as vertex -2, texture -1.
/// A file that cannot be opened adds nothing and is false. One above limit (when it is
/// opened or as it grows while read), too large to be held, or with a line too long, adds
/// nothing either, and refusal (when given) says why. Tests pass a smaller limit.
bool ReadObjFile(const wxString& path, MeshArray& mesh, std::string* refusal = nullptr,
                 const TextFileLimit& limit = kObjFileLimit);
