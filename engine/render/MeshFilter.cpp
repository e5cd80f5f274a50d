#include "engine/render/MeshFilter.h"

namespace ish {

ISH_COMPONENT(MeshFilter)

namespace {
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

std::string FieldTraits<PrimitiveType, void>::FromJson(PrimitiveType& p, const Json& j, RefContext&) {
  if (j.is_string())
    for (auto& n : kNames)
      if (j.get<std::string>() == n.name) { p = n.type; return {}; }
  return "expected one of \"box\", \"sphere\", \"capsule\", \"cylinder\", \"plane\", \"none\", got " + j.dump();
}

void MeshFilter::Bind(TypeBuilder<MeshFilter>& b) {
  b.Field("primitive", &MeshFilter::primitive).Field("mesh", &MeshFilter::mesh);
}

Vec3 MeshFilter::LocalSize() const {
  if (!mesh.empty()) return Vec3::One();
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
