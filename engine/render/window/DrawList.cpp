/*
 * Sorts a camera's renderers into draw lists. Collect starts afresh on each call, skips renderers
 * that cannot be drawn, and tests each remaining one's world box against the view, and its
 * shadow's reach when it casts one. Survivors are stored once in items_, and the other lists hold
 * indices into it; only the local mesh bounds carry over between calls.
 */
#include "engine/render/window/DrawList.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"

namespace ish::gl {

namespace {
// The range check comes first because shifting by a negative or too large count is undefined.
bool Seen(const Camera& cam, const GameObject& g) {
  return g.layer >= 0 && g.layer <= 31 && ((cam.cullingMask >> g.layer) & 1);
}

bool SeeThrough(MeshRenderer& r) {
  float a = r.color.a;
  const auto& mats = r.sharedMaterials();
  if (!mats.empty() && mats.front()) a *= mats.front()->color.a;
  return a < 0.99f;
}

// Shadows are flattened onto the ground; a caster lying in it throws none.
bool ThrowsShadow(const DrawItem& d) { return d.bounds.max.y >= 0.05f; }
}  // namespace

const Aabb& DrawList::LocalBounds(const MeshPtr& mesh) {
  // Entries are keyed by address, so the stamp decides whether a stored box still belongs to this
  // mesh; a new entry starts blank and is filled below.
  KnownBounds& k = bounds_[mesh.get()];
  if (!k.stamp.Matches(mesh)) k = {MeshStamp::Of(mesh), {mesh->BoundsMin(), mesh->BoundsMax()}};
  return k.local;
}

void DrawList::Collect(const std::vector<MeshRenderer*>& renderers, const Camera& cam, float aspect, Vec3 travel,
                       bool shadows) {
  items_.clear();
  opaque_.clear();
  seeThrough_.clear();
  casters_.clear();
  culled_ = 0;
  if (bounds_.size() > 4096)  // meshes made and dropped over a long game
    std::erase_if(bounds_, [](const auto& kv) { return kv.second.stamp.Gone(); });
  const Frustum view = Frustum::Of(cam, aspect);
  for (MeshRenderer* r : renderers) {
    GameObject* g = r->gameObject();
    const MeshFilter* f = g->GetComponent<MeshFilter>();
    if (!r->enabled() || !f || !Seen(cam, *g)) continue;
    MeshPtr mesh = f->sharedMesh();
    if (!mesh || mesh->vertices.empty() || mesh->normals.size() != mesh->vertices.size()) continue;
    DrawItem d;
    d.renderer = r;
    d.world = LocalToWorldMatrix(g->transform());
    d.bounds = LocalBounds(mesh).Transformed(d.world);
    d.mesh = std::move(mesh);
    const Vec3 x = d.world.MultiplyVector({1, 0, 0}), y = d.world.MultiplyVector({0, 1, 0}),
               z = d.world.MultiplyVector({0, 0, 1});
    // The sign of the axes' triple product: scale (-1,1,1) gives -1, mirrored, while two negative
    // axes cancel out and give a positive value.
    d.mirrored = Dot(Cross(x, y), z) < 0;
    d.closed = f->mesh.empty() && f->primitive != PrimitiveType::Plane && d.mesh == PrimitiveMesh(f->primitive);
    d.inView = view.Sees(d.bounds);
    const bool caster = shadows && r->castShadows && ThrowsShadow(d) && view.Sees(ShadowReach(d.bounds, travel));
    if (!d.inView && !caster) {
      ++culled_;
      continue;
    }
    d.seeThrough = SeeThrough(*r);
    // The index the item gets once pushed below. A caster outside the view goes into casters_
    // alone, so its shadow is drawn without its mesh.
    const size_t at = items_.size();
    if (d.inView) (d.seeThrough ? seeThrough_ : opaque_).push_back(at);
    if (caster) casters_.push_back(at);
    items_.push_back(std::move(d));
  }
}

}  // namespace ish::gl
