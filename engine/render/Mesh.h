#pragma once
// Mesh data: vertex arrays shared by every sub-mesh, and per sub-mesh an index list. A
// renderer draws sub-mesh k with its material k (the last material repeats when there are
// fewer). Meshes are shared: filters holding the same MeshPtr draw the same data, so a change
// shows everywhere; copy the Mesh first to change one object's. The window keeps each mesh
// uploaded: after changing the arrays of a mesh already drawn, call MarkChanged().
//
//   vertices[i], normals[i], uv[i]  one vertex (normals and uv: empty, or one per vertex)
//   subMeshes[k].indices            triangles (3 per triangle) or one triangle strip, where
//                                   kStripRestart starts a new strip
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Matrix4x4.h"

namespace ish {

enum class MeshTopology { Triangles, TriangleStrip };

struct SubMesh {
  MeshTopology topology = MeshTopology::Triangles;
  std::vector<uint32_t> indices;
};

struct Mesh {
  static constexpr uint32_t kStripRestart = 0xFFFFFFFFu;

  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;  ///< texture coordinates, 0..1 across a face
  std::vector<SubMesh> subMeshes;
  uint32_t revision = 0;  ///< counts changes; the window uploads a mesh again when it moves on

  void MarkChanged() { ++revision; }

  int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  // Sub-mesh `k` as a plain triangle list (strips unrolled, degenerate triangles dropped).
  std::vector<uint32_t> Triangles(int k) const;
  size_t TriangleCount() const;
  // Axis-aligned bounds of the vertices (both zero for an empty mesh).
  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;
  Vec3 BoundsSize() const { return BoundsMax() - BoundsMin(); }
  // Empty, or what is inconsistent (an index past the vertices, arrays of other lengths).
  std::string Validate() const;

  // Appends sub-mesh `k` of `src` placed by `m` as one sub-mesh of this mesh (or, with
  // `into` >= 0, onto the end of that existing sub-mesh). Normals follow `m`'s normal matrix.
  void Append(const Mesh& src, int k, const Matrix4x4& m, int into = -1);
  // Recomputes smooth normals from the triangles.
  void RecalculateNormals();
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace ish
