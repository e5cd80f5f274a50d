#pragma once
// What a contact reports to both objects' components.
#include <vector>

#include "engine/core/Math.h"

namespace ish {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vec3 point;
  Vec3 normal;  ///< points from the other collider towards this one
};

struct Collision {
  Vec3 relativeVelocity;          ///< the other's velocity minus ours at the contact, m/s
  GameObject* gameObject = nullptr;  ///< the other object
  Collider* collider = nullptr;      ///< the other collider
  Rigidbody* rigidbody = nullptr;    ///< the other's body, null for a static collider
  std::vector<ContactPoint> contacts;
  Vec3 point;   ///< first contact point (zero when none)
  Vec3 normal;  ///< first contact normal
  Transform* transform() const;
};

}  // namespace ish
