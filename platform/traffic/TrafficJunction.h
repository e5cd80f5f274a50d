#pragma once
// A crossing with lights: cars heading along the x axis and cars heading along the z axis
// take turns. A car outside the circle that the lights do not let through stops at its edge;
// a car already inside drives on to clear it. The phases run on game time, so they stand
// still with the game.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "platform/weapons/CheckedValues.h"

namespace ish {

class TrafficJunction : public Component {
 public:
  PositiveFloat radius = 9.0f;         ///< metres from the centre that count as inside; default 9
  PositiveFloat greenTime = 6.0f;      ///< seconds each direction may go; default 6
  NonNegativeFloat clearTime = 1.5f;   ///< seconds between phases when nobody may enter; default 1.5
  float offset = 0;                    ///< seconds added to the clock, so crossings do not switch together

  // May a car heading `heading` enter now?
  bool Open(Vec3 heading) const;
  // 0: x-axis traffic goes, 1: z-axis traffic goes, -1: all wait.
  int Phase() const;
  // Where it stands, as of this fixed step (every car asks each step; the crossing looks once).
  Vec3 centre() const { return centre_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;

  // Every enabled junction of `engine`, for cars looking ahead.
  static const std::vector<TrafficJunction*>& Live(const Engine& engine);

  static void Bind(TypeBuilder<TrafficJunction>& b);

 private:
  Vec3 centre_;
};

}  // namespace ish
