/*
 * On the robot's touch, gives health or coins, books its own return with a delayed activeAgain and
 * switches its object off until then.
 */
#include "game/player/PlayerHealthPickup.h"

#include "engine/physics/Collider.h"
#include "game/frontend/SoundHandler.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerWallet.h"

namespace ish {

ISH_COMPONENT(PlayerHealthPickup)

void PlayerHealthPickup::Bind(TypeBuilder<PlayerHealthPickup>& b) {
  b.Field("robotpower", &PlayerHealthPickup::robotpower).Method("activeAgain", &PlayerHealthPickup::activeAgain);
}

void PlayerHealthPickup::OnTriggerEnter(Collider& other) {
  // A robot of several shapes touches with each in one step; the first collects it.
  if (!gameObject()->activeSelf()) return;
  if (!other.gameObject() || other.gameObject()->name != "TrainRobot") return;
  // Any value other than health is paid out as coins.
  if (robotpower == power::health) {
    if (GameManager* gm = GameManager::instance.get()) gm->IncreaseHealth();
    Invoke("activeAgain", kHealthBack);
  } else {
    Invoke("activeAgain", kCoinsBack);
    if (SoundHandler* s = SoundHandler::instance.get()) s->cashCollectSound();
    if (PlayerWallet* w = PlayerWallet::instance.get()) w->SetTotalGolds(kCoins);
  }
  // Switching off comes last, after the return is booked, and it also makes the activeSelf check
  // above turn away further touches in the same step.
  gameObject()->SetActive(false);
}

void PlayerHealthPickup::activeAgain() { gameObject()->SetActive(true); }

}  // namespace ish
