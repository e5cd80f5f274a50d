#include "game/frontend/LevelSelection.h"

namespace ish {

ISH_COMPONENT(LevelSelection)

void LevelSelection::Bind(TypeBuilder<LevelSelection>& b) {
  b.Field("mode", &LevelSelection::mode)
      .Method("SelectLevel", &LevelSelection::SelectLevel)
      .Method("PlayLevel", &LevelSelection::PlayLevel);
}

void LevelSelection::Awake() { instance = this; }
void LevelSelection::Start() {}
void LevelSelection::FixedUpdate() {}
void LevelSelection::UnlockLevels() {}
void LevelSelection::UnlockLevels_TankMode() {}
void LevelSelection::UnlockLevels_Air() {}
void LevelSelection::UnlockLevels_Advanced() {}
void LevelSelection::SelectLevel(int) {}
void LevelSelection::PlayLevel() {}
void LevelSelection::OpenWorld_Mode() {}
void LevelSelection::FreeMode() {}
void LevelSelection::PlayLoading() {}
void LevelSelection::PlayFreeLoading() {}
void LevelSelection::BackToMenu() {}
void LevelSelection::PlayClickSound() {}

}  // namespace ish
