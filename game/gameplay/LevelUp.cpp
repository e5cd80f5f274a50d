/*
 * Shows the number of the level played, then reveals a panel and starts a counter after a delay.
 * OnEnable works out levelno, and the delayed showLevelUp reuses it. The text object must also
 * carry the counter component, or an error is logged.
 */
#include "game/gameplay/LevelUp.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Text.h"
#include "game/gameplay/CounnterEffect.h"
#include "game/gameplay/GameManager.h"

namespace ish {

ISH_COMPONENT(LevelUp)

void LevelUp::Bind(TypeBuilder<LevelUp>& b) {
  b.Field("levelup", &LevelUp::levelup)
      .Field("leveluptext", &LevelUp::leveluptext)
      .Field("levelno", &LevelUp::levelno)
      .Method("showLevelUp", &LevelUp::showLevelUp);
}

void LevelUp::OnEnable() {
  Invoke("showLevelUp", 2);
  // levelNo is an index: 4 is shown as 5, and the counter is later given 6.
  if (GameManager* gm = Need(GameManager::instance, *this, "GameManager")) levelno = gm->levelNo + 1;
  if (Text* t = leveluptext.get()) t->text = std::to_string(levelno);
}

void LevelUp::showLevelUp() {
  if (GameObject* g = levelup.get()) g->SetActive(true);
  Text* t = leveluptext.get();
  if (!t) {
    engine().log().Error("LevelUp: {}: leveluptext is not set", gameObject()->Path());
    return;
  }
  if (auto* counter = t->GetComponent<CounnterEffect>()) counter->StartCounnterEffect(levelno + 1);
  else engine().log().Error("LevelUp: {}: leveluptext has no CounnterEffect", gameObject()->Path());
  t->text = std::to_string(levelno);
}

}  // namespace ish
