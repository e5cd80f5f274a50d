#pragma once
// Which mesh an object has: a built-in primitive or a mesh asset by name. Primitives are
// unit-sized around the object's origin (box 1 x 1 x 1, sphere 1 across, capsule and cylinder
// 1 across and 2 tall, plane 10 x 10 lying flat), scaled by the transform.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Plane };

const char* ToString(PrimitiveType p);

template <>
struct FieldTraits<PrimitiveType, void> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "primitive"; }
  static Json ToJson(const PrimitiveType& p, const RefContext*) { return ToString(p); }
  static std::string FromJson(PrimitiveType& p, const Json& j, RefContext&);
};

class MeshFilter : public Component {
 public:
  PrimitiveType primitive = PrimitiveType::Box;  ///< "box", "sphere", "capsule", "cylinder", "plane" or "none"
  std::string mesh;  ///< mesh asset name; when set it is drawn instead of the primitive

  // Size of the unscaled mesh's bounding box (a mesh asset reads as a unit box).
  Vec3 LocalSize() const;

  static void Bind(TypeBuilder<MeshFilter>& b);
};

}  // namespace ish
