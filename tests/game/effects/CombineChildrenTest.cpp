/*
 * Runs CombineChildren on small groups of pieces and checks what it merges and what it leaves
 * alone. Block holds an engine, a root and three materials; Piece adds children, and Run adds the
 * component and steps the one frame in which the merge happens. Pieces are joined by material:
 * several materials give a "Combined mesh" child each, while a single one fills the root itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/CombineChildren.h"

using namespace ish;

namespace {

// A mesh whose sub-mesh k holds k + 1 triangles, so a combined mesh tells which it took.
MeshPtr Steps(int subMeshes) {
  auto m = std::make_shared<Mesh>();
  for (int k = 0; k < subMeshes; ++k) {
    SubMesh s;
    for (int t = 0; t <= k; ++t) {
      // Sub-meshes share one vertex list, so indices start from its size before this triangle is
      // added. Steps(2) makes 1 + 2 = 3 triangles on 9 vertices, and its second sub-mesh starts at
      // index 3.
      uint32_t base = static_cast<uint32_t>(m->vertices.size());
      m->vertices.insert(m->vertices.end(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
      m->normals.insert(m->normals.end(), 3, {0, 0, -1});
      s.indices.insert(s.indices.end(), {base, base + 1, base + 2});
    }
    m->subMeshes.push_back(s);
  }
  return m;
}

struct Block {
  // Declared first because root is created from it during initialisation.
  Engine engine{EngineConfig{.echoLog = false}};
  GameObject* root = engine.CreateObject("Block");
  MaterialPtr a = std::make_shared<Material>(), b = std::make_shared<Material>(), c = std::make_shared<Material>();

  MeshRenderer* Piece(const std::string& name, MeshPtr mesh, std::vector<MaterialPtr> mats, Vec3 at = {}) {
    GameObject* g = engine.CreateObject(name, root);
    g->transform().localPosition = at;
    g->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* r = g->AddComponent<MeshRenderer>();
    r->materials = std::move(mats);
    return r;
  }
  std::vector<GameObject*> Combined() {
    std::vector<GameObject*> out;
    for (int i = 0; i < root->transform().childCount(); ++i)
      if (GameObject* g = root->transform().GetChild(i)->gameObject(); g->name == "Combined mesh") out.push_back(g);
    return out;
  }
  void Run() {
    // Pieces must be added before Run, since the merge takes the children present when the step
    // runs.
    root->AddComponent<CombineChildren>()->generateTriangleStrips = false;
    engine.Step(1);
  }
};

TEST(CombineChildren, ThreeMaterialsOnTwoSubMeshesTakeSubMeshZeroOneAndOneAgain) {
  Block w;
  MeshRenderer* piece = w.Piece("Piece", Steps(2), {w.a, w.b, w.c});
  w.Run();
  std::vector<GameObject*> made = w.Combined();
  ASSERT_EQ(made.size(), 3u);
  std::vector<size_t> tris;
  for (GameObject* g : made) tris.push_back(g->GetComponent<MeshFilter>()->sharedMesh()->TriangleCount());
  // A material beyond the last sub-mesh takes the last one again: materials 0, 1, 2 use sub-meshes
  // 0, 1, 1, which hold 1, 2 and 2 triangles.
  EXPECT_EQ(tris, (std::vector<size_t>{1, 2, 2}));
  EXPECT_EQ(made[0]->GetComponent<MeshRenderer>()->materials[0], w.a);
  EXPECT_EQ(made[2]->GetComponent<MeshRenderer>()->materials[0], w.c);
  EXPECT_FALSE(piece->enabled()) << "the piece is drawn by the combined meshes now";
}

TEST(CombineChildren, OneMaterialFillsTheObjectItselfPlacedInItsSpace) {
  Block w;
  w.root->transform().localPosition = {10, 0, 0};
  w.Piece("Left", Steps(1), {w.a}, {-2, 0, 0});
  w.Piece("Right", Steps(1), {w.a}, {2, 0, 0});
  w.Run();
  EXPECT_TRUE(w.Combined().empty()) << "no new object for a single material";
  auto* filter = w.root->GetComponent<MeshFilter>();
  auto* renderer = w.root->GetComponent<MeshRenderer>();
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(renderer, nullptr);
  EXPECT_TRUE(renderer->enabled());
  EXPECT_EQ(renderer->materials, std::vector<MaterialPtr>{w.a});
  MeshPtr m = filter->sharedMesh();
  EXPECT_EQ(m->TriangleCount(), 2u);
  // Each triangle spans x from 0 to 1, so the pieces at -2 and 2 reach from -2 to 2 + 1 = 3. World
  // space would give 8 and 13.
  EXPECT_FLOAT_EQ(m->BoundsMin().x, -2) << "in the block's own space, not the world's";
  EXPECT_FLOAT_EQ(m->BoundsMax().x, 3);
}

TEST(CombineChildren, HiddenOrEmptyPiecesAreLeftAsTheyWere) {
  Block w;
  w.Piece("Shown", Steps(1), {w.a});
  MeshRenderer* off = w.Piece("Off", Steps(1), {w.b});
  off->SetEnabled(false);
  MeshRenderer* empty = w.Piece("Empty", nullptr, {w.c});
  MeshRenderer* inactive = w.Piece("Inactive", Steps(1), {w.c});
  inactive->gameObject()->SetActive(false);
  w.Run();
  EXPECT_FALSE(off->enabled());
  EXPECT_TRUE(empty->enabled()) << "a filter without a mesh is not touched";
  EXPECT_TRUE(inactive->enabled());
  // The skipped pieces use other materials, so merging one of them would also have produced
  // separate "Combined mesh" objects.
  EXPECT_EQ(w.root->GetComponent<MeshFilter>()->sharedMesh()->TriangleCount(), 1u) << "only the shown piece";
  EXPECT_TRUE(w.Combined().empty());
}

}  // namespace
