#include "engine/nav/NavMeshAgent.h"

#include <cstdint>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/nav/Navigation.h"

namespace ish {

ISH_COMPONENT(NavMeshAgent)

void NavMeshAgent::Bind(TypeBuilder<NavMeshAgent>& b) {
  b.Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Method("isOnNavMesh", &NavMeshAgent::isOnNavMesh)
      .Method("destination", &NavMeshAgent::destination)
      .Method("SetDestination", &NavMeshAgent::SetDestination)
      .Method("remainingDistance", &NavMeshAgent::remainingDistance)
      .Method("velocity", &NavMeshAgent::velocity)
      .Method("hasPath", &NavMeshAgent::hasPath)
      .Method("ResetPath", &NavMeshAgent::ResetPath)
      .Method("Warp", &NavMeshAgent::Warp)
      .Method("Stop", &NavMeshAgent::Stop)
      .Method("Resume", &NavMeshAgent::Resume);
}

namespace {
// How far from the mesh an agent may be placed or warped.
constexpr float kPlaceReach = 2.0f;

bool AllPlusZero(Vec3 v) {
  uint32_t b[3];
  std::memcpy(b, &v, sizeof b);
  return (b[0] | b[1] | b[2]) == 0;
}
bool NoMinusZero(Vec3 v) {
  uint32_t b[3];
  std::memcpy(b, &v, sizeof b);
  return b[0] != 0x80000000u && b[1] != 0x80000000u && b[2] != 0x80000000u;
}
}  // namespace

Navigation* NavMeshAgent::Nav() const { return engine().GetModule<Navigation>(); }

Vec3 NavMeshAgent::Feet() const { return transform().position() - Vec3{0, baseOffset, 0}; }

bool NavMeshAgent::PlaceNow() const {
  if (!isActiveAndEnabled()) return false;
  if (placed_ && onMesh_) return true;
  Navigation* nav = Nav();
  // Placed already; an agent that missed the mesh tries again once another mesh is baked.
  if (placed_ && (onMesh_ || !nav || nav->generation() == placedOn_)) return onMesh_;
  placed_ = true;
  onMesh_ = false;
  if (!nav) {
    engine().log().Warn("NavMeshAgent on {}: no navigation module", gameObject()->Path());
    return false;
  }
  Vec3 at;
  onMesh_ = nav->SamplePosition(Feet(), at, kPlaceReach);
  placedOn_ = nav->generation();
  if (onMesh_) transform().SetPosition(at + Vec3{0, baseOffset, 0});
  return onMesh_;
}

bool NavMeshAgent::isOnNavMesh() const { return Placed(); }

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!Placed()) {
    engine().log().Warn("NavMeshAgent on {}: SetDestination while not on the navigation mesh", gameObject()->Path());
    return false;
  }
  destination_ = target;
  between_ = -1;
  // Into the corners kept from the last path: agents asking every few frames allocate nothing.
  if (!Nav()->CalculatePartialPath(Feet(), target, corners_)) return false;
  destination_ = corners_.back();
  corners_.erase(corners_.begin());  // the start is where we stand
  return true;
}

float NavMeshAgent::remainingDistance() const { return corners_.empty() ? 0 : RemainingFrom(Feet()); }

float NavMeshAgent::RemainingFrom(Vec3 feet) const {
  if (corners_.empty()) return 0;
  float d = Distance(feet, corners_[0]);
  for (size_t i = 1; i < corners_.size(); ++i) d += Distance(corners_[i - 1], corners_[i]);
  return d;
}

void NavMeshAgent::ResetPath() {
  corners_.clear();
  between_ = -1;
}

// Far from the end of the path the top speed holds however the distance left is rounded: the
// lengths between the corners are summed once a path (with a margin far over any rounding), and
// the distance is summed exactly only where braking could begin.
inline float NavMeshAgent::BrakedSpeed(Vec3 feet, float toNext) const {
  const float twiceAccel = 2 * std::max(acceleration, 0.01f);
  if (between_ < 0) {
    between_ = 0;
    for (size_t i = 1; i < corners_.size(); ++i) between_ += Distance(corners_[i - 1], corners_[i]);
  }
  const float floor = (toNext + between_) * 0.999f - stoppingDistance;
  if (twiceAccel * floor > speed * speed * 1.001f) return speed;
  return std::min(speed, std::sqrt(twiceAccel * std::max(RemainingFrom(feet) - stoppingDistance, 0.0f)));
}

bool NavMeshAgent::Warp(Vec3 position) {
  Navigation* nav = Nav();
  Vec3 at;
  corners_.clear();
  between_ = -1;
  velocity_ = {};
  speedNow_ = 0;
  placed_ = true;
  onMesh_ = nav && nav->SamplePosition(position - Vec3{0, baseOffset, 0}, at, kPlaceReach);
  if (!onMesh_) return false;
  transform().SetPosition(at + Vec3{0, baseOffset, 0});
  return true;
}

void NavMeshAgent::OnEnable() { placed_ = false; }

void NavMeshAgent::OnDisable() {
  corners_.clear();
  between_ = -1;
  velocity_ = {};
  speedNow_ = 0;
  placed_ = onMesh_ = false;
}

// Walks the path at a speed that rises and falls by `acceleration`, staying on the path's
// segments so corners are never cut through a block.
void NavMeshAgent::Update() {
  float dt = time().deltaTime;
  if (dt <= 0 || !Placed()) return;
  // The object stays where it stood until the end: every distance left is measured from there.
  Vec3 at;
  Quat facing;
  transform().GetPositionAndRotation(at, facing);
  const Vec3 stood = at - Vec3{0, baseOffset, 0};
  Vec3 p = stood;
  bool going = !isStopped && !corners_.empty();
  // Measured once for the speed and for the first stretch walked (the same difference, turned).
  Vec3 toNext;
  float dNext = 0;
  if (going) {
    toNext = corners_[0] - p;
    dNext = toNext.Magnitude();
  }
  float want = !going ? 0 : autoBraking ? BrakedSpeed(stood, dNext) : speed;
  float prev = speedNow_;
  speedNow_ = want > speedNow_ ? std::min(want, speedNow_ + acceleration * dt) : std::max(want, speedNow_ - acceleration * dt);
  if (!going) {
    // At rest with a velocity of +0s, a root coasts by +0s, which leave a place with no -0 as
    // it is: there is nothing to write (robots stand so between their moves).
    if (speedNow_ == 0 && AllPlusZero(velocity_) && !gameObject()->parent() && NoMinusZero(at)) return;
    // Stopped or pathless: coast to a halt along the last heading.
    Vec3 dir = velocity_.Normalized();
    velocity_ = dir * speedNow_;
    transform().SetPosition(at + velocity_ * dt);
    return;
  }
  float travel = 0.5f * (prev + speedNow_) * dt;
  Vec3 heading = velocity_;
  for (bool first = true; !corners_.empty() && travel > 0; first = false) {
    const Vec3 to = first ? toNext : corners_[0] - p;
    const float d = first ? dNext : to.Magnitude();
    if (d > 1e-5f) heading = to / d;
    if (d > travel) {
      p += heading * travel;
      travel = 0;
    } else {
      p = corners_[0];
      travel -= d;
      corners_.erase(corners_.begin());
      between_ = -1;
    }
  }
  const Vec3 dir = heading.Normalized();
  velocity_ = dir * speedNow_;
  bool arrived = corners_.empty() || (stoppingDistance > 0 && RemainingFrom(stood) <= stoppingDistance);
  if (arrived) {
    corners_.clear();
    between_ = -1;
    speedNow_ = 0;
    velocity_ = {};
  }
  Vec3 flat{heading.x, 0, heading.z};
  const bool turn = updateRotation && flat.SqrMagnitude() > 1e-6f;
  if (turn) {
    // On level ground the heading is level to the bit, so its normal is the look's forward.
    const Quat look = heading.y == 0 && !std::signbit(heading.y) ? Quat::LookAlong(dir) : Quat::LookRotation(flat);
    transform().SetPositionAndRotation(p + Vec3{0, baseOffset, 0}, Quat::RotateTowards(facing, look, angularSpeed * dt));
  } else {
    transform().SetPosition(p + Vec3{0, baseOffset, 0});
  }
}

}  // namespace ish
