/*
 * Draws the navigation path from the player to a destination as a line, worked out anew at each
 * fixed step while isDrawing is set. Awake reads the task number, Start turns it into a
 * destination and prepares the line and its material, and FixedUpdate fills the points and then
 * animates the texture. The remaining methods replace or move the two ends, or pause the work, and
 * FixedUpdate picks the change up at its next step.
 */
#include "game/gameplay/AutoPathDrawerTavrel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/nav/Navigation.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(AutoPathDrawerTavrel)

void AutoPathDrawerTavrel::Bind(TypeBuilder<AutoPathDrawerTavrel>& b) {
  // ChangeDestination and ChangeStartingPoint are each bound twice under one name, once taking an
  // object and once a point, although the C++ methods have different names.
  b.Field("pathLine", &AutoPathDrawerTavrel::pathLine)
      .Field("playerPos", &AutoPathDrawerTavrel::playerPos)
      .Field("destinationPos", &AutoPathDrawerTavrel::destinationPos)
      .Field("playerPosOffset", &AutoPathDrawerTavrel::playerPosOffset)
      .Field("pathLineOffset", &AutoPathDrawerTavrel::pathLineOffset)
      .Field("doTextureAnimation", &AutoPathDrawerTavrel::doTextureAnimation)
      .Field("Animationspeed", &AutoPathDrawerTavrel::Animationspeed)
      .Field("doTilligEffect", &AutoPathDrawerTavrel::doTilligEffect)
      .Field("uvOffset", &AutoPathDrawerTavrel::uvOffset)
      .Field("path", &AutoPathDrawerTavrel::path)
      .Field("matTextureAnimation", &AutoPathDrawerTavrel::matTextureAnimation)
      .Field("isDrawing", &AutoPathDrawerTavrel::isDrawing)
      .Field("locPosition", &AutoPathDrawerTavrel::locPosition)
      .Field("levelNo", &AutoPathDrawerTavrel::levelNo)
      .Method("ChangeDestination", &AutoPathDrawerTavrel::ChangeDestination)
      .Method("ChangeDestination", &AutoPathDrawerTavrel::ChangeDestinationPoint)
      .Method("ChangeStartingPoint", &AutoPathDrawerTavrel::ChangeStartingPoint)
      .Method("ChangeStartingPoint", &AutoPathDrawerTavrel::ChangeStartingPointTo)
      .Method("PauseDrawing", &AutoPathDrawerTavrel::PauseDrawing)
      .Method("PauseAndDisableLine", &AutoPathDrawerTavrel::PauseAndDisableLine)
      .Method("DisbaleDrawingTillTime", &AutoPathDrawerTavrel::DisbaleDrawingTillTime)
      .Method("StartTextureAnimation", &AutoPathDrawerTavrel::StartTextureAnimation);
}

void AutoPathDrawerTavrel::Awake() {
  // Without stored preferences levelNo keeps the value it already had. This must run before Start,
  // which uses it as an index.
  if (Prefs* prefs = Prefs::Of(engine())) levelNo = prefs->GetInt(keys::kCurrentLevelOpenWorld);
}

void AutoPathDrawerTavrel::Start() {
  if (levelNo >= 0 && levelNo < static_cast<int>(locPosition.size())) {
    destinationPos = locPosition[levelNo];
  } else if (!locPosition.empty()) {
    // Past the last task the game plays the first one again; the line leads where it does.
    engine().log().Warn("AutoPathDrawerTavrel: {}: no destination for task {}; leading to the first task's",
                           gameObject()->Path(), levelNo);
    destinationPos = locPosition.front();
  } else {
    engine().log().Error("AutoPathDrawerTavrel: {}: locPosition is empty", gameObject()->Path());
  }
  // A line set in the scene data is kept; the object's own LineRenderer is only the fallback.
  if (!pathLine) pathLine = GetComponent<LineRenderer>();
  path.clear();
  // The line's own copy, so scrolling one line leaves others that share its look alone.
  if (doTextureAnimation)
    if (LineRenderer* line = pathLine.get()) {
      // Called for its effect, not its result: it gives the line its own material, which is then
      // taken from the front of the list.
      line->material();
      matTextureAnimation = line->materials.front();
    }
}

void AutoPathDrawerTavrel::FixedUpdate() {
  if (!isDrawing) return;
  LineRenderer* line = pathLine.get();
  GameObject* from = playerPos.get();
  GameObject* to = destinationPos.get();
  if (!line || !from || !to) return;

  Vec3 start = from->transform().position() + playerPosOffset;
  Vec3 end = to->transform().position();
  // Cleared before the navigation test, so that without navigation the line becomes empty instead
  // of keeping old points.
  path.clear();
  if (auto* nav = engine().GetModule<Navigation>()) {
    nav->CalculatePath(start, end, path);
  } else if (!warnedNoNav_) {
    warnedNoNav_ = true;
    engine().log().Error("AutoPathDrawerTavrel: {}: no navigation in this engine; the line stays empty",
                         gameObject()->Path());
  }
  line->positions.resize(path.size());
  // The offset goes only into the drawn points; path keeps the points as navigation returned them.
  for (size_t i = 0; i < path.size(); ++i) line->positions[i] = path[i] + pathLineOffset;

  const float dt = time().deltaTime;
  Material* mat = matTextureAnimation.get();
  if (!mat) return;
  if (doTextureAnimation) {
    // Scaling by the step time keeps the scroll speed the same whatever the step length.
    uvOffset = uvOffset + Animationspeed * dt;
    mat->SetTextureOffset(uvOffset);
  }
  if (doTilligEffect) {
    // The share of the remaining gap closed in this step: 0.1 for a step of 0.02 s. From 0.2 s
    // upward it is held at 1, so the tiling can't overshoot its target.
    const float k = std::clamp(dt * 5.0f, 0.0f, 1.0f);
    // Straight distance in whole units, not the length of the path. At 12.7 it is 12, so the x
    // tiling heads for 6; from 4 with k at 0.1 it moves to 4.2.
    const float d = std::trunc(Distance(from->transform().position(), end));
    Vec2 tiling = mat->mainTextureScale;
    tiling.x += k * (d * 0.5f - tiling.x);
    tiling.y += k * (1.0f - tiling.y);
    mat->SetTextureScale(tiling);
  }
}

void AutoPathDrawerTavrel::ChangeDestination(GameObject* destPoint) { destinationPos = destPoint; }

void AutoPathDrawerTavrel::ChangeDestinationPoint(Vec3 destPoint) {
  // Moves the destination object itself instead of choosing another, so whatever else uses that
  // object sees it move too. With no destination nothing happens.
  if (GameObject* d = destinationPos.get()) d->transform().SetPosition(destPoint);
}

void AutoPathDrawerTavrel::ChangeStartingPoint(GameObject* startPoint) { playerPos = startPoint; }

void AutoPathDrawerTavrel::ChangeStartingPointTo(Vec3 startPoint) {
  // This moves the object the line starts from, so if that is the player, the player is moved.
  if (GameObject* p = playerPos.get()) p->transform().SetPosition(startPoint);
}

// True means keep drawing, despite the name. False only stops the updates, and the line stays
// visible with its last points; PauseAndDisableLine hides it as well.
void AutoPathDrawerTavrel::PauseDrawing(bool draw) { isDrawing = draw; }

void AutoPathDrawerTavrel::PauseAndDisableLine(bool draw_enable) {
  isDrawing = draw_enable;
  if (LineRenderer* line = pathLine.get()) line->SetEnabled(draw_enable);
}

void AutoPathDrawerTavrel::DisbaleDrawingTillTime(float delayTime) { StartCoroutine(DisableTillTime(delayTime)); }

Routine AutoPathDrawerTavrel::DisableTillTime(float delayTime) {
  PauseAndDisableLine(false);
  co_await WaitForSeconds(delayTime);
  // Drawing is switched on after the wait even if it was paused before the call.
  PauseAndDisableLine(true);
}

// Affects only the scrolling; the tiling has its own switch, doTilligEffect.
void AutoPathDrawerTavrel::StartTextureAnimation(bool start) { doTextureAnimation = start; }

}  // namespace ish
