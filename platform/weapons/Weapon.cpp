#include "platform/weapons/Weapon.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace ish {

void Weapon::Bind(TypeBuilder<Weapon>& b) {
  b.Field("rate", &Weapon::rate)
      .Field("ammo", &Weapon::ammo)
      .Field("spread", &Weapon::spread)
      .Field("muzzle", &Weapon::muzzle)
      .Field("fireSound", &Weapon::fireSound)
      .Method("Ready", &Weapon::Ready)
      .Method("ShotsFired", &Weapon::ShotsFired);
}
ISH_COMPONENT(Weapon)

Transform& Weapon::Muzzle() const {
  GameObject* m = muzzle.get();
  return m ? m->transform() : transform();
}

bool Weapon::Ready() const {
  // A hair of slack so a shot due exactly now is not lost to rounding of the clock.
  return ammo != 0 && time().time + 1e-6 >= nextShot_;
}

bool Weapon::Fire(GameObject* owner, bool homing) {
  Transform& m = Muzzle();
  return FireAlong(m.position(), m.forward(), owner, homing);
}

bool Weapon::FireAlong(Vec3 origin, Vec3 direction, GameObject* owner, bool homing) {
  if (!Ready() || !isActiveAndEnabled()) return false;
  double now = time().time;
  double interval = 1.0 / rate;
  // Held down, shots keep to the rate on average whatever the frame length; after a pause
  // the count starts afresh instead of firing a burst to catch up.
  nextShot_ = (now - nextShot_ < interval) ? nextShot_ + interval : now + interval;
  if (ammo > 0) --ammo;
  ++shotsFired_;
  Vec3 dir = direction.Normalized();
  if (dir == Vec3{}) dir = transform().forward();
  if (spread > 0) {
    Random& r = engine().random();
    Quat aim = Quat::LookRotation(dir);
    dir = (aim * Quat::Euler(r.Range(-spread.value, spread.value), r.Range(-spread.value, spread.value), 0)) *
          Vec3::Forward();
  }
  if (AudioSource* s = fireSound.get()) s->PlayOneShot(s->clip);
  Shoot(origin, dir, owner, homing);
  return true;
}

}  // namespace ish
