#pragma once
// The glowing line on the ground that leads the player to the task's destination: a path over
// the navigation mesh every physics step, a line through its corners, a texture that flows
// along it and keeps its size as the distance shrinks.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"

namespace ish {

class LineRenderer;

class AutoPathDrawerTavrel : public Component {
 public:
  Ref<LineRenderer> pathLine;    ///< the drawn line; default the line on this object
  Ref<GameObject> playerPos;     ///< where the path starts: the player
  Ref<GameObject> destinationPos;  ///< where it ends; chosen at the first frame by task
  Vec3 playerPosOffset;          ///< added to the start before the path is asked for
  Vec3 pathLineOffset;           ///< added to every corner (lifts the line off the ground)
  bool doTextureAnimation = true;
  Vec2 Animationspeed{-0.5f, 0};  ///< texture widths per second of game time
  bool doTilligEffect = true;     ///< tiling follows the remaining distance
  Vec2 uvOffset;
  std::vector<Vec3> path;         ///< corners of the last path, start first; reused
  MaterialPtr matTextureAnimation;  ///< the line's own material, taken at the first frame
  bool isDrawing = true;
  std::vector<Ref<GameObject>> locPosition;  ///< destination of each open-world task
  int levelNo = 0;                ///< the stored open-world task

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void ChangeDestination(GameObject* destPoint);
  void ChangeDestinationPoint(Vec3 destPoint);
  void ChangeStartingPoint(GameObject* startPoint);
  void ChangeStartingPointTo(Vec3 startPoint);
  void PauseDrawing(bool draw);
  void PauseAndDisableLine(bool draw_enable);
  void DisbaleDrawingTillTime(float delayTime);
  Routine DisableTillTime(float delayTime);
  void StartTextureAnimation(bool start);

  static void Bind(TypeBuilder<AutoPathDrawerTavrel>& b);

 private:
  bool warnedNoNav_ = false;
};

}  // namespace ish
