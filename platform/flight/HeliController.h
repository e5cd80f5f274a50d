#pragma once
// Helicopter flight controller: lifts its body with an engine force (an upward acceleration,
// m/s²; 9.81 hovers, 0 holds nothing up), climbs and descends from its key panel, moves and
// yaws from the panel and the two axes ("Vertical" forward, "Horizontal" turn), and spins its
// rotors with the engine. Others read the current and maximum engine force; the controller and
// its panel are switched on and off separately.
//
// With `hoverAssist` on, letting go of climb and descend eases the engine toward holding the
// height it has; off, the engine force stays where the keys leave it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class HeliKeyPanel;
class HeliRotor;
class Rigidbody;
class Text;

class HeliController : public Component {
 public:
  Ref<Rigidbody> body;              ///< the flying body; none: the one on this object
  Ref<HeliKeyPanel> controlPanel;   ///< its keys; none: sticks only
  Ref<HeliRotor> mainRotor, tailRotor;
  Ref<Text> engineForceText;        ///< shows the engine force; may be none
  float engineForce = 0;            ///< m/s² of lift now
  float maxEngineForce = 20;        ///< m/s²
  float engineForceRate = 12;       ///< m/s² per second the climb and descend keys change it
  bool hoverAssist = true;
  float forwardAcceleration = 14;   ///< m/s² at full forward
  float sideAcceleration = 9;       ///< m/s² sideways (panel keys)
  float turnRate = 90;              ///< degrees per second at full turn
  float tiltAngle = 12;             ///< degrees the model leans into its motion (looks only)
  float pitchShare = 1;             ///< how much of tiltAngle it pitches with forward motion (a jet keeps its nose level: 0)
  Ref<GameObject> model;            ///< the leaning model; none: nothing leans

  float EngineForce() const { return engineForce; }
  float MaxEngineForce() const { return maxEngineForce; }
  void SetEngineForce(float v);
  // Spins the helicopter about its own vertical axis (a knock from a hit), degrees per second.
  void RotateAboutItself(float force);

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;

  static void Bind(TypeBuilder<HeliController>& b);

 private:
  Rigidbody* Body() const;
  float spin_ = 0;  // degrees per second given by RotateAboutItself, fading
  Vec2 lean_;
};

}  // namespace ish
