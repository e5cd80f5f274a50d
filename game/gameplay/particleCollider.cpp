/*
 * Start reads the stored open-world task and turns the guiding lines on. The player's entry turns
 * them off, deactivates the destination and reports to the LevelStatistics held by GameManager.
 */
#include "game/gameplay/particleCollider.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/AutoPathDrawerTavrel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelStatistics.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(particleCollider)

void particleCollider::Bind(TypeBuilder<particleCollider>& b) {
  b.Field("pathdrawer", &particleCollider::pathdrawer).Field("levelNo", &particleCollider::levelNo);
}

void particleCollider::SetLines(bool on) {
  for (const auto& ref : pathdrawer) {
    AutoPathDrawerTavrel* d = ref.get();
    if (!d) continue;
    d->SetEnabled(on);
    // The drawer's own pathLine comes first, with a LineRenderer on the same object as the
    // fallback. The line is a separate component, so it is switched along with its drawer.
    if (LineRenderer* line = d->pathLine ? d->pathLine.get() : d->GetComponent<LineRenderer>()) line->SetEnabled(on);
  }
}

void particleCollider::Start() {
  Prefs* prefs = Prefs::Of(engine());
  levelNo = prefs ? prefs->GetInt(keys::kCurrentLevelOpenWorld) : 0;
  // For the task without a line nothing is switched, so the lines keep the state the scene gave
  // them.
  if (levelNo != kTaskWithoutLine) SetLines(true);
}

void particleCollider::OnTriggerEnter(Collider& other) {
  GameObject* who = other.gameObject();
  // The body's object is tested too, so an untagged child collider counts as the player when its
  // Rigidbody's object carries the tag.
  if (Rigidbody* body = other.attachedRigidbody()) who = body->gameObject();
  if (!who->CompareTag("Player") && !other.gameObject()->CompareTag("Player")) return;
  // Arrival counts once: a second collider of the player entering in the same step finds
  // the destination already gone.
  if (!gameObject()->activeSelf()) return;
  SetLines(false);
  gameObject()->SetActive(false);
  GameManager* gm = Need(GameManager::instance, *this, "GameManager");
  if (LevelStatistics* mg = gm ? gm->LevelMg.get() : nullptr) mg->UpdateKillCount();
}

}  // namespace ish
