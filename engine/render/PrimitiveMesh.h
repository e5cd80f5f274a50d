#pragma once
// The built-in primitives as indexed meshes with normals and texture coordinates, one
// sub-mesh each, sized as MeshFilter documents them. Faces wind clockwise seen from outside.
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace ish {

// The shared mesh of a primitive (null for PrimitiveType::None). Built once per process and
// never changed: copy it before editing.
MeshPtr PrimitiveMesh(PrimitiveType type);

}  // namespace ish
