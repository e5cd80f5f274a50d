#pragma once
// Private to the physics module: exact pair tests for the shapes the game meets most, put in
// Bullet's dispatcher in place of its general ones (GJK, the box-box clipper).
//   sphere - box     closest points on the box as Bullet rounds it (its margin), in closed form;
//   capsule - box    the capsule's lower end on a face it stands over;
//   box - still box  a box over a face of a still box: its corners under the face;
//   sphere - sphere  Bullet's own steps, its point added by ours;
//   a trigger        whether it meets a box, a sphere or a capsule, or a body of one box.
// Outside the cases each handles, the pair goes to Bullet's own test on the same manifold.
#include <btBulletCollisionCommon.h>

namespace ish {

// Bullet's btManifoldResult::addContactPoint for the points one test reports, step for step,
// without its calls between: what is the same for all of them (which result, which callbacks,
// the bodies' order, the combined friction and restitution, the breaking distance) is found
// once, and the manifold's nearest-point search is written out. A result of another kind, a
// point's own softness or friction anchor, a contact callback or combining rule of one's own
// send every point to Bullet's own. Made on a result whose manifold is set.
class PointAdder {
 public:
  explicit PointAdder(btManifoldResult* out);
  void Add(const btVector3& normalOnBInWorld, const btVector3& pointInWorld, btScalar depth);

 private:
  void Combine();
  int Nearest(const btVector3& localA) const;
  int Displaced(const btVector3& localA, btScalar depth) const;
  void Fill(btManifoldPoint& p, const btVector3& localA, const btVector3& localB, const btVector3& onA,
            const btVector3& onB, const btVector3& normalOnB, btScalar depth) const;

  btManifoldResult* out_;
  const btCollisionObject* o0_;
  const btCollisionObject* o1_;
  btPersistentManifold* manifold_;
  bool plain_ = false, swapped_ = false, combined_ = false, planed_ = false;
  btScalar plane_[3] = {};  // the last normal's bits, and its friction directions
  btVector3 dir1_{0, 0, 0}, dir2_{0, 0, 0};
  btScalar breaking_ = 0, friction_ = 0, restitution_ = 0, rolling_ = 0, spinning_ = 0;
  int part0_ = 0, part1_ = 0, index0_ = 0, index1_ = 0;
};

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
  Create* spheres_;
};

}  // namespace ish
