/*
 * Supplies the mesh collider's triangles, from the component's own arrays or else from the
 * primitive its object's MeshFilter names, and takes the local bounds from those same triangles.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PrimitiveMesh.h"

namespace ish {

ISH_COMPONENT(MeshCollider)

void MeshCollider::Bind(TypeBuilder<MeshCollider>& b) {
  b.Base<Collider>().Field("vertices", &MeshCollider::vertices).Field("triangles", &MeshCollider::triangles);
}

namespace {
// The primitive named by the object's mesh filter, read by name so physics needs no renderer.
// A mesh asset (no triangles known here) reads as its unit box.
std::string PrimitiveOf(const GameObject* go) {
  if (!go) return {};
  const Component* mf = go->GetComponent("MeshFilter");
  if (!mf || !mf->type()) return {};
  auto read = [&](const char* field) -> std::string {
    // FindField is asked of one type at a time, so fields declared on a base are reached by
    // climbing.
    for (const TypeInfo* t = mf->type(); t; t = t->Base())
      if (const FieldInfo* f = t->FindField(field)) {
        Json j = f->get(t->self(const_cast<Component*>(mf)), nullptr);
        return j.is_string() ? j.get<std::string>() : std::string{};
      }
    return {};
  };
  if (!read("mesh").empty()) return "box";
  return read("primitive");
}
}  // namespace

void MeshCollider::Triangles(std::vector<Vec3>& verts, std::vector<int>& tris) const {
  // Own geometry needs vertices and three indices, one triangle; with less, both arrays are passed
  // over for the primitive.
  if (!vertices.empty() && triangles.size() >= 3) {
    verts = vertices;
    tris = triangles;
    return;
  }
  PrimitiveTriangles(PrimitiveOf(gameObject()), verts, tris);
}

Bounds MeshCollider::LocalBounds() const {
  std::vector<Vec3> v;
  std::vector<int> t;
  Triangles(v, t);
  if (v.empty()) return {};
  // Starting from a vertex, not zero, keeps the origin out: x from 2 to 6 gives centre 4, size 4.
  Vec3 lo = v[0], hi = v[0];
  for (Vec3 p : v) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return {(lo + hi) * 0.5f, hi - lo};
}

}  // namespace ish
