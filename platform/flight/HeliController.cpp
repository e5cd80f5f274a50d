#include "platform/flight/HeliController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "platform/controls/TouchInput.h"
#include "platform/flight/HeliKeyPanel.h"
#include "platform/flight/HeliRotor.h"

namespace ish {

ISH_COMPONENT(HeliController)

void HeliController::Bind(TypeBuilder<HeliController>& b) {
  b.Field("body", &HeliController::body)
      .Field("controlPanel", &HeliController::controlPanel)
      .Field("mainRotor", &HeliController::mainRotor)
      .Field("tailRotor", &HeliController::tailRotor)
      .Field("engineForceText", &HeliController::engineForceText)
      .Field("engineForce", &HeliController::engineForce)
      .Field("maxEngineForce", &HeliController::maxEngineForce)
      .Field("engineForceRate", &HeliController::engineForceRate)
      .Field("hoverAssist", &HeliController::hoverAssist)
      .Field("forwardAcceleration", &HeliController::forwardAcceleration)
      .Field("sideAcceleration", &HeliController::sideAcceleration)
      .Field("turnRate", &HeliController::turnRate)
      .Field("tiltAngle", &HeliController::tiltAngle)
      .Field("pitchShare", &HeliController::pitchShare)
      .Field("model", &HeliController::model)
      .Method("EngineForce", &HeliController::EngineForce)
      .Method("MaxEngineForce", &HeliController::MaxEngineForce)
      .Method("SetEngineForce", &HeliController::SetEngineForce)
      .Method("RotateAboutItself", &HeliController::RotateAboutItself);
}

Rigidbody* HeliController::Body() const { return body.get() ? body.get() : GetComponent<Rigidbody>(); }

void HeliController::SetEngineForce(float v) {
  if (!std::isfinite(v)) return;
  engineForce = Clamp(v, 0, maxEngineForce);
}

void HeliController::RotateAboutItself(float force) {
  if (std::isfinite(force)) spin_ += force;
}

void HeliController::OnEnable() {
  // Switched on in the air (a flying train appearing, a dragon taking off) it starts at hover
  // instead of dropping while the engine winds up.
  const float g = PhysicsOf(engine()) ? -PhysicsOf(engine())->gravity.y : 9.81f;
  if (hoverAssist) engineForce = std::max(engineForce, std::min(g, maxEngineForce));
}

void HeliController::OnDisable() {
  spin_ = 0;
  lean_ = {};
  // Put back level: what is read off the model once it is put away (an exit marker) stands upright.
  if (GameObject* m = model.get()) m->transform().localRotation = Quat{};
  if (HeliRotor* r = mainRotor.get()) r->RotorSpeed = 0;
  if (HeliRotor* r = tailRotor.get()) r->RotorSpeed = 0;
}

void HeliController::FixedUpdate() {
  Rigidbody* rb = Body();
  if (!rb || rb->isKinematic) return;
  const float dt = engine().time().fixedDeltaTime;
  const TouchInput& in = InputOf(engine());
  const HeliKeyPanel* panel = controlPanel.get();
  auto held = [&](const std::string HeliKeyPanel::*key) { return panel && panel->Held(panel->*key); };

  const float g = PhysicsOf(engine()) ? -PhysicsOf(engine())->gravity.y : 9.81f;
  const float step = engineForceRate * dt;
  if (held(&HeliKeyPanel::climbKey)) engineForce += step;
  else if (held(&HeliKeyPanel::descendKey)) engineForce -= step;
  else if (hoverAssist) {
    // The force that holds the height, less what it takes to stop the climb or fall.
    const float hold = g - rb->velocity.y * 2.0f;
    engineForce += Clamp(hold - engineForce, -step, step);
  }
  engineForce = Clamp(engineForce, 0, maxEngineForce);
  // The engine works against gravity: a body that has none of its own (a flying dragon)
  // gets it here, so the same engine force hovers it.
  rb->AddForce(Vec3::Up() * ((engineForce - (rb->useGravity ? 0 : g)) * rb->mass));

  const Transform& t = rb->transform();
  const Vec3 f = t.forward(), r = t.right();
  const Vec3 fwd = Vec3{f.x, 0, f.z}.Normalized(), right = Vec3{r.x, 0, r.z}.Normalized();
  const float ahead = Clamp(in.GetAxis("Vertical") + (held(&HeliKeyPanel::forwardKey) ? 1.f : 0.f) -
                                (held(&HeliKeyPanel::backKey) ? 1.f : 0.f),
                            -1, 1);
  const float aside = (held(&HeliKeyPanel::rightKey) ? 1.f : 0.f) - (held(&HeliKeyPanel::leftKey) ? 1.f : 0.f);
  const float turn = Clamp(in.GetAxis("Horizontal") + (held(&HeliKeyPanel::turnRightKey) ? 1.f : 0.f) -
                               (held(&HeliKeyPanel::turnLeftKey) ? 1.f : 0.f),
                           -1, 1);
  // Moving needs the rotor turning: a helicopter with its engine at rest only falls.
  const float power = maxEngineForce > 0 ? Clamp01(engineForce / maxEngineForce * 2) : 0;
  rb->AddForce((fwd * (ahead * forwardAcceleration) + right * (aside * sideAcceleration)) * (rb->mass * power));
  Vec3 av = rb->angularVelocity;
  av.y = (turn * turnRate * power + spin_) * kDeg2Rad;
  rb->angularVelocity = av;
  spin_ -= spin_ * Clamp01(dt * 2);
  lean_ = {LerpF(lean_.x, aside + turn * 0.5f, dt * 3), LerpF(lean_.y, ahead, dt * 3)};
}

void HeliController::Update() {
  const float frac = maxEngineForce > 0 ? Clamp01(engineForce / maxEngineForce) : 0;
  if (HeliRotor* r = mainRotor.get()) r->RotorSpeed = frac * r->maxRotorSpeed;
  if (HeliRotor* r = tailRotor.get()) r->RotorSpeed = frac * r->maxRotorSpeed;
  if (Text* text = engineForceText.get()) text->text = "Engine [ " + std::to_string(int(engineForce)) + " ] ";
  if (GameObject* m = model.get()) m->transform().localRotation = Quat::Euler(lean_.y * tiltAngle * pitchShare, 0, -lean_.x * tiltAngle);
}

}  // namespace ish
