/*
 * On enabling, copies the level number from GameManager and activates rateus after certain levels
 * while the stored kRateUs is 0.
 */
#include "game/gameplay/oneneblecomplete.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/prefs/Prefs.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(oneneblecomplete)

void oneneblecomplete::Bind(TypeBuilder<oneneblecomplete>& b) {
  b.Field("rateus", &oneneblecomplete::rateus).Field("levelno", &oneneblecomplete::levelno);
}

void oneneblecomplete::OnEnable() {
  GameManager* gm = Need(GameManager::instance, *this, "GameManager");
  if (!gm) return;
  levelno = gm->levelNo;
  Prefs* prefs = Prefs::Of(engine());
  if (prefs && prefs->GetInt(keys::kRateUs) != 0) return;
  // Levels count from 0, so 2 is the third level. Without Prefs the prompt still appears on these
  // levels.
  if (levelno == 2 || levelno == 5 || levelno == 9)
    if (GameObject* g = rateus.get()) g->SetActive(true);
}

}  // namespace ish
