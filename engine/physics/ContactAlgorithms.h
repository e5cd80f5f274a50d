#pragma once
// Private to the physics module: exact pair tests for the shapes the game meets most, put in
// Bullet's dispatcher in place of its general ones (GJK, the box-box clipper).
//   sphere - box     closest points on the box as Bullet rounds it (its margin), in closed form;
//   capsule - box    the capsule's lower end on a face it stands over;
//   box - still box  a box over a face of a still box: its corners under the face;
//   a trigger        whether it meets a box, a sphere or a capsule, or a body of one box.
// Outside the cases each handles, the pair goes to Bullet's own test on the same manifold.
#include <btBulletCollisionCommon.h>

namespace ish {

// Bullet's btManifoldResult::addContactPoint, step for step, without its calls between; a result
// of another kind, a point's own softness or friction anchor, or a contact callback set, go to
// Bullet's own.
void AddPoint(btManifoldResult* out, const btVector3& normalOnBInWorld, const btVector3& pointInWorld, btScalar depth);

// Bullet's btPersistentManifold::refreshContactPoints, step for step, with its breaking
// threshold read once rather than three times a point.
void RefreshPoints(btPersistentManifold& manifold, const btTransform& trA, const btTransform& trB);

class ContactAlgorithms {
 public:
  // Registers the tests with `dispatcher`; `config` keeps Bullet's own for the other cases.
  ContactAlgorithms(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
  ContactAlgorithms(const ContactAlgorithms&) = delete;
  ContactAlgorithms& operator=(const ContactAlgorithms&) = delete;
  ~ContactAlgorithms();
  // Off: Bullet's own tests again, for pairs met from now on (to measure ours against).
  void Use(bool on);
  // The size of the largest of them, for the dispatcher's pool of pair algorithms.
  static int MaxSize();

  struct Create;

 private:
  btCollisionDispatcher& dispatcher_;
  btCollisionConfiguration& config_;
  Create* sphereBox_;
  Create* capsuleBox_;
  Create* boxBox_;
  Create* compoundFirst_;
  Create* compoundSecond_;
  Create* sphereCapsule_;
};

}  // namespace ish
