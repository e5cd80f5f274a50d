/*
 * Computes particles as a function of time instead of storing and stepping them. The state is a
 * small clock: how long the system has played, when emission stopped and when it was last cleared.
 * Advance brings that clock up to date and runs first in the controls and queries that depend on
 * it. LiveParticles then works out which births are still alive and derives each particle's look
 * from its number, so repeated calls at one moment agree.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(ParticleSystem)

void ParticleSystem::Bind(TypeBuilder<ParticleSystem>& b) {
  b.Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("drag", &ParticleSystem::drag)
      .Field("additive", &ParticleSystem::additive)
      .Field("texture", &ParticleSystem::texture)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Pause", &ParticleSystem::Pause)
      .Method("Clear", &ParticleSystem::Clear)
      .Method("isPlaying", &ParticleSystem::isPlaying)
      .Method("isEmitting", &ParticleSystem::isEmitting)
      .Method("time", &ParticleSystem::time);
}

void ParticleSystem::Advance() const {
  if (!gameObject()) return;
  double now = engine().time().time;
  double dt = now - syncedAt_;
  // Moved on even while paused or stopped, so that time is never added to elapsed_ later. A second
  // call at the same engine time finds dt 0 and changes nothing.
  syncedAt_ = now;
  if (!playing_ || paused_) return;
  if (dt > 0) elapsed_ += dt;
  if (emitting_ && !loop && elapsed_ >= duration) {
    emitting_ = false;
    // Set to the duration and not to elapsed_, so a late frame emits nothing extra: with duration
    // 5 and elapsed_ at 5.02, births still end at 5.
    stoppedAt_ = duration;
  }
  // Plays on until the last possible particle has died: duration 5 and lifetime 2 end at 7.
  if (!emitting_ && elapsed_ >= stoppedAt_ + std::max(startLifetime, 0.0f)) playing_ = false;
}

void ParticleSystem::PlaySelf() {
  // Syncs the clock before the reset; otherwise the time spent idle would be added to the new run
  // at the next Advance.
  Advance();
  if (paused_ && playing_) { paused_ = false; return; }  // resumes where it paused
  // Reached also when the system is already playing, which then restarts from zero.
  playing_ = emitting_ = true;
  paused_ = false;
  elapsed_ = stoppedAt_ = clearedAt_ = 0;
}

void ParticleSystem::StopSelf() {
  Advance();
  if (!playing_) return;
  // Emission ends now; the particles already out live their life.
  if (emitting_) {
    emitting_ = false;
    stoppedAt_ = elapsed_;
  }
  // A paused system that is stopped runs on, so its remaining particles can age and die.
  paused_ = false;
}

void ParticleSystem::Play() {
  if (!gameObject()) return;
  // Play and Stop go through the systems in the child objects as well; Pause and Clear act on this
  // one alone.
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>()) p->PlaySelf();
}

void ParticleSystem::Stop() {
  if (!gameObject()) return;
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) p->StopSelf();
}

void ParticleSystem::Pause() {
  Advance();
  if (playing_) paused_ = true;
}

void ParticleSystem::Clear() {
  Advance();
  if (!emitting_) playing_ = false;  // the particles that kept it playing are gone
  stoppedAt_ = elapsed_;
  // Particles born before this moment are skipped by LiveParticles. If emission is still on, new
  // ones keep coming.
  clearedAt_ = elapsed_;
}

bool ParticleSystem::isPlaying() const {
  Advance();
  return playing_ && !paused_;
}

bool ParticleSystem::isEmitting() const {
  Advance();
  return playing_ && emitting_ && !paused_;
}

double ParticleSystem::time() const {
  Advance();
  if (!playing_) return 0;
  // With duration 5 and 12 seconds elapsed, a looping system reports 2; one that does not loop
  // stays at 5 while its last particles fade.
  return loop && duration > 0 ? std::fmod(elapsed_, static_cast<double>(duration)) : std::min(elapsed_, static_cast<double>(duration));
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  // Nothing survives disabling, not even a pause, so the next PlaySelf starts afresh.
  playing_ = emitting_ = paused_ = false;
  elapsed_ = stoppedAt_ = 0;
}

void ParticleSystem::Update() { Advance(); }

namespace {
// A fixed draw in 0..1 per particle and purpose: particle n looks the same every frame.
float Hash01(uint32_t n, uint32_t salt) {
  uint32_t h = n * 0x9E3779B1u ^ (salt * 0x85EBCA77u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // Uses 24 bits, which a float holds exactly, so the result can be 0 but stays below 1.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}
Color MixColor(Color a, Color b, float k) {
  return {LerpF(a.r, b.r, k), LerpF(a.g, b.g, k), LerpF(a.b, b.b, k), LerpF(a.a, b.a, k)};
}
}  // namespace

// Positions are measured from the object's present place and rotation, so particles already out
// move and turn with it.
void ParticleSystem::LiveParticles(std::vector<Particle>& out) const {
  out.clear();
  Advance();
  if (!playing_ || !gameObject() || startLifetime <= 0) return;
  const Transform& t = gameObject()->transform();
  const Vec3 origin = t.position();
  const Quat rot = t.rotation();
  const double now = elapsed_;
  const double emitEnd = emitting_ ? now : stoppedAt_;
  const float life = startLifetime;
  // Angle 0 gives 1, which sends everything straight forward; 180 gives -1, which covers the full
  // sphere.
  const float cosMax = std::cos(Clamp(shapeAngle, 0.0f, 180.0f) * kDeg2Rad);
  // A negative endSize means the size does not change over life.
  const float sizeEnd = endSize < 0 ? startSize : endSize;
  const int cap = std::max(maxParticles, 0);
  auto emit = [&](uint32_t id, double born) {
    // Births before the last Clear or after emission ended do not exist, and `cap` bounds the
    // total.
    if (static_cast<int>(out.size()) >= cap || born < clearedAt_ || born > emitEnd) return;
    float age = static_cast<float>(now - born);
    if (age < 0 || age >= life) return;
    // A direction inside the cone around forward, spread evenly over its cap.
    float z = 1 - Hash01(id, 1) * (1 - cosMax), phi = 2 * kPi * Hash01(id, 2);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Vec3 dir = rot * Vec3{r * std::cos(phi), r * std::sin(phi), z};
    float speed = startSpeed * (0.6f + 0.4f * Hash01(id, 3));
    // Distance with drag: the integral of speed * e^(-drag t).
    float travelled = drag > 0 ? speed * (1 - std::exp(-drag * age)) / drag : speed * age;
    // The fall is added apart from the drag: with gravityModifier 1, a particle aged 1 second has
    // dropped 4.905.
    Vec3 p = origin + dir * travelled + Vec3{0, -9.81f * gravityModifier * 0.5f * age * age, 0};
    float k = age / life;
    out.push_back({p, LerpF(startSize, sizeEnd, k) * (0.75f + 0.5f * Hash01(id, 4)), MixColor(startColor, endColor, k)});
  };
  // Burst particles are all born at time 0, once per run. Their high ids keep their random draws
  // apart from those of the steady stream, and coming first they have first claim on the cap.
  for (int i = 0; i < std::max(burstCount, 0); ++i) emit(0x80000000u + static_cast<uint32_t>(i), 0);
  if (rateOverTime <= 0) return;
  // Particle n is born at n * step, so changing the rate during play shifts the births of
  // particles already out.
  const double step = 1.0 / rateOverTime;
  // Only particles born within one lifetime of now can be alive.
  long long first = static_cast<long long>(std::ceil(std::max(0.0, std::max(now - life, clearedAt_)) / step));
  long long last = static_cast<long long>(std::floor(emitEnd / step));
  // When the cap is tight the newest births are kept. At rate 4, lifetime 2 and 5 seconds elapsed,
  // n runs from 12 to 20; with a cap of 5 it starts at 16.
  for (long long n = std::max(last - cap + 1, first); n <= last; ++n) emit(static_cast<uint32_t>(n), static_cast<double>(n) * step);
}

}  // namespace ish
