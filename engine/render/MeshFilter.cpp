/*
 * Decides which mesh an object shows and how large it is, and translates primitive names.
 * sharedMesh tries the assigned mesh, then the named library mesh, then the primitive; LocalSize
 * follows the same order, so a change to one belongs in the other.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Engine.h"
#include "engine/render/Meshes.h"
#include "engine/render/PrimitiveMesh.h"

namespace ish {

ISH_COMPONENT(MeshFilter)

namespace {
// Both name conversions read this table. The error text in FromJson spells the names out
// separately and has to be kept in step.
constexpr struct {
  PrimitiveType type;
  const char* name;
} kNames[] = {{PrimitiveType::None, "none"},         {PrimitiveType::Box, "box"},
              {PrimitiveType::Sphere, "sphere"},     {PrimitiveType::Capsule, "capsule"},
              {PrimitiveType::Cylinder, "cylinder"}, {PrimitiveType::Plane, "plane"}};
}  // namespace

const char* ToString(PrimitiveType p) {
  for (auto& n : kNames)
    if (n.type == p) return n.name;
  return "none";
}

bool PrimitiveFromString(const std::string& name, PrimitiveType& p) {
  for (auto& n : kNames)
    if (name == n.name) {
      p = n.type;
      return true;
    }
  // `p` is untouched when the name is unknown.
  return false;
}

std::string FieldTraits<PrimitiveType, void>::FromJson(PrimitiveType& p, const Json& j, RefContext&) {
  if (j.is_string() && PrimitiveFromString(j.get<std::string>(), p)) return {};
  return "expected one of \"box\", \"sphere\", \"capsule\", \"cylinder\", \"plane\", \"none\", got " + j.dump();
}

void MeshFilter::Bind(TypeBuilder<MeshFilter>& b) {
  b.Field("primitive", &MeshFilter::primitive).Field("mesh", &MeshFilter::mesh);
}

MeshPtr MeshFilter::sharedMesh() const {
  // The flag, not the pointer, is tested, so an assigned null means no mesh and does not fall back
  // to the primitive.
  if (hasAssigned_) return assigned_;
  if (mesh.empty()) return PrimitiveMesh(primitive);
  // Library meshes are found through the engine, which needs an owning object; primitives were
  // answered above without one.
  if (!gameObject()) return nullptr;
  MeshPtr m = Meshes::Of(engine()).Find(mesh);
  // The lookup runs on each call, so a mesh added later is picked up, but the warning is given
  // once per filter, even if `mesh` is renamed.
  if (!m && !warned_) {
    warned_ = true;
    engine().log().Warn("MeshFilter: no mesh named \"{}\" ({}.mesh)", mesh, gameObject()->Path());
  }
  return m;
}

void MeshFilter::SetSharedMesh(MeshPtr m) {
  assigned_ = std::move(m);
  hasAssigned_ = true;
}

Vec3 MeshFilter::LocalSize() const {
  if (hasAssigned_ || !mesh.empty()) {
    MeshPtr m = sharedMesh();
    return m ? m->BoundsSize() : Vec3::Zero();
  }
  // Fixed sizes avoid fetching the mesh; they must match what PrimitiveMesh builds.
  switch (primitive) {
    case PrimitiveType::Box:
    case PrimitiveType::Sphere: return Vec3::One();
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder: return {1, 2, 1};
    case PrimitiveType::Plane: return {10, 0, 10};
    case PrimitiveType::None: break;
  }
  return Vec3::Zero();
}

}  // namespace ish
