#pragma once
// Meshes uploaded once into GL buffers (positions, normals, texture coordinates and every
// sub-mesh's triangles), so a frame sends no vertex data. A mesh whose vertex arrays were
// replaced, or that was marked changed, is uploaded again; buffers of meshes no longer held anywhere are freed. Needs the
// window's GL context current.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/window/MeshStamp.h"

namespace ish::gl {

struct MeshBuffer {
  unsigned vbo = 0, ibo = 0;
  size_t normalsAt = 0, uvAt = 0;  ///< byte offsets into vbo
  bool hasUv = false;
  struct Range {
    size_t first = 0;  ///< index offset into ibo
    size_t count = 0;  ///< indices (3 per triangle)
  };
  std::vector<Range> subMeshes;
};

class GlMeshes {
 public:
  GlMeshes() = default;
  ~GlMeshes();
  GlMeshes(const GlMeshes&) = delete;
  GlMeshes& operator=(const GlMeshes&) = delete;

  const MeshBuffer& Get(const MeshPtr& mesh);
  // Frees the buffers of meshes nobody holds any more (once a frame is enough).
  void Sweep();

 private:
  struct Entry {
    MeshStamp stamp;
    MeshBuffer buffer;
  };
  static void Upload(const Mesh& m, MeshBuffer& b);
  static void Free(MeshBuffer& b);
  std::unordered_map<const Mesh*, Entry> byMesh_;
};

}  // namespace ish::gl
