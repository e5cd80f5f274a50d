/*
 * Reads the stored game mode on creation and sends the level's texts to the game manager when the
 * object is enabled. OnEnable relies on the mode that Awake stored. Free mode gets its text and
 * its points target in Awake instead.
 */
#include "game/gameplay/LevelStats.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/prefs/Prefs.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(LevelStats)

void LevelStats::Bind(TypeBuilder<LevelStats>& b) {
  b.Field("showtext", &LevelStats::showtext)
      .Field("time", &LevelStats::time)
      .Field("pointsToWin", &LevelStats::pointsToWin)
      .Field("message", &LevelStats::message)
      .Field("freemode", &LevelStats::freemode)
      .Field("mode", &LevelStats::mode)
      .Field("openworld", &LevelStats::openworld);
}

void LevelStats::Awake() {
  Prefs* prefs = Prefs::Of(engine());
  mode = prefs ? prefs->GetInt(keys::kMode) : 0;
  if (mode == kModeFree) {
    if (GameManager* gm = Need(GameManager::instance, *this, "GameManager")) gm->ActivateObjectiveBox(freemode);
    pointsToWin = 100000;
  }
}

void LevelStats::OnEnable() {
  // Free mode is left out because Awake has already put up its own text; an open-world task is
  // handled below, whatever showtext says.
  if (showtext && mode != kModeFree && !openworld) {
    if (GameManager* gm = Need(GameManager::instance, *this, "GameManager")) gm->ActivateObjectiveBox(message);
  }
  if (openworld) {
    if (GameManager* gm = Need(GameManager::instance, *this, "GameManager")) gm->ActivateOpenWorld(message);
  }
}

}  // namespace ish
