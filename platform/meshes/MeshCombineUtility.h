#pragma once
// Merges placed pieces of meshes into one mesh, so static scenery that shares a material is
// drawn in one call.
//
//   std::vector<MeshInstance> parts = {{crate, 0, placeA}, {crate, 1, placeB}};
//   MeshPtr one = MeshCombineUtility::Combine(parts, /*generateStrips=*/true);
//
// The result has one sub-mesh holding every piece's triangles, carried into the combining
// object's space by each piece's matrix. Only the vertices a piece's triangles use are copied.
// With strips on, the triangles are reordered for the vertex cache and joined into triangle
// strips (Mesh::kStripRestart between strips); otherwise they stay a plain list.
#include <vector>

#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace ish {

struct MeshInstance {
  MeshPtr mesh;                ///< the source; a null mesh is skipped
  int subMeshIndex = 0;        ///< which of its sub-meshes; out of range is skipped
  Matrix4x4 transform;         ///< source space to the combining object's space
};

class MeshCombineUtility {
 public:
  // Never null: an empty mesh (no vertices, one empty sub-mesh) when nothing usable was given.
  static MeshPtr Combine(const std::vector<MeshInstance>& instances, bool generateStrips);
};

}  // namespace ish
