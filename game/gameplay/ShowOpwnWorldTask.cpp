/*
 * Sets a marker's visibility from a flag when enabled, and can also raise the game manager's boss
 * warning.
 */
#include "game/gameplay/ShowOpwnWorldTask.h"

#include "engine/core/Singleton.h"
#include "game/gameplay/GameManager.h"

namespace ish {

ISH_COMPONENT(ShowOpwnWorldTask)

void ShowOpwnWorldTask::Bind(TypeBuilder<ShowOpwnWorldTask>& b) {
  b.Field("OpenworldTask", &ShowOpwnWorldTask::OpenworldTask)
      .Field("task", &ShowOpwnWorldTask::task)
      .Field("boss", &ShowOpwnWorldTask::boss);
}

void ShowOpwnWorldTask::OnEnable() {
  // The flag is passed straight on, so false hides a marker that was showing.
  if (GameObject* g = OpenworldTask.get()) g->SetActive(task);
  if (!boss) return;
  if (GameManager* gm = Need(GameManager::instance, *this, "GameManager"))
    if (GameObject* w = gm->bosscoming.get()) w->SetActive(true);
}

}  // namespace ish
