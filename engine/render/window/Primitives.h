#pragma once
// Triangle lists of the built-in primitives, sized as MeshFilter documents them.
#include <vector>

#include "engine/render/MeshFilter.h"

namespace ish::gl {

struct Vertex {
  Vec3 position;
  Vec3 normal;
};

// Three vertices per triangle; empty for PrimitiveType::None.
std::vector<Vertex> BuildPrimitive(PrimitiveType type);

}  // namespace ish::gl
