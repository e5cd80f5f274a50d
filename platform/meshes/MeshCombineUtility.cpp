/*
 * Appends the chosen sub-mesh of each usable instance to one output mesh, transformed by that
 * instance's matrix. A first pass over the instances settles which vertex arrays the result can
 * carry; a second copies vertices and renumbered triangles piece by piece. If strips are wanted,
 * the finished index list is then reordered and converted as a whole.
 */
#include "platform/meshes/MeshCombineUtility.h"

#include <meshoptimizer.h>

#include <limits>

namespace ish {

namespace {

constexpr uint32_t kUnused = std::numeric_limits<uint32_t>::max();

bool Mirrors(const Matrix4x4& m) {
  // The sign of the transformed axes' triple product is negative when the matrix mirrors. Scaling
  // by (-1, 1, 1) gives a cross product of (0, 0, -1) and a dot of -1, so true.
  return Dot(Cross(m.MultiplyVector({1, 0, 0}), m.MultiplyVector({0, 1, 0})), m.MultiplyVector({0, 0, 1})) < 0;
}

// Copies the vertices `tris` uses (once each) and appends the triangles, renumbered.
void AddPiece(Mesh& out, const Mesh& src, const std::vector<uint32_t>& tris, const Matrix4x4& m,
              std::vector<uint32_t>& remap, bool withNormals, bool withUv) {
  // Reset for each piece, because source indices mean something only within their own mesh; pieces
  // therefore never share vertices.
  remap.assign(src.vertices.size(), kUnused);
  const Matrix4x4 nm = m.NormalMatrix();
  const bool flip = Mirrors(m);  // a mirror turns the winding inside out
  std::vector<uint32_t>& idx = out.subMeshes[0].indices;
  // One or two leftover indices at the end are ignored: seven indices give two triangles.
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    uint32_t corner[3];
    bool ok = true;
    for (size_t j = 0; j < 3; ++j) {
      uint32_t v = tris[t + j];
      if (v >= src.vertices.size()) {
        ok = false;  // a broken source triangle is dropped, never read past the arrays
        break;
      }
      if (remap[v] == kUnused) {
        remap[v] = static_cast<uint32_t>(out.vertices.size());
        out.vertices.push_back(m.MultiplyPoint(src.vertices[v]));
        if (withNormals)
          out.normals.push_back(v < src.normals.size() ? nm.MultiplyVector(src.normals[v]).Normalized() : Vec3{});
        if (withUv) out.uv.push_back(v < src.uv.size() ? src.uv[v] : Vec2{});
      }
      corner[j] = remap[v];
    }
    if (!ok) continue;
    if (flip) std::swap(corner[1], corner[2]);
    idx.insert(idx.end(), {corner[0], corner[1], corner[2]});
  }
}

}  // namespace

MeshPtr MeshCombineUtility::Combine(const std::vector<MeshInstance>& instances, bool generateStrips) {
  auto out = std::make_shared<Mesh>();
  out->name = "Combined mesh";
  out->subMeshes.resize(1);
  // Normals and uv are kept only when every piece has them, so arrays stay one per vertex.
  bool withNormals = true, withUv = true, any = false;
  for (const auto& in : instances) {
    if (!in.mesh || in.subMeshIndex < 0 || in.subMeshIndex >= in.mesh->subMeshCount()) continue;
    any = true;
    withNormals = withNormals && in.mesh->normals.size() == in.mesh->vertices.size();
    withUv = withUv && in.mesh->uv.size() == in.mesh->vertices.size();
  }
  if (!any) return out;
  std::vector<uint32_t> remap;
  for (const auto& in : instances) {
    // Must stay the same test as in the first pass, or a piece could be added that the normals and
    // uv flags never took into account.
    if (!in.mesh || in.subMeshIndex < 0 || in.subMeshIndex >= in.mesh->subMeshCount()) continue;
    AddPiece(*out, *in.mesh, in.mesh->Triangles(in.subMeshIndex), in.transform, remap, withNormals, withUv);
  }
  if (!withNormals) out->normals.clear();
  if (!withUv) out->uv.clear();

  std::vector<uint32_t>& idx = out->subMeshes[0].indices;
  if (generateStrips && !idx.empty()) {
    const size_t vcount = out->vertices.size();
    std::vector<uint32_t> cached(idx.size());
    meshopt_optimizeVertexCache(cached.data(), idx.data(), idx.size(), vcount);
    std::vector<uint32_t> strip(meshopt_stripifyBound(idx.size()));
    // The buffer starts at the worst-case size, then shrinks to the index count actually written.
    strip.resize(meshopt_stripify(strip.data(), cached.data(), cached.size(), vcount, Mesh::kStripRestart));
    idx = std::move(strip);
    out->subMeshes[0].topology = MeshTopology::TriangleStrip;
  }
  return out;
}

}  // namespace ish
