/*
 * Flies a rigid body from two inputs: axes and climb buttons, and a key panel whose listener is
 * added in Start. FixedUpdate adds lift, push and yaw multiplied by the body's mass, so a heavier
 * body needs no other settings, while Update writes the bank straight into the rotation. The
 * inputs meet in _engineForce, which keys and setters change and lift reads. The key-driven stick
 * hMove only weakens the key-driven turn.
 */
#include "game/player/MiniDragonController.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "platform/controls/TouchInput.h"
#include "platform/flight/HeliRotor.h"

namespace ish {

ISH_COMPONENT(MiniDragonController)

void MiniDragonController::Bind(TypeBuilder<MiniDragonController>& b) {
  b.Field("HelicopterSound", &MiniDragonController::HelicopterSound)
      .Field("ControlPanel", &MiniDragonController::ControlPanel)
      .Field("HelicopterModel", &MiniDragonController::HelicopterModel)
      .Field("MainRotorController", &MiniDragonController::MainRotorController)
      .Field("SubRotorController", &MiniDragonController::SubRotorController)
      .Field("engineForceText", &MiniDragonController::engineForceText)
      .Field("TurnForce", &MiniDragonController::TurnForce)
      .Field("ForwardForce", &MiniDragonController::ForwardForce)
      .Field("TurnTiltForce", &MiniDragonController::TurnTiltForce)
      .Field("EffectiveHeight", &MiniDragonController::EffectiveHeight)
      .Field("turnForcePercent", &MiniDragonController::turnForcePercent)
      .Field("_engineForce", &MiniDragonController::_engineForce)
      .Field("upForceMul", &MiniDragonController::upForceMul)
      .Field("Up", &MiniDragonController::Up)
      .Field("Down", &MiniDragonController::Down)
      .Field("IsOnGround", &MiniDragonController::IsOnGround)
      .Field("hMove", &MiniDragonController::hMove)
      .Field("hTilt", &MiniDragonController::hTilt)
      .Field("hTurn", &MiniDragonController::hTurn)
      .Method("EngineForce", &MiniDragonController::EngineForce)
      .Method("SetEngineForce", &MiniDragonController::SetEngineForce)
      .Method("Adjustheight", &MiniDragonController::Adjustheight)
      .Method("UpHeli", &MiniDragonController::UpHeli)
      .Method("DownHeli", &MiniDragonController::DownHeli)
      .Method("LateEnemySpawn", &MiniDragonController::LateEnemySpawn);
}

// A value of 20 gives rotor speeds 1600 and 800 and pitch 0.5. The main rotor reaches its limit at
// 37.5 and the pitch at 48, but the force itself is stored unlimited.
void MiniDragonController::SetEngineForce(float value) {
  if (HeliRotor* r = MainRotorController.get()) r->RotorSpeed = Clamp(value * 80, 0, 3000);
  if (HeliRotor* r = SubRotorController.get()) r->RotorSpeed = Clamp(value * 40, 0, 3000);
  if (AudioSource* s = HelicopterSound.get()) s->pitch = Clamp(value / 40, 0, 1.2f);
  if (Text* t = engineForceText.get())
    t->text = "Height [ " + std::to_string(static_cast<long long>(std::trunc(value))) + " ] ";
  _engineForce = value;
}

void MiniDragonController::LateEnemySpawn() {
  if (GameManager* gm = GameManager::instance.get()) gm->SpawnEnemyCarAi();
}

// Clears both buttons, so one held when the object was switched off does not keep it climbing. The
// first time, Start runs afterwards and raises the force to 20; later enablings stay at 15. The
// spawn is asked for by name, so the string must match the one in Bind.
void MiniDragonController::OnEnable() {
  Up = Down = false;
  _engineForce = 15;
  Invoke("LateEnemySpawn", 2);
}

void MiniDragonController::Start() {
  if (MiniDragonControlPanel* panel = ControlPanel.get()) {
    // The panel has no way to remove a listener, so the lambda keeps a Ref and checks it on each
    // call instead of holding a bare this.
    Ref<MiniDragonController> self(this);
    panel->AddKeyPressedListener([self](const std::vector<PressedKeyCode>& keys) {
      if (MiniDragonController* c = self.get()) c->OnKeyPressed(keys);
    });
  }
  _engineForce = 20;
}

void MiniDragonController::OnKeyPressed(const std::vector<PressedKeyCode>& keys) {
  Rigidbody* body = HelicopterModel.get();
  const float dt = engine().time().fixedDeltaTime;
  // By default the stick moves back towards zero, taking about half a second from 0.5. A direction
  // key replaces that step; of two opposite keys the later in the list wins, so Back beats
  // Forward.
  float ty = hMove.y > 0 ? -dt : hMove.y < 0 ? dt : 0;
  float tx = hMove.x > 0 ? -dt : hMove.x < 0 ? dt : 0;
  for (PressedKeyCode k : keys) {
    switch (k) {
      case PressedKeyCode::SpeedUpPressed: _engineForce += 0.5f; break;
      // The key stops at 3: from 3.2 the force becomes 3, not 2.7.
      case PressedKeyCode::SpeedDownPressed: _engineForce = std::max(3.0f, _engineForce - 0.5f); break;
      case PressedKeyCode::ForwardPressed: if (!IsOnGround) ty = dt; break;
      case PressedKeyCode::BackPressed: if (!IsOnGround) ty = -dt; break;
      case PressedKeyCode::LeftPressed: if (!IsOnGround) tx = -dt; break;
      case PressedKeyCode::RightPressed: if (!IsOnGround) tx = dt; break;
      case PressedKeyCode::TurnLeftPressed:
      case PressedKeyCode::TurnRightPressed:
        if (!IsOnGround && body) {
          const float sign = k == PressedKeyCode::TurnLeftPressed ? -1.0f : 1.0f;
          // The turn weakens as the stick leaves centre: with the default 1.3 and hMove.y at 1 the
          // factor is 0.3. Both turn keys together cancel out.
          body->AddRelativeTorque({0, sign * (turnForcePercent - std::abs(hMove.y)) * body->mass, 0});
        }
        break;
    }
  }
  hMove.x = Clamp(hMove.x + tx, -1, 1);
  hMove.y = Clamp(hMove.y + ty, -1, 1);
}

// Lift and push are forces for the physics step: applied once per step, so the flight is the
// same at any frame rate (forces added every frame would pile up between steps).
void MiniDragonController::FixedUpdate() {
  Rigidbody* body = HelicopterModel.get();
  if (!body) return;
  const Time& time = engine().time();
  const TouchInput& in = InputOf(engine());
  const float mass = body->mass;

  // Lift fades with height: full at the ground, none at EffectiveHeight and above.
  const float h = EffectiveHeight > 0 ? Clamp01(body->transform().position().y / EffectiveHeight) : 1.0f;
  // With force 20 and multiplier 50, lift per unit of mass is 1000 at height zero and 500 at half
  // of EffectiveHeight. A zero or negative EffectiveHeight gives no lift.
  if (Up) body->AddRelativeForce(Vec3::Up() * (LerpF(0, _engineForce * upForceMul, 1 - h) * mass));
  // Descent does not fade with height, so with both buttons held the body is pushed down, except
  // at height zero, where they cancel.
  if (Down) body->AddRelativeForce(Vec3::Up() * (-_engineForce * upForceMul * mass));

  const float vertical = in.GetAxis("Vertical");
  const float turn = 7 * in.GetAxis("Horizontal");
  // Moves part of the way to the target each step. With TurnForce 3, full stick aims at 21 and a
  // 0.02 s step covers 0.06 of the gap, so the first step gives 1.26.
  hTurn = LerpF(hTurn, TurnForce * turn, time.fixedDeltaTime * TurnForce);
  body->AddRelativeTorque({0, hTurn * mass, 0});
  // The lower bound means a negative ForwardForce gives no push rather than a reversed one.
  if (vertical > 0) body->AddRelativeForce(Vec3::Forward() * std::max(0.0f, vertical * ForwardForce * mass));
  else if (vertical < 0) body->AddRelativeForce(-Vec3::Forward() * std::max(0.0f, -vertical * ForwardForce * mass));
}

void MiniDragonController::Update() {
  Rigidbody* body = HelicopterModel.get();
  if (!body) return;
  hTilt.x = LerpF(hTilt.x, InputOf(engine()).GetAxis("Horizontal") * TurnTiltForce, engine().time().deltaTime);
  Transform& t = body->transform();
  // Keeps the yaw that physics produced but overwrites pitch and roll, so a collision cannot leave
  // the body tipped over. A bank of 30 becomes a roll of -60 degrees.
  t.localRotation = Quat::Euler(hTilt.y, t.localEulerAngles().y, -2 * hTilt.x);
}

}  // namespace ish
