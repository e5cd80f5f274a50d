#include "engine/physics/SolverRows.h"

#include "engine/physics/Lanes.h"

#include <limits>

namespace ish {

namespace {
using V4 = lanes::F4;
using M4 = lanes::I4;
using lanes::Load;
using lanes::Store;

// body.internalApplyImpulse(normal * invMass, angular, impulse): per lane, ((n * m) * i) * f and
// a * (i * g), as there; the fourth lane is zero on both sides.
inline void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
  if (!body.m_originalBody) return;
  const V4 i{impulse, impulse, impulse, 0};  // the impulse itself: 0 + -0 would be +0
  const V4 dl = ((Load(normal) * Load(body.m_invMass)) * i) * Load(body.m_linearFactor);
  const V4 da = Load(angular) * (i * Load(body.m_angularFactor));
  Store(body.m_deltaLinearVelocity, Load(body.m_deltaLinearVelocity) + dl);
  Store(body.m_deltaAngularVelocity, Load(body.m_deltaAngularVelocity) + da);
}

// The row's four dot products at once: their products turned so that lane k of the sum of the
// first three is ((x0 + x1) + x2) of product k, as btVector3::dot adds them.
inline btScalar Wanted(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
  btScalar impulse = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
  const V4 pa = Load(c.m_contactNormal1) * Load(a.m_deltaLinearVelocity);
  const V4 qa = Load(c.m_relpos1CrossNormal) * Load(a.m_deltaAngularVelocity);
  const V4 pb = Load(c.m_contactNormal2) * Load(b.m_deltaLinearVelocity);
  const V4 qb = Load(c.m_relpos2CrossNormal) * Load(b.m_deltaAngularVelocity);
  const V4 t0 = __builtin_shufflevector(pa, qa, 0, 4, 1, 5);
  const V4 t1 = __builtin_shufflevector(pb, qb, 0, 4, 1, 5);
  const V4 t2 = __builtin_shufflevector(pa, qa, 2, 6, 3, 7);
  const V4 t3 = __builtin_shufflevector(pb, qb, 2, 6, 3, 7);
  const V4 sums = (__builtin_shufflevector(t0, t1, 0, 1, 4, 5) + __builtin_shufflevector(t0, t1, 2, 3, 6, 7)) +
                  __builtin_shufflevector(t2, t3, 0, 1, 4, 5);
  const btScalar va = sums[0] + sums[1];
  const btScalar vb = sums[2] + sums[3];
  impulse -= va * c.m_jacDiagABInv;
  impulse -= vb * c.m_jacDiagABInv;
  return impulse;
}

// The row's total held within its limits: a contact row's only above its lower one, a friction
// row's between both. Returns the impulse that is then applied.
template <bool kUpperLimit>
[[gnu::always_inline]] inline btScalar Limit(btScalar impulse, const btSolverConstraint& c) {
  const btScalar sum = btScalar(c.m_appliedImpulse) + impulse;
  if (sum < c.m_lowerLimit) {
    impulse = c.m_lowerLimit - c.m_appliedImpulse;
    c.m_appliedImpulse = c.m_lowerLimit;
  } else if (kUpperLimit && sum > c.m_upperLimit) {
    impulse = c.m_upperLimit - c.m_appliedImpulse;
    c.m_appliedImpulse = c.m_upperLimit;
  } else {
    c.m_appliedImpulse = sum;
  }
  return impulse;
}

// The row steps, put in place in the iteration below and behind the two calls Bullet is given.
template <bool kUpperLimit>
[[gnu::always_inline]] inline btScalar Row(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  const btScalar impulse = Limit<kUpperLimit>(Wanted(a, b, c), c);
  Apply(a, c.m_contactNormal1, c.m_angularComponentA, impulse);
  Apply(b, c.m_contactNormal2, c.m_angularComponentB, impulse);
  return btScalar(impulse * (1. / c.m_jacDiagABInv));
}
[[gnu::always_inline]] inline btScalar RowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  return Row<false>(a, b, c);
}
[[gnu::always_inline]] inline btScalar RowBounded(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  return Row<true>(a, b, c);
}
}  // namespace

btScalar SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) { return RowLowerLimit(a, b, c); }
btScalar SolveRowBounded(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) { return RowBounded(a, b, c); }

namespace {
// Which sides of a row a body can move; a side with none (the fixed body every static shape
// shares) has a zero direction and a velocity change that stays zero.
enum Sides { kNeither = 0, kSideA = 1, kSideB = 2, kBoth = 3 };

// One side's velocity change along the row: ((x0 + x1) + x2) of each product, as
// btVector3::dot adds them, the linear and the angular part in two lanes.
inline btScalar Along(const btSolverBody& s, const btVector3& linear, const btVector3& angular) {
  const V4 p = Load(linear) * Load(s.m_deltaLinearVelocity);
  const V4 q = Load(angular) * Load(s.m_deltaAngularVelocity);
  const V4 low = __builtin_shufflevector(p, q, 0, 4, 1, 5);  // p0 q0 p1 q1
  const V4 high = __builtin_shufflevector(p, q, 2, 6, 3, 7);  // p2 q2 p3 q3
  const V4 sum = (low + __builtin_shufflevector(low, low, 2, 3, 2, 3)) + high;
  return sum[0] + sum[1];
}

// {s, s, s, +0}
inline V4 XyzOf(btScalar s) {
  constexpr M4 xyz{-1, -1, -1, 0};
  return reinterpret_cast<V4>(reinterpret_cast<M4>(V4{s, s, s, s}) & xyz);
}

// Apply above for a side that moves, the impulse already in three lanes.
inline void Push(btSolverBody& body, const btVector3& normal, const btVector3& angular, V4 i) {
  const V4 dl = ((Load(normal) * Load(body.m_invMass)) * i) * Load(body.m_linearFactor);
  const V4 da = Load(angular) * (i * Load(body.m_angularFactor));
  Store(body.m_deltaLinearVelocity, Load(body.m_deltaLinearVelocity) + dl);
  Store(body.m_deltaAngularVelocity, Load(body.m_deltaAngularVelocity) + da);
}

// Bullet's residual: the largest squared impulse over scale of an iteration, kept as btMax
// keeps it (a NaN drops what came before). Bullet only asks whether it is above the
// threshold, except after its last iteration, where the value is kept: once above (and with
// every scale a finite positive number, so that only a NaN impulse can bring a NaN), the
// rest of such an iteration need not be summed. A zero impulse adds +0, which changes only
// a NaN.
struct Residual {
  btScalar value = 0;
  bool above = false;
  bool exact;  // the value itself is kept
  btScalar threshold;

  [[gnu::always_inline]] void Add(btScalar impulse, const btSolverConstraint& c) {
    if (above && impulse == impulse) return;
    const btScalar r = btScalar(impulse * (1. / c.m_jacDiagABInv));
    value = btMax(value, r * r);
    above = !exact && value > threshold;
  }
  [[gnu::always_inline]] void AddZero() {
    if (above) return;
    value = btMax(value, btScalar(0));
    above = !exact && value > threshold;
  }
};

// Row above for rows whose scale lies in (0, inf), with what is known of the sides. A fixed
// side adds +0 * scale = +0 to the sum, which changes no value, and is left out. An impulse of
// zero changes no velocity either: it adds +-0 to velocity changes that are never -0 (they
// start at +0, and only -0 + -0 gives -0).
template <bool kUpperLimit, int kSides>
[[gnu::always_inline]] inline void Step(btSolverBody* a, btSolverBody* b, const btSolverConstraint& c, Residual& residual) {
  btScalar impulse;
  if constexpr (kSides == kBoth) {
    impulse = Wanted(*a, *b, c);
  } else {
    impulse = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
    if constexpr (kSides == kSideA) impulse -= Along(*a, c.m_contactNormal1, c.m_relpos1CrossNormal) * c.m_jacDiagABInv;
    if constexpr (kSides == kSideB) impulse -= Along(*b, c.m_contactNormal2, c.m_relpos2CrossNormal) * c.m_jacDiagABInv;
  }
  impulse = Limit<kUpperLimit>(impulse, c);
  if (impulse != btScalar(0)) {
    if constexpr ((kSides & kBoth) != 0) {
      const V4 i = XyzOf(impulse);
      if constexpr ((kSides & kSideA) != 0) Push(*a, c.m_contactNormal1, c.m_angularComponentA, i);
      if constexpr ((kSides & kSideB) != 0) Push(*b, c.m_contactNormal2, c.m_angularComponentB, i);
    }
    residual.Add(impulse, c);
  } else {
    residual.AddZero();
  }
}

template <bool kUpperLimit>
[[gnu::always_inline]] inline void StepSides(const RowSolver::RowBodies& sides, const btSolverConstraint& c,
                                             Residual& residual) {
  if (sides.a) {
    if (sides.b) return Step<kUpperLimit, kBoth>(sides.a, sides.b, c, residual);
    return Step<kUpperLimit, kSideA>(sides.a, nullptr, c, residual);
  }
  if (sides.b) return Step<kUpperLimit, kSideB>(nullptr, sides.b, c, residual);
  return Step<kUpperLimit, kNeither>(nullptr, nullptr, c, residual);
}

}  // namespace

btScalar RowSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                         btPersistentManifold** manifolds, int numManifolds,
                                         btTypedConstraint** constraints, int numConstraints,
                                         const btContactSolverInfo& info, btIDebugDraw* draw) {
  if (numConstraints || m_tmpSolverNonContactConstraintPool.size() || m_tmpSolverContactRollingFrictionConstraintPool.size() ||
      (info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) ||
      iteration >= info.m_numIterations)
    return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds, numManifolds,
                                                                     constraints, numConstraints, info, draw);
  btSolverBody* pool = m_tmpSolverBodyPool.size() ? &m_tmpSolverBodyPool[0] : nullptr;
  const int contacts = m_tmpSolverContactConstraintPool.size();
  const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
  if (!scalesPositive_) {
    btScalar residual = 0;
    for (int j = 0; j < contacts; ++j) {
      const btSolverConstraint& c = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
      const btScalar r = RowLowerLimit(pool[c.m_solverBodyIdA], pool[c.m_solverBodyIdB], c);
      residual = btMax(residual, r * r);
    }
    for (int j = 0; j < frictions; ++j) {
      btSolverConstraint& f = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
      const btScalar total = m_tmpSolverContactConstraintPool[f.m_frictionIndex].m_appliedImpulse;
      if (!(total > btScalar(0))) continue;
      f.m_lowerLimit = -(f.m_friction * total);
      f.m_upperLimit = f.m_friction * total;
      const btScalar r = RowBounded(pool[f.m_solverBodyIdA], pool[f.m_solverBodyIdB], f);
      residual = btMax(residual, r * r);
    }
    return residual;
  }
  // Bullet's setup numbers the rows in order and only a random order (left to Bullet above)
  // changes that, so the order lists are walked as the rows themselves.
  Residual residual;
  residual.exact = iteration + 1 >= btMax(m_maxOverrideNumSolverIterations, info.m_numIterations);
  residual.threshold = info.m_leastSquaresResidualThreshold;
  btSolverConstraint* rows = contacts ? &m_tmpSolverContactConstraintPool[0] : nullptr;
  const RowBodies* sides = rowBodies_.data();
  for (int j = 0; j < contacts; ++j) StepSides<false>(sides[j], rows[j], residual);
  sides += contacts;
  btSolverConstraint* frictionRows = frictions ? &m_tmpSolverContactFrictionConstraintPool[0] : nullptr;
  for (int j = 0; j < frictions; ++j) {
    btSolverConstraint& f = frictionRows[j];
    const btScalar total = rows[f.m_frictionIndex].m_appliedImpulse;
    if (!(total > btScalar(0))) continue;
    f.m_lowerLimit = -(f.m_friction * total);
    f.m_upperLimit = f.m_friction * total;
    StepSides<true>(sides[j], f, residual);
  }
  return residual.value;
}

namespace {
// What the plain conversion below leaves to Bullet: a point's own stiffness, damping, or
// friction anchor, and friction modes other than one direction led by the sliding velocity.
constexpr int kPointOwnFlags = BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP |
                               BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING | BT_CONTACT_FLAG_FRICTION_ANCHOR;
constexpr int kOtherFrictionModes = SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING |
                                    SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;

bool Plain(const btPersistentManifold& m) {
  if (m.getBody0()->hasAnisotropicFriction() || m.getBody1()->hasAnisotropicFriction()) return false;
  for (int j = 0; j < m.getNumContacts(); ++j) {
    const btManifoldPoint& cp = m.getContactPoint(j);
    if (cp.m_combinedRollingFriction > 0.f || (cp.m_contactPointFlags & kPointOwnFlags)) return false;
  }
  return true;
}
}  // namespace

namespace {
// Bullet's initSolverBody for a rigid body, each field as it writes it.
inline void InitSolverBody(btSolverBody& s, btRigidBody& body, btScalar timeStep) {
  s.internalGetDeltaLinearVelocity().setValue(0.f, 0.f, 0.f);
  s.internalGetDeltaAngularVelocity().setValue(0.f, 0.f, 0.f);
  s.internalGetPushVelocity().setValue(0.f, 0.f, 0.f);
  s.internalGetTurnVelocity().setValue(0.f, 0.f, 0.f);
  s.m_worldTransform = body.getWorldTransform();
  s.internalSetInvMass(btVector3(body.getInvMass(), body.getInvMass(), body.getInvMass()) * body.getLinearFactor());
  s.m_originalBody = &body;
  s.m_angularFactor = body.getAngularFactor();
  s.m_linearFactor = body.getLinearFactor();
  s.m_linearVelocity = body.getLinearVelocity();
  s.m_angularVelocity = body.getAngularVelocity();
  s.m_externalForceImpulse = body.getTotalForce() * body.getInvMass() * timeStep;
  s.m_externalTorqueImpulse = body.getTotalTorque() * body.getInvInertiaTensorWorld() * timeStep;
}
}  // namespace

btSolverBody& RowSolver::AddSolverBody() {
  btAlignedObjectArray<btSolverBody>& pool = m_tmpSolverBodyPool;
  const int n = pool.size();
  if (n == pool.capacity()) pool.reserve(n ? n * 2 : 1);  // as expand grows it
  pool.resizeNoInitialize(n + 1);
  return pool[n];
}

int RowSolver::SolverBodyOf(btCollisionObject& object, btScalar timeStep) {
  const int id = object.getCompanionId();
  if (id >= 0) return id;
  btRigidBody* body = btRigidBody::upcast(&object);
  if (body && (body->getInvMass() || body->isKinematicObject())) {
    const int next = m_tmpSolverBodyPool.size();
    InitSolverBody(AddSolverBody(), *body, timeStep);
    object.setCompanionId(next);
    return next;
  }
  if (m_fixedBodyId < 0) {
    m_fixedBodyId = m_tmpSolverBodyPool.size();
    initSolverBody(&AddSolverBody(), nullptr, timeStep);
  }
  return m_fixedBodyId;
}

void RowSolver::convertBodies(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) {
  for (int i = 0; i < numBodies; ++i) bodies[i]->setCompanionId(-1);
  m_tmpSolverBodyPool.reserve(numBodies + 1);
  m_tmpSolverBodyPool.resizeNoInitialize(0);
  for (int i = 0; i < numBodies; ++i) {
    const int id = SolverBodyOf(*bodies[i], info.m_timeStep);
    btRigidBody* body = btRigidBody::upcast(bodies[i]);
    if (!body || !body->getInvMass()) continue;
    btSolverBody& solverBody = m_tmpSolverBodyPool[id];
    const int flags = body->getFlags();
    if (flags & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT) {
      const btVector3 gyro = body->computeGyroscopicForceExplicit(info.m_maxGyroscopicForce);
      solverBody.m_externalTorqueImpulse -= gyro * body->getInvInertiaTensorWorld() * info.m_timeStep;
    }
    if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD)
      solverBody.m_externalTorqueImpulse += body->computeGyroscopicImpulseImplicit_World(info.m_timeStep);
    if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)
      solverBody.m_externalTorqueImpulse += body->computeGyroscopicImpulseImplicit_Body(info.m_timeStep);
  }
}

void RowSolver::convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info) {
  const bool modePlain = !(info.m_solverMode & kOtherFrictionModes);
  for (int i = 0; i < numManifolds; ++i) {
    if (modePlain && Plain(*manifolds[i]))
      ConvertPlain(*manifolds[i], info);
    else
      convertContact(manifolds[i], info);
  }
}

namespace {
// Lane by lane, Bullet's scalar btVector3 and btMatrix3x3 arithmetic: each lane gets the same
// products and sums in the same order. What Bullet makes anew has a zero fourth lane.
constexpr M4 kXyz{-1, -1, -1, 0};
inline V4 Xyz(V4 v) { return reinterpret_cast<V4>(reinterpret_cast<M4>(v) & kXyz); }
inline V4 Splat(btScalar s) { return V4{s, s, s, s}; }
inline btScalar Dot(V4 u, V4 v) {
  const V4 p = u * v;
  return p[0] + p[1] + p[2];
}
inline V4 Cross(V4 u, V4 v) {
  return __builtin_shufflevector(u, u, 1, 2, 0, 3) * __builtin_shufflevector(v, v, 2, 0, 1, 3) -
         __builtin_shufflevector(u, u, 2, 0, 1, 3) * __builtin_shufflevector(v, v, 1, 2, 0, 3);
}

// One side of a manifold as the rows see it, gathered once per manifold.
// Only what a side with a body uses is gathered for the fixed side (its velocities, zero).
struct Side {
  btSolverBody* solver;
  btRigidBody* body;  // null for the fixed side
  V4 inertia[3];      // the world inverse inertia's columns: row i . v is lane i of their sum
  V4 angularFactor, invMassV, linearFactor;
  btScalar invMass;
  V4 origin;
  V4 push, turn, spin;  // velocity with the step's outside impulse, turn with it, turn alone
  V4 bodyLinear, bodyAngular;

  void Gather(btSolverBody& s, const btCollisionObject& object) {
    solver = &s;
    body = s.m_originalBody;
    origin = Load(object.getWorldTransform().getOrigin());
    push = Load(s.m_linearVelocity) + Load(s.m_externalForceImpulse);
    turn = Load(s.m_angularVelocity) + Load(s.m_externalTorqueImpulse);
    spin = Load(s.m_angularVelocity);
    if (!body) return;
    const btMatrix3x3& m = body->getInvInertiaTensorWorld();
    for (int j = 0; j < 3; ++j) inertia[j] = V4{m[0][j], m[1][j], m[2][j], 0};
    angularFactor = Load(body->getAngularFactor());
    invMass = body->getInvMass();
    invMassV = Load(s.m_invMass);
    linearFactor = Load(s.m_linearFactor);
    bodyLinear = Load(body->getLinearVelocity());
    bodyAngular = Load(body->getAngularVelocity());
  }
  // (inverse inertia * v) * angular factor
  V4 Angular(V4 v) const {
    const V4 w = (inertia[0] * Splat(v[0]) + inertia[1] * Splat(v[1])) + inertia[2] * Splat(v[2]);
    return Xyz(w * angularFactor);
  }
  // internalApplyImpulse(linear, angular, impulse)
  void Apply(V4 linear, V4 angular, btScalar impulse) const {
    const V4 i = Splat(impulse);
    Store(solver->m_deltaLinearVelocity, Load(solver->m_deltaLinearVelocity) + Xyz((linear * i) * linearFactor));
    Store(solver->m_deltaAngularVelocity, Load(solver->m_deltaAngularVelocity) + Xyz(angular * (i * angularFactor)));
  }
};
struct Setup {
  btScalar relaxation, invTimeStep, cfm, erp;
  bool warm;
  int idA, idB;
};

// The points of one manifold, made for each mix of moving and fixed sides.
template <bool kA, bool kB>
void ConvertPoints(btPersistentManifold& manifold, const btContactSolverInfo& info, const Setup& setup, const Side& a,
                   const Side& b, btConstraintArray& contacts, btConstraintArray& frictions) {
  const auto [relaxation, invTimeStep, cfm, erp, warm, idA, idB] = setup;
  const int count = manifold.getNumContacts();
  // Room for every point's two rows at once; what is not used is given back at the end.
  int nextContact = contacts.size(), nextFriction = frictions.size();
  contacts.resizeNoInitialize(nextContact + count);
  frictions.resizeNoInitialize(nextFriction + count);
  for (int j = 0; j < count; ++j) {
    btManifoldPoint& cp = manifold.getContactPoint(j);
    if (!(cp.getDistance() <= manifold.getContactProcessingThreshold())) continue;
    const V4 n = Load(cp.m_normalWorldOnB);
    const V4 minusN = Xyz(-n);

    const int frictionIndex = nextContact;
    btSolverConstraint& c = contacts[nextContact++];
    c.m_solverBodyIdA = idA;
    c.m_solverBodyIdB = idB;
    c.m_originalContactPoint = &cp;
    const V4 relPos1 = Xyz(Load(cp.getPositionWorldOnA()) - a.origin);
    const V4 relPos2 = Xyz(Load(cp.getPositionWorldOnB()) - b.origin);
    const V4 vel1 = kA ? Xyz(a.push + Cross(a.turn, relPos1)) : V4{};
    const V4 vel2 = kB ? Xyz(b.push + Cross(b.turn, relPos2)) : V4{};
    const V4 vel = vel1 - vel2;
    const btScalar relVel = Dot(n, vel);

    // The contact row.
    const V4 torqueAxis0 = Cross(relPos1, n);
    const V4 torqueAxis1 = Cross(relPos2, n);
    const V4 minusTorque1 = Xyz(-torqueAxis1);
    const V4 angularA = kA ? a.Angular(torqueAxis0) : V4{};
    const V4 angularB = kB ? b.Angular(minusTorque1) : V4{};
    const V4 minusAngularB = Xyz(-angularB);
    Store(c.m_angularComponentA, angularA);
    Store(c.m_angularComponentB, angularB);
    {
      btScalar denom0 = 0.f, denom1 = 0.f;
      if (kA) denom0 = a.invMass + Dot(n, Cross(angularA, relPos1));
      if (kB) denom1 = b.invMass + Dot(n, Cross(minusAngularB, relPos2));
      c.m_jacDiagABInv = relaxation / (denom0 + denom1 + cfm);
    }
    const V4 normal1 = kA ? n : V4{};
    const V4 cross1 = kA ? torqueAxis0 : V4{};
    const V4 normal2 = kB ? minusN : V4{};
    const V4 cross2 = kB ? minusTorque1 : V4{};
    Store(c.m_contactNormal1, normal1);
    Store(c.m_relpos1CrossNormal, cross1);
    Store(c.m_contactNormal2, normal2);
    Store(c.m_relpos2CrossNormal, cross2);
    const btScalar penetration = cp.getDistance() + info.m_linearSlop;
    btScalar restitution;
    {
      const V4 bodyVel1 = kA ? a.bodyLinear + Cross(a.bodyAngular, relPos1) : V4{};
      const V4 bodyVel2 = kB ? b.bodyLinear + Cross(b.bodyAngular, relPos2) : V4{};
      const btScalar towards = Dot(n, bodyVel1 - bodyVel2);
      c.m_friction = cp.m_combinedFriction;
      restitution = btFabs(towards) < info.m_restitutionVelocityThreshold ? btScalar(0) : cp.m_combinedRestitution * -towards;
      if (restitution <= btScalar(0.)) restitution = 0.f;
    }
    if (warm) {
      const btScalar impulse = cp.m_appliedImpulse * info.m_warmstartingFactor;
      c.m_appliedImpulse = impulse;
      if (kA) a.Apply(normal1 * a.invMassV, angularA, impulse);
      if (kB) b.Apply(Xyz(-normal2) * b.invMassV, minusAngularB, -impulse);
    } else {
      c.m_appliedImpulse = 0.f;
    }
    c.m_appliedPushImpulse = 0.f;
    {
      // The fixed side's directions and velocities are all +0, so its sum is +0.
      const btScalar vel1Dotn = kA ? Dot(normal1, a.push) + Dot(cross1, a.turn) : btScalar(0);
      const btScalar vel2Dotn = kB ? Dot(normal2, b.push) + Dot(cross2, b.turn) : btScalar(0);
      const btScalar rel = vel1Dotn + vel2Dotn;
      btScalar positionalError = 0.f;
      btScalar velocityError = restitution - rel;
      if (penetration > 0)
        velocityError -= penetration * invTimeStep;
      else
        positionalError = -penetration * erp * invTimeStep;
      const btScalar penetrationImpulse = positionalError * c.m_jacDiagABInv;
      const btScalar velocityImpulse = velocityError * c.m_jacDiagABInv;
      if (!info.m_splitImpulse || (penetration > info.m_splitImpulsePenetrationThreshold)) {
        c.m_rhs = penetrationImpulse + velocityImpulse;
        c.m_rhsPenetration = 0.f;
      } else {
        c.m_rhs = velocityImpulse;
        c.m_rhsPenetration = penetrationImpulse;
      }
      c.m_cfm = cfm * c.m_jacDiagABInv;
      c.m_lowerLimit = 0;
      c.m_upperLimit = 1e10f;
    }
    c.m_frictionIndex = nextFriction;

    // Its one friction row, along the sliding, or any direction across the normal when still.
    V4 axis = Xyz(vel - n * Splat(relVel));
    const btScalar slide = Dot(axis, axis);
    if (slide > SIMD_EPSILON) {
      axis = axis * Splat(1.f / btSqrt(slide));
      Store(cp.m_lateralFrictionDir1, axis);
    } else {
      Store(cp.m_lateralFrictionDir1, axis);
      btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
      axis = Load(cp.m_lateralFrictionDir1);
    }
    btSolverConstraint& f = frictions[nextFriction++];
    f.m_frictionIndex = frictionIndex;
    f.m_solverBodyIdA = idA;
    f.m_solverBodyIdB = idB;
    f.m_friction = cp.m_combinedFriction;
    f.m_originalContactPoint = nullptr;
    f.m_appliedPushImpulse = 0.f;
    const V4 minusAxis = Xyz(-axis);
    V4 fNormal1{}, fCross1{}, fAngularA{}, fNormal2{}, fCross2{}, fAngularB{};
    if (kA) {
      fNormal1 = axis;
      fCross1 = Cross(relPos1, axis);
      fAngularA = a.Angular(fCross1);
    }
    if (kB) {
      fNormal2 = minusAxis;
      fCross2 = Cross(relPos2, minusAxis);
      fAngularB = b.Angular(fCross2);
    }
    Store(f.m_contactNormal1, fNormal1);
    Store(f.m_relpos1CrossNormal, fCross1);
    Store(f.m_angularComponentA, fAngularA);
    Store(f.m_contactNormal2, fNormal2);
    Store(f.m_relpos2CrossNormal, fCross2);
    Store(f.m_angularComponentB, fAngularB);
    {
      btScalar denom0 = 0.f, denom1 = 0.f;
      if (kA) denom0 = a.invMass + Dot(axis, Cross(fAngularA, relPos1));
      if (kB) denom1 = b.invMass + Dot(axis, Cross(Xyz(-fAngularB), relPos2));
      f.m_jacDiagABInv = relaxation / (denom0 + denom1);
    }
    {
      const btScalar vel1Dotn = kA ? Dot(fNormal1, a.push) + Dot(fCross1, a.spin) : btScalar(0);
      const btScalar vel2Dotn = kB ? Dot(fNormal2, b.push) + Dot(fCross2, b.spin) : btScalar(0);
      const btScalar rel = vel1Dotn + vel2Dotn;
      const btScalar velocityError = btScalar(0) - rel;
      const btScalar velocityImpulse = velocityError * f.m_jacDiagABInv;
      f.m_rhs = btScalar(0) + velocityImpulse;
      f.m_rhsPenetration = 0.f;
      f.m_cfm = 0;
      f.m_lowerLimit = -f.m_friction;
      f.m_upperLimit = f.m_friction;
    }
    // Bullet starts friction from nothing, warm starting or not.
    f.m_appliedImpulse = 0.f;
  }
  contacts.resizeNoInitialize(nextContact);
  frictions.resizeNoInitialize(nextFriction);
}
}  // namespace

// Bullet's convertContact, setupContactConstraint, one addFrictionConstraint and
// setFrictionConstraintImpulse for such a manifold, written out: each sum and product as there.
void RowSolver::ConvertPlain(btPersistentManifold& manifold, const btContactSolverInfo& info) {
  const btCollisionObject* colObj0 = manifold.getBody0();
  const btCollisionObject* colObj1 = manifold.getBody1();
  const int idA = SolverBodyOf(*const_cast<btCollisionObject*>(colObj0), info.m_timeStep);
  const int idB = SolverBodyOf(*const_cast<btCollisionObject*>(colObj1), info.m_timeStep);
  btSolverBody& solverA = m_tmpSolverBodyPool[idA];
  btSolverBody& solverB = m_tmpSolverBodyPool[idB];
  if (solverA.m_invMass.fuzzyZero() && solverB.m_invMass.fuzzyZero()) return;  // two things that do not move
  const int count = manifold.getNumContacts();
  if (!count) return;

  Side a, b;
  a.Gather(solverA, *colObj0);
  b.Gather(solverB, *colObj1);
  const btScalar invTimeStep = btScalar(1) / info.m_timeStep;
  const btScalar cfm = info.m_globalCfm * invTimeStep;
  const btScalar erp = info.m_erp2;
  const bool warm = info.m_solverMode & SOLVER_USE_WARMSTARTING;

  const Setup setup{info.m_sor, invTimeStep, cfm, erp, warm, idA, idB};
  btConstraintArray& contacts = m_tmpSolverContactConstraintPool;
  btConstraintArray& frictions = m_tmpSolverContactFrictionConstraintPool;
  if (a.body && b.body)
    ConvertPoints<true, true>(manifold, info, setup, a, b, contacts, frictions);
  else if (a.body)
    ConvertPoints<true, false>(manifold, info, setup, a, b, contacts, frictions);
  else if (b.body)
    ConvertPoints<false, true>(manifold, info, setup, a, b, contacts, frictions);
  else
    ConvertPoints<false, false>(manifold, info, setup, a, b, contacts, frictions);
}

void RowSolver::solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                                 btPersistentManifold** manifolds, int numManifolds,
                                                                 btTypedConstraint** constraints, int numConstraints,
                                                                 const btContactSolverInfo& info, btIDebugDraw* draw) {
  // With no row to push apart, Bullet's pass is one iteration of zeros that changes nothing.
  if (noPush_ && !numConstraints && !m_tmpSolverNonContactConstraintPool.size()) return;
  btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySplitImpulseIterations(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, draw);
}

btScalar RowSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) {
  if (!noPush_ || joints_ || m_tmpSolverNonContactConstraintPool.size())
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
  btConstraintArray& contacts = m_tmpSolverContactConstraintPool;
  btConstraintArray& frictions = m_tmpSolverContactFrictionConstraintPool;
  if (info.m_solverMode & SOLVER_USE_WARMSTARTING) {
    const bool two = info.m_solverMode & SOLVER_USE_2_FRICTION_DIRECTIONS;
    for (int i = 0; i < contacts.size(); ++i) {
      const btSolverConstraint& c = contacts[i];
      auto* point = static_cast<btManifoldPoint*>(c.m_originalContactPoint);
      point->m_appliedImpulse = c.m_appliedImpulse;
      point->m_appliedImpulseLateral1 = frictions[c.m_frictionIndex].m_appliedImpulse;
      if (two) point->m_appliedImpulseLateral2 = frictions[c.m_frictionIndex + 1].m_appliedImpulse;
    }
  }
  const bool split = info.m_splitImpulse;
  for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
    btSolverBody& s = m_tmpSolverBodyPool[i];
    btRigidBody* body = s.m_originalBody;
    if (!body) continue;
    // writebackVelocityAndTransform with no push or turn left to make (no row was pushed apart).
    s.writebackVelocity();
    body->setLinearVelocity(s.m_linearVelocity + s.m_externalForceImpulse);
    body->setAngularVelocity(s.m_angularVelocity + s.m_externalTorqueImpulse);
    if (split) body->setWorldTransform(s.m_worldTransform);
    body->setCompanionId(-1);
  }
  contacts.resizeNoInitialize(0);
  m_tmpSolverNonContactConstraintPool.resizeNoInitialize(0);
  frictions.resizeNoInitialize(0);
  m_tmpSolverContactRollingFrictionConstraintPool.resizeNoInitialize(0);
  m_tmpSolverBodyPool.resizeNoInitialize(0);
  return 0.f;
}

btScalar RowSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                 btPersistentManifold** manifolds, int numManifolds,
                                                 btTypedConstraint** constraints, int numConstraints,
                                                 const btContactSolverInfo& info, btIDebugDraw* draw) {
  const btScalar r = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, draw);
  setConstraintRowSolverLowerLimit(SolveRowLowerLimit);
  setConstraintRowSolverGeneric(SolveRowBounded);
  bool positive = true, pushes = false;
  rowBodies_.resize(size_t(m_tmpSolverContactConstraintPool.size() + m_tmpSolverContactFrictionConstraintPool.size()));
  RowBodies* sides = rowBodies_.data();
  // Each solver body as a row side: itself, or null where it has no body (the fixed one).
  movable_.resize(size_t(m_tmpSolverBodyPool.size()));
  for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i)
    movable_[size_t(i)] = m_tmpSolverBodyPool[i].m_originalBody ? &m_tmpSolverBodyPool[i] : nullptr;
  btSolverBody* const* movable = movable_.data();
  for (const btConstraintArray* rows : {&m_tmpSolverContactConstraintPool, &m_tmpSolverContactFrictionConstraintPool})
    for (int i = 0; i < rows->size(); ++i) {
      const btSolverConstraint& c = (*rows)[i];
      positive = positive && c.m_jacDiagABInv > 0 && c.m_jacDiagABInv <= std::numeric_limits<btScalar>::max();
      pushes = pushes || c.m_rhsPenetration != btScalar(0);  // zero in friction rows
      *sides++ = RowBodies{movable[c.m_solverBodyIdA], movable[c.m_solverBodyIdB]};
    }
  scalesPositive_ = positive;
  noPush_ = positive && !pushes;
  joints_ = numConstraints > 0;
  return r;
}

}  // namespace ish
