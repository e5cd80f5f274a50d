/*
 * Places the camera behind a followed object once per frame, in LateUpdate. The pad and the
 * target's heading change a yaw and a pitch, these give a wanted position, and that position is
 * smoothed and then shortened if a wall is in the way. The smoothed position carries over between
 * frames, and a change of target resets it together with the angles.
 */
#include "platform/character/ThirdPersonFollowCamera.h"

#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Casts.h"
#include "platform/controls/TouchInput.h"

namespace ish {

ISH_COMPONENT(ThirdPersonFollowCamera)

void ThirdPersonFollowCamera::Bind(TypeBuilder<ThirdPersonFollowCamera>& b) {
  b.Field("target", &ThirdPersonFollowCamera::target)
      .Field("targets", &ThirdPersonFollowCamera::targets)
      .Field("offset", &ThirdPersonFollowCamera::offset)
      .Field("targetOffsets", &ThirdPersonFollowCamera::targetOffsets)
      .Field("lookHeight", &ThirdPersonFollowCamera::lookHeight)
      .Field("lookSpeed", &ThirdPersonFollowCamera::lookSpeed)
      .Field("followRate", &ThirdPersonFollowCamera::followRate)
      .Field("smoothTime", &ThirdPersonFollowCamera::smoothTime)
      .Field("collisionRadius", &ThirdPersonFollowCamera::collisionRadius)
      .Field("minPitch", &ThirdPersonFollowCamera::minPitch)
      .Field("maxPitch", &ThirdPersonFollowCamera::maxPitch)
      .Method("yaw", &ThirdPersonFollowCamera::yaw);
}

float HeadingOf(Quat q) {
  const Vec3 f = q * Vec3::Forward();
  // Looking straight up or down leaves no horizontal part to take a heading from.
  if (f.x * f.x + f.z * f.z < 1e-10f) return 0;
  return std::atan2(f.x, f.z) * kRad2Deg;
}

namespace {
// The short way round: from 350 to 10 the difference is -340, which becomes 20, so the view does
// not swing almost a full circle.
float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}
}  // namespace

GameObject* ThirdPersonFollowCamera::Followed() const {
  if (GameObject* t = target.get(); t && t->activeInHierarchy()) return t;
  for (const auto& r : targets)
    if (GameObject* t = r.get(); t && t->activeInHierarchy()) return t;
  return nullptr;
}

// Forgetting the target makes the next LateUpdate snap, so a camera switched on again does not
// glide in from its old place.
void ThirdPersonFollowCamera::OnEnable() { last_ = Ref<GameObject>{}; }

void ThirdPersonFollowCamera::Snap(GameObject& t) {
  yaw_ = HeadingOf(t.transform().rotation());
  pitch_ = 0;
  // Desired reads the yaw and pitch, so both must be set before this.
  smoothed_ = Desired(t);
  last_ = Ref<GameObject>(&t);
}

Vec3 ThirdPersonFollowCamera::OffsetFor(const GameObject& t) const {
  if (target.get() == &t) return offset;
  for (size_t i = 0; i < targets.size() && i < targetOffsets.size(); ++i)
    if (targets[i].get() == &t) return targetOffsets[i];
  return offset;
}

Vec3 ThirdPersonFollowCamera::Desired(GameObject& t) const {
  const Vec3 pivot = t.transform().position() + Vec3::Up() * lookHeight;
  // The look height is taken off here because the pivot already has it: with offset (0, 3, -6) and
  // height 1.5, an untilted view ends up 3 above the target, not 4.5.
  const Vec3 local = OffsetFor(t) - Vec3::Up() * lookHeight;
  if (std::memcmp(&pitch_, &turnPitch_, sizeof pitch_) != 0 || std::memcmp(&yaw_, &turnYaw_, sizeof yaw_) != 0) {
    turnPitch_ = pitch_;
    turnYaw_ = yaw_;
    turn_ = Quat::Euler(pitch_, yaw_, 0);
  }
  return pivot + turn_ * local;
}

Vec3 ThirdPersonFollowCamera::KeepOutOfWalls(GameObject& t, Vec3 pivot, Vec3 wanted) const {
  PhysicsWorld* world = engine().GetModule<PhysicsWorld>();
  const Vec3 d = wanted - pivot;
  const float len = d.Magnitude();
  if (!world || len < 1e-4f) return wanted;
  RaycastHit hit;
  if (!CastExcept(*world, pivot, d, collisionRadius, len, &t, hit, wallLine_)) return wanted;
  // Stops 0.05 short of the hit, measured from the pivot; a hit at 2.05 puts the camera 2 away.
  return pivot + d * (std::max(0.0f, hit.distance - 0.05f) / len);
}

void ThirdPersonFollowCamera::LateUpdate() {
  GameObject* t = Followed();
  if (!t) return;
  if (last_.get() != t) Snap(*t);
  const float dt = engine().time().deltaTime;
  const Vec2 look = InputOf(engine()).look();
  yaw_ += look.x * lookSpeed;
  pitch_ = Clamp(pitch_ - look.y * lookSpeed, minPitch, maxPitch);
  if (followRate > 0) {
    const float heading = HeadingOf(t->transform().rotation());
    // The exponential makes the swing independent of frame rate: two steps of half the length
    // close the same share of the gap as one whole step.
    yaw_ += DeltaAngle(yaw_, heading) * (1 - std::exp(-followRate * dt));
  }
  yaw_ = std::fmod(yaw_, 360.0f);
  const Vec3 wanted = Desired(*t);
  smoothed_ = smoothTime > 0 ? Lerp(smoothed_, wanted, 1 - std::exp(-dt / smoothTime)) : wanted;
  const Vec3 pivot = t->transform().position() + Vec3::Up() * lookHeight;
  // The shortened position is not written back to the smoothed one, so the wall does not disturb
  // the smoothing.
  transform().SetPosition(KeepOutOfWalls(*t, pivot, smoothed_));
  transform().LookAt(pivot);
}

}  // namespace ish
