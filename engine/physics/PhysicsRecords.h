#pragma once
// Private to the physics module: how colliders and bodies sit in the Bullet world.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PoseSource.h"

namespace ish {

class Collider;
class PhysicsWorld;
class Rigidbody;
struct BodyRecord;

inline btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 V(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline Quat Q(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }

// User index of a Bullet object: what its user pointer is.
enum : int { kUserCollider = 1, kUserBody = 2 };

// One collider: its shape, and either its own Bullet object (static, trigger, mesh) or a
// child slot in its body's compound shape.
struct ColliderBody {
  PhysicsWorld* world = nullptr;
  Collider* collider = nullptr;
  BodyRecord* owner = nullptr;  // set when the shape is a child of a body's compound
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;  // mesh colliders: the triangles the shape points to
  std::unique_ptr<btCollisionObject> object;  // standalone only
  Vec3 builtScale{1, 1, 1};
  Bounds builtLocal;      // the shape's fields when built, to notice edits from code
  bool builtLocalPlain = true;  // builtLocal has no NaN: the same bits then compare equal
  // What builtLocal was made of (a box's centre and size, a sphere's or capsule's centre and
  // measures): while these hold the same bits, so does the box, and no box need be made. They
  // lie in a row in the collider, `fieldWords` 8-byte words from `fields` (none: not known here).
  const unsigned char* fields = nullptr;
  unsigned char fieldWords = 0;
  uint64_t builtFields[3] = {};
  // fieldWords where the same bits of those fields mean an unedited shape (no NaN in the box):
  // the step's check of most colliders is then these words and the trigger switch alone.
  unsigned char quietWords = 0;
  bool builtTrigger = false;
  Vec3 lastPos;
  Quat lastRot;
  bool shapeDirty = false;
  enum class Kind : unsigned char { Other, Box, Sphere, Capsule } kind = Kind::Other;  // as last built
  bool isMesh = false;          // a mesh collider (its shape is not read from the fields)
  bool onBody = false;          // standalone under a body (a trigger or mesh following it)
  // For a shape on a body: its collider's attachedRigidbody() as it was at tree version `ridesAt`.
  mutable Rigidbody* ridesOn = nullptr;
  mutable uint64_t ridesAt = ~uint64_t{0};
  bool wakeNext = false;        // new in the world: awake for its first step
  PoseTree::Source posedFrom;  // of lastPos, lastRot
  // The shape's tight box, made at step `boxedAt` (0: none); a standalone shape keeps it until
  // the follow pass moves it.
  btVector3 boxLo, boxHi;
  uint64_t boxedAt = 0;
  // The contact hooks (Component::kHears*) of the components of the collider's object and of its
  // body's object, as they were at tree version `hooksAt`.
  uint32_t hooks = 0;
  uint64_t hooksAt = ~uint64_t{0};
};

struct BodyRecord {
  PhysicsWorld* world = nullptr;
  Rigidbody* rb = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderBody*> children;  // in compound child order
  Vec3 lastPos;  // the transform as the world last saw or wrote it
  Quat lastRot;
  PoseSource posedFrom;  // of lastPos, lastRot
  bool kinematicInWorld = false;
  bool ignoreStaticInWorld = false;
  float massInWorld = 1;
  bool compoundDirty = true;
  Vec3 stepVelocity;  // velocity going into the last step (contacts report impact speed)
  Vec3 readVelocity, readAngular;  // as the last step left them: a change from code wakes a sleeper
  bool readGravity = true;
  bool restWritten = false;  // asleep, and written back since it fell asleep
  // The constraints linearFactor and angularFactor were made from; at first all bits, every
  // axis frozen, which is what their zeros say.
  int factorsOf = -1;
  Vec3 linearFactor, angularFactor;
  bool kinematicPlaced = false;  // the Bullet body is where the last kinematic push put it
  // A single shape off the origin of a body that physics cannot turn (kinematic, or all its
  // rotation frozen) is the Bullet body's own shape, and the Bullet body sits at the shape:
  // `offset` is the shape's pose in the object's frame. Where nothing turns the body, where its
  // mass sits changes nothing, and Bullet's compound tests cost several times the plain ones.
  bool atShape = false;
  bool turnsInWorld = true;  // could turn when the shape was placed
  btTransform offset = btTransform::getIdentity();
  btTransform offsetInverse = btTransform::getIdentity();
  // The turn of the last pose made for the Bullet body: for the rotation `turnOf`, its basis and,
  // at a shape, the offset's origin turned. A body moved without turning needs only the sum.
  bool turnKept = false;
  Quat turnOf;
  btMatrix3x3 turnBasis;
  btVector3 turnOffset;
};

}  // namespace ish
