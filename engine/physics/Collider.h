#pragma once
// Base of every collision shape. A collider joins the physics world while it is enabled and
// its object active; it rides on the nearest Rigidbody at or above its object, or is static.
#include <algorithm>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Bounds.h"

namespace ish {

class Rigidbody;
class PhysicsWorld;
struct ColliderBody;  // the world's private record of this collider

class Collider : public Component {
 public:
  bool isTrigger = false;  ///< reports enter/stay/exit instead of pushing back

  Collider() = default;
  Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger) {}
  ~Collider() override;

  // The body this collider moves with (null: static). Kept until a component joins or leaves
  // an object or an object changes parent: hits and touches ask it often.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape, from the current transform.
  Bounds bounds() const;
  // Closest point of the shape's bounds to `p` (p itself when inside).
  Vec3 ClosestPointOnBounds(Vec3 p) const;

  void OnEnable() override;
  void OnDisable() override;

  static void Bind(TypeBuilder<Collider>& b);

  // ---- used by the physics world ----
  // Local-space box of the shape (before the object's scale), for bounds.
  virtual Bounds LocalBounds() const = 0;
  ColliderBody* body() const { return body_; }
  void SetBody(ColliderBody* b) { body_ = b; }
  // Rebuilds the shape now after fields changed from code (the next step would notice them
  // anyway; this makes queries before it see them too). Touches in progress start afresh.
  void ShapeChanged();

 private:
  ColliderBody* body_ = nullptr;
  mutable Rigidbody* attached_ = nullptr;
  mutable uint64_t attachedVersion_ = ~uint64_t{0};  // the tree version attached_ was found at
};

class BoxCollider final : public Collider {
 public:
  Vec3 center;               ///< local offset
  Vec3 size = Vec3::One();   ///< local size, before the object's scale
  Bounds LocalBounds() const override { return {center, size}; }
  static void Bind(TypeBuilder<BoxCollider>& b);
};

class SphereCollider final : public Collider {
 public:
  Vec3 center;
  float radius = 0.5f;  ///< metres, scaled by the largest axis of the object's scale
  Bounds LocalBounds() const override { return {center, Vec3::One() * (radius * 2)}; }
  static void Bind(TypeBuilder<SphereCollider>& b);
};

class CapsuleCollider final : public Collider {
 public:
  Vec3 center;
  float radius = 0.5f;
  float height = 2.0f;  ///< end to end, caps included
  int direction = 1;    ///< axis of the height: 0 x, 1 y, 2 z
  Bounds LocalBounds() const override {
    float len = std::max(height, radius * 2);
    Vec3 size = Vec3::One() * (radius * 2);
    if (direction == 0) size.x = len;
    else if (direction == 2) size.z = len;
    else size.y = len;
    return {center, size};
  }
  static void Bind(TypeBuilder<CapsuleCollider>& b);
};

// A static triangle mesh. With no triangles of its own it takes the shape of the object's
// primitive mesh (its mesh filter's primitive) or, failing that, a unit cube. On a moving body
// it still stays a static shape that follows its object.
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;  ///< local space
  std::vector<int> triangles;  ///< three vertex indexes per triangle
  Bounds LocalBounds() const override;
  // The triangles used: its own, else the primitive's.
  void Triangles(std::vector<Vec3>& verts, std::vector<int>& tris) const;
  static void Bind(TypeBuilder<MeshCollider>& b);
};

namespace detail {
void ForgetCollider(Collider& c);
}  // namespace detail

}  // namespace ish
