#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(ParticleSystem)

void ParticleSystem::Bind(TypeBuilder<ParticleSystem>& b) {
  b.Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startColor", &ParticleSystem::startColor)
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
  syncedAt_ = now;
  if (!playing_ || paused_) return;
  if (dt > 0) elapsed_ += dt;
  if (emitting_ && !loop && elapsed_ >= duration) {
    emitting_ = false;
    stoppedAt_ = duration;
  }
  if (!emitting_ && elapsed_ >= stoppedAt_ + std::max(startLifetime, 0.0f)) playing_ = false;
}

void ParticleSystem::PlaySelf() {
  Advance();
  if (paused_ && playing_) { paused_ = false; return; }  // resumes where it paused
  playing_ = emitting_ = true;
  paused_ = false;
  elapsed_ = stoppedAt_ = 0;
}

void ParticleSystem::StopSelf() {
  Advance();
  if (!playing_) return;
  // Emission ends now; the particles already out live their life.
  if (emitting_) {
    emitting_ = false;
    stoppedAt_ = elapsed_;
  }
  paused_ = false;
}

void ParticleSystem::Play() {
  if (!gameObject()) return;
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
  return loop && duration > 0 ? std::fmod(elapsed_, static_cast<double>(duration)) : std::min(elapsed_, static_cast<double>(duration));
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  playing_ = emitting_ = paused_ = false;
  elapsed_ = stoppedAt_ = 0;
}

void ParticleSystem::Update() { Advance(); }

}  // namespace ish
