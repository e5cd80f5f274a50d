#pragma once
// Which mesh an object has: a built-in primitive or a mesh asset by name. Primitives are
// unit-sized around the object's origin (box 1 x 1 x 1, sphere 1 across, capsule and cylinder
// 1 across and 2 tall, plane 10 x 10 lying flat), scaled by the transform.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"

namespace ish {

enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Plane };

const char* ToString(PrimitiveType p);
// Reads a primitive's name; false for anything else.
bool PrimitiveFromString(const std::string& name, PrimitiveType& p);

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

  // Size of the unscaled mesh's bounding box.
  Vec3 LocalSize() const;

  // The mesh drawn: one given by SetSharedMesh, else the library mesh `mesh` names, else the
  // primitive's shared mesh. Null when there is none ("none", or an unknown name, logged once).
  MeshPtr sharedMesh() const;
  // Gives this filter its own mesh (null: none); `mesh` and `primitive` are then not used.
  void SetSharedMesh(MeshPtr m);

  static void Bind(TypeBuilder<MeshFilter>& b);

 private:
  MeshPtr assigned_;
  bool hasAssigned_ = false;
  mutable bool warned_ = false;
};

}  // namespace ish
