#pragma once
#include "model/MeshArray.h"

/// Replaces mesh with the fixture's emitting area in the plane y = 0: shape 0 a
/// width x height quad, shape 1 a 32-segment disc (centre vertex 0, rim 1..32, a fan
/// of triangles whose absent fourth corner is vertex -1, texture 0). Any other shape
/// leaves the mesh empty.
void BuildAreaMesh(int shape, double width, double height, MeshArray& mesh);
