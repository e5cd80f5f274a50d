/*
 * Turns sub-meshes into plain triangle lists and builds on that to count, merge and shade them.
 * Triangles is the common step: Append, RecalculateNormals and the counting of strips go through
 * it, so the strip rules live in one place. The methods that alter the arrays call MarkChanged.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace ish {

std::vector<uint32_t> Mesh::Triangles(int k) const {
  std::vector<uint32_t> out;
  if (k < 0 || k >= subMeshCount()) return out;
  const SubMesh& s = subMeshes[static_cast<size_t>(k)];
  if (s.topology == MeshTopology::Triangles) {
    // Leftover indices that make no full triangle are dropped: of 8 indices, 6 are copied.
    out.assign(s.indices.begin(), s.indices.end() - static_cast<std::ptrdiff_t>(s.indices.size() % 3));
    return out;
  }
  // A strip: each index after the first two makes a triangle, winding alternating.
  size_t runStart = 0;
  for (size_t i = 0; i < s.indices.size(); ++i) {
    if (s.indices[i] == kStripRestart) {
      runStart = i + 1;
      continue;
    }
    // Waits for two indices of the current strip, which also keeps the look-back below from
    // reaching before the array or across a restart marker.
    if (i < runStart + 2) continue;
    uint32_t a = s.indices[i - 2], b = s.indices[i - 1], c = s.indices[i];
    if (a == b || b == c || a == c) continue;
    // Parity counts from the start of the strip, so each strip begins with the same winding.
    // Indices 0 1 2 3 give (0, 1, 2) and then (2, 1, 3). Skipped degenerate triangles still
    // advance the parity.
    if ((i - runStart) % 2 == 0) out.insert(out.end(), {a, b, c});
    else out.insert(out.end(), {b, a, c});
  }
  return out;
}

size_t Mesh::TriangleCount() const {
  size_t n = 0;
  for (int k = 0; k < subMeshCount(); ++k) {
    const SubMesh& s = subMeshes[static_cast<size_t>(k)];
    // A strip has to be unrolled to be counted, because restarts and degenerate triangles add
    // indices but no triangles.
    n += s.topology == MeshTopology::Triangles ? s.indices.size() / 3 : Triangles(k).size() / 3;
  }
  return n;
}

Vec3 Mesh::BoundsMin() const {
  if (vertices.empty()) return {};
  // Starting from a real vertex, not from zero, keeps the origin out of the bounds of a mesh that
  // lies away from it.
  Vec3 r = vertices.front();
  for (Vec3 v : vertices) r = {std::min(r.x, v.x), std::min(r.y, v.y), std::min(r.z, v.z)};
  return r;
}

Vec3 Mesh::BoundsMax() const {
  if (vertices.empty()) return {};
  Vec3 r = vertices.front();
  for (Vec3 v : vertices) r = {std::max(r.x, v.x), std::max(r.y, v.y), std::max(r.z, v.z)};
  return r;
}

std::string Mesh::Validate() const {
  if (!normals.empty() && normals.size() != vertices.size()) return "normals: not one per vertex";
  if (!uv.empty() && uv.size() != vertices.size()) return "uv: not one per vertex";
  for (size_t k = 0; k < subMeshes.size(); ++k)
    for (uint32_t i : subMeshes[k].indices)
      if (i != kStripRestart && i >= vertices.size())
        return "subMeshes[" + std::to_string(k) + "]: index " + std::to_string(i) + " past the " +
               std::to_string(vertices.size()) + " vertices";
  return {};
}

// `src` must be a different mesh, since its vertices are walked while this one's grow. The whole
// vertex array of `src` is copied, including vertices that sub-mesh `k` does not use.
void Mesh::Append(const Mesh& src, int k, const Matrix4x4& m, int into) {
  MarkChanged();
  // Taken before any vertex is added: the copied indices are shifted by this much to reach their
  // new places.
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  const Matrix4x4 nm = m.NormalMatrix();
  // Keeps the rule that normals are absent or one per vertex. A mesh that already has vertices but
  // no normals stays without them; otherwise a source lacking normals contributes zero vectors.
  // The uv array follows the same rule.
  const bool hadNormals = !normals.empty() || vertices.empty();
  const bool hadUv = !uv.empty() || vertices.empty();
  for (size_t i = 0; i < src.vertices.size(); ++i) {
    vertices.push_back(m.MultiplyPoint(src.vertices[i]));
    if (hadNormals) normals.push_back(i < src.normals.size() ? nm.MultiplyVector(src.normals[i]).Normalized() : Vec3{});
    if (hadUv) uv.push_back(i < src.uv.size() ? src.uv[i] : Vec2{});
  }
  if (!hadNormals) normals.clear();
  if (!hadUv) uv.clear();
  std::vector<uint32_t> tris = src.Triangles(k);
  // A mirroring matrix turns the winding inside out; swap two corners to keep faces outward.
  const bool mirrored = Dot(Cross(m.MultiplyVector({1, 0, 0}), m.MultiplyVector({0, 1, 0})), m.MultiplyVector({0, 0, 1})) < 0;
  if (into < 0 || into >= subMeshCount()) {
    subMeshes.push_back({});
    into = subMeshCount() - 1;
  }
  SubMesh& dst = subMeshes[static_cast<size_t>(into)];
  if (dst.topology == MeshTopology::TriangleStrip) {  // keep a list: unroll what is there first
    dst.indices = Triangles(into);
    dst.topology = MeshTopology::Triangles;
  }
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    uint32_t a = tris[i] + base, b = tris[i + 1] + base, c = tris[i + 2] + base;
    // With scale (-1, 1, 1) the triple product above is -1, so the corners are swapped.
    if (mirrored) std::swap(b, c);
    dst.indices.insert(dst.indices.end(), {a, b, c});
  }
}

void Mesh::RecalculateNormals() {
  MarkChanged();
  normals.assign(vertices.size(), Vec3{});
  for (int k = 0; k < subMeshCount(); ++k) {
    std::vector<uint32_t> t = Triangles(k);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      if (t[i] >= vertices.size() || t[i + 1] >= vertices.size() || t[i + 2] >= vertices.size()) continue;
      // The cross product is left unnormalised, so larger triangles weigh more: doubling both
      // edges makes the contribution four times as long. Vertices that share a position but not an
      // index are not smoothed together.
      Vec3 n = Cross(vertices[t[i + 1]] - vertices[t[i]], vertices[t[i + 2]] - vertices[t[i]]);
      for (int j = 0; j < 3; ++j) normals[t[i + static_cast<size_t>(j)]] += n;
    }
  }
  for (Vec3& n : normals) n = n.Normalized();
}

}  // namespace ish
