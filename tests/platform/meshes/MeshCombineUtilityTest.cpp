/*
 * Merges small meshes and checks the single mesh that comes out, as a triangle list or as a strip.
 * Faces and Winding reduce a mesh to forms that can be compared whatever order its vertices or
 * triangles are stored in. TwoPartMesh supplies a source whose two sub-meshes share no vertices,
 * so anything carried over from the wrong part shows in the counts or bounds. The remaining tests
 * cover mirrored placement, input that cannot be used and pieces with differing vertex data.
 */
#include "platform/meshes/MeshCombineUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "engine/render/PrimitiveMesh.h"

namespace ish {
namespace {

using Tri = std::array<float, 9>;

// Each triangle as its three corner positions, starting from its smallest corner so the
// same face in another vertex order compares equal while its winding still counts.
std::multiset<Tri> Faces(const Mesh& m, int k) {
  // A multiset, so a face that is lost or written twice changes the result.
  std::multiset<Tri> out;
  std::vector<uint32_t> t = m.Triangles(k);
  auto key = [](Vec3 v) { return std::array<float, 3>{v.x, v.y, v.z}; };
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    std::array<Vec3, 3> c{m.vertices[t[i]], m.vertices[t[i + 1]], m.vertices[t[i + 2]]};
    size_t first = 0;
    for (size_t j = 1; j < 3; ++j)
      if (key(c[j]) < key(c[first])) first = j;
    Tri f;
    for (size_t j = 0; j < 3; ++j) {
      // Stepping round from the smallest corner keeps the cyclic order: B, C, A becomes A, B, C,
      // while the reversed A, C, B stays different.
      Vec3 v = c[(first + j) % 3];
      // Rounded so float noise from the matrix does not split equal corners.
      f[j * 3] = std::round(v.x * 1000) / 1000;
      f[j * 3 + 1] = std::round(v.y * 1000) / 1000;
      f[j * 3 + 2] = std::round(v.z * 1000) / 1000;
    }
    out.insert(f);
  }
  return out;
}

// +1 when a triangle's corners turn the same way as its vertex normal says, else -1.
int Winding(const Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  // Only the first corner's normal is used, which is enough for flat faces; a triangle without
  // area counts as -1.
  Vec3 n = Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
  return Dot(n, m.normals[a]) > 0 ? 1 : -1;
}

Mesh TwoPartMesh() {
  // A quad in sub-mesh 0 and a separate triangle in sub-mesh 1.
  Mesh m;
  // Vertices 0 to 3 belong to the quad and 4 to 6 to the triangle. Both parts turn
  // counter-clockwise seen from +z, matching their normals.
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
  m.normals.assign(m.vertices.size(), Vec3{0, 0, 1});
  m.uv.assign(m.vertices.size(), Vec2{0.5f, 0.5f});
  m.subMeshes = {{MeshTopology::Triangles, {0, 1, 2, 0, 2, 3}}, {MeshTopology::Triangles, {4, 5, 6}}};
  return m;
}

TEST(MeshCombineUtility, PiecesArePlacedAndStripsKeepEveryFaceAndItsWinding) {
  MeshPtr box = PrimitiveMesh(PrimitiveType::Box);
  ASSERT_TRUE(box);
  std::vector<MeshInstance> parts = {
      {box, 0, Matrix4x4::TRS({10, 0, 0}, Quat::Euler(0, 90, 0), {1, 1, 1})},
      {box, 0, Matrix4x4::TRS({0, 5, 0}, Quat{}, {2, 1, 3})},
  };
  MeshPtr list = MeshCombineUtility::Combine(parts, false);
  MeshPtr strip = MeshCombineUtility::Combine(parts, true);
  ASSERT_EQ(list->subMeshCount(), 1);
  ASSERT_EQ(strip->subMeshCount(), 1);
  EXPECT_EQ(list->subMeshes[0].topology, MeshTopology::Triangles);
  EXPECT_EQ(strip->subMeshes[0].topology, MeshTopology::TriangleStrip);
  EXPECT_EQ(list->TriangleCount(), 2 * box->TriangleCount());
  EXPECT_EQ(list->Validate(), "");
  EXPECT_EQ(strip->Validate(), "");
  // The pieces sit where their matrices put them.
  Vec3 lo = list->BoundsMin(), hi = list->BoundsMax();
  // The second box is scaled by 2, 1, 3 about x = 0, so it reaches x = -1 and z = -1.5, and its
  // top is 5 + 0.5. The first, turned at x = 10, ends at 10.5.
  EXPECT_NEAR(lo.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hi.x, 10.5f, 1e-4f);
  EXPECT_NEAR(lo.z, -1.5f, 1e-4f);
  EXPECT_NEAR(hi.y, 5.5f, 1e-4f);
  // Strips are a re-encoding: the same faces, each wound the same way.
  EXPECT_EQ(Faces(*strip, 0), Faces(*list, 0));
  EXPECT_EQ(Faces(*list, 0).size(), list->TriangleCount());
}

TEST(MeshCombineUtility, TakesOnlyTheChosenSubMeshAndItsVertices) {
  auto two = std::make_shared<Mesh>(TwoPartMesh());
  struct Case {
    int subMesh;
    size_t triangles;
    int vertices;
  };
  // The quad is two triangles on four corners, the other part one on three; an output of seven
  // vertices would mean unused ones came along.
  for (Case c : {Case{0, 2, 4}, Case{1, 1, 3}}) {
    MeshPtr out = MeshCombineUtility::Combine({{two, c.subMesh, Matrix4x4::Identity()}}, false);
    SCOPED_TRACE(c.subMesh);
    EXPECT_EQ(out->TriangleCount(), c.triangles);
    EXPECT_EQ(out->vertexCount(), c.vertices);
    EXPECT_EQ(out->normals.size(), out->vertices.size());
    EXPECT_EQ(out->uv.size(), out->vertices.size());
  }
  // Sub-mesh 1 lies at x 5..6 only.
  MeshPtr second = MeshCombineUtility::Combine({{two, 1, Matrix4x4::Identity()}}, true);
  EXPECT_NEAR(second->BoundsMin().x, 5.0f, 1e-6f);
}

TEST(MeshCombineUtility, AMirroringMatrixKeepsFacesTurnedOutward) {
  auto two = std::make_shared<Mesh>(TwoPartMesh());
  // Scaling x by -1 reverses the turn of every triangle but leaves the +z normals alone, so two
  // corners of each must be swapped to keep the source's winding of +1.
  Matrix4x4 mirror = Matrix4x4::TRS({}, Quat{}, {-1, 1, 1});
  MeshPtr out = MeshCombineUtility::Combine({{two, 0, mirror}}, false);
  const auto& idx = out->subMeshes[0].indices;
  ASSERT_EQ(idx.size(), 6u);
  int source = Winding(*two, 0, 1, 2);
  for (size_t i = 0; i < idx.size(); i += 3) EXPECT_EQ(Winding(*out, idx[i], idx[i + 1], idx[i + 2]), source);
}

TEST(MeshCombineUtility, UnusableInstancesAreSkippedAndNothingGivesAnEmptyMesh) {
  auto two = std::make_shared<Mesh>(TwoPartMesh());
  Mesh broken = TwoPartMesh();
  broken.subMeshes[1].indices = {4, 5, 99};  // one corner past the vertices
  auto bad = std::make_shared<Mesh>(broken);
  MeshPtr out = MeshCombineUtility::Combine(
      {{nullptr, 0, {}}, {two, 2, {}}, {two, -1, {}}, {bad, 1, {}}, {two, 1, {}}}, false);
  EXPECT_EQ(out->TriangleCount(), 1u);
  EXPECT_EQ(out->Validate(), "");
  MeshPtr none = MeshCombineUtility::Combine({}, true);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->vertexCount(), 0);
  // With no input the result is still a mesh with one empty sub-mesh, not null.
  EXPECT_EQ(none->subMeshCount(), 1);
  EXPECT_EQ(none->TriangleCount(), 0u);
}

TEST(MeshCombineUtility, PiecesWithoutNormalsDropNormalsForTheWhole) {
  auto two = std::make_shared<Mesh>(TwoPartMesh());
  Mesh plain = TwoPartMesh();
  plain.normals.clear();
  auto bare = std::make_shared<Mesh>(plain);
  // Normals must match the vertices one for one or be absent, and the second piece has none to
  // give. Both have uv, so that is kept.
  MeshPtr out = MeshCombineUtility::Combine({{two, 0, {}}, {bare, 1, {}}}, false);
  EXPECT_TRUE(out->normals.empty());
  EXPECT_EQ(out->uv.size(), out->vertices.size());
  EXPECT_EQ(out->Validate(), "");
}

}  // namespace
}  // namespace ish
