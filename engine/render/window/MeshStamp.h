#pragma once
// What a window-side cache keeps to know a mesh is still the one it measured or uploaded: a new
// mesh at a freed mesh's address, a regrown vertex list or a marked change all tell apart.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/render/Mesh.h"

namespace ish::gl {

struct MeshStamp {
  std::weak_ptr<Mesh> mesh;
  const Vec3* data = nullptr;
  size_t count = 0;
  uint32_t revision = 0;

  static MeshStamp Of(const MeshPtr& m) { return {m, m->vertices.data(), m->vertices.size(), m->revision}; }
  bool Matches(const MeshPtr& m) const {
    return mesh.lock() == m && data == m->vertices.data() && count == m->vertices.size() && revision == m->revision;
  }
  bool Gone() const { return mesh.expired(); }
};

}  // namespace ish::gl
