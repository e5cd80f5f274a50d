#pragma once
// The mini dragon (the flying form of one robot): flies like a helicopter. Its engine force
// lifts it while climb is held, less and less with height until nothing at EffectiveHeight;
// the stick pushes it forward and turns it, and it banks into turns. Its key panel changes the
// engine force and, once it has touched something, moves and turns it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/player/MiniDragonControlPanel.h"

namespace ish {

class AudioSource;
class HeliRotor;
class Rigidbody;
class Text;

class MiniDragonController : public Component {
 public:
  Ref<AudioSource> HelicopterSound;          ///< engine sound
  Ref<MiniDragonControlPanel> ControlPanel;  ///< the key panel it listens to
  Ref<Rigidbody> HelicopterModel;            ///< the flying body
  Ref<HeliRotor> MainRotorController, SubRotorController;
  Ref<Text> engineForceText;                 ///< the helicopter package's engine-force text; may be none
  float TurnForce = 3;         ///< yaw smoothing and gain
  float ForwardForce = 10;     ///< forward force per unit of the vertical axis and of mass
  float TurnTiltForce = 30;    ///< bank angle gain
  float EffectiveHeight = 100; ///< metres: the height at which lift reaches zero
  float turnForcePercent = 1.3f;  ///< gain of the key-driven yaw torque
  float _engineForce = 0;      ///< 15 when enabled, 20 after the first set-up
  float upForceMul = 50;       ///< lift multiplier
  bool Up = false, Down = false;  ///< climb and descend buttons held
  bool IsOnGround = true;      ///< blocks the direction and turn keys until the first contact
  Vec2 hMove;                  ///< key-driven stick, each part in [-1, 1]
  Vec2 hTilt;                  ///< x: bank now; y: pitch
  float hTurn = 0;             ///< smoothed yaw rate

  float EngineForce() const { return _engineForce; }
  // Also sets the rotors' speeds, the engine sound's pitch and the height label.
  void SetEngineForce(float value);
  void Adjustheight(float value) { _engineForce = value; }
  void UpHeli(bool control) { Up = control; }
  void DownHeli(bool control) { Down = control; }
  void LateEnemySpawn();
  void OnKeyPressed(const std::vector<PressedKeyCode>& keys);

  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;  // lift, push and turn
  void Update() override;       // bank
  void OnCollisionEnter(const Collision&) override { IsOnGround = false; }
  void OnCollisionExit(const Collision&) override { IsOnGround = false; }

  static void Bind(TypeBuilder<MiniDragonController>& b);
};

}  // namespace ish
