/*
 * Reads and raises player totals held in the stored settings. The three setters go through Add,
 * which reads the current value, adds the amount and writes the result back. Store fetches the
 * settings for each call and logs an error when there are none; reads then give 0 and additions
 * are dropped.
 */
#include "game/gameplay/PlayerWallet.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(PlayerWallet)

void PlayerWallet::Bind(TypeBuilder<PlayerWallet>& b) {
  b.Method("GetTotalGolds", &PlayerWallet::GetTotalGolds)
      .Method("SetTotalGolds", &PlayerWallet::SetTotalGolds)
      .Method("SetTotalPlatinum", &PlayerWallet::SetTotalPlatinum)
      .Method("SetTotalLevels", &PlayerWallet::SetTotalLevels);
}

void PlayerWallet::Awake() {
  if (!instance) instance = this;
}

Prefs* PlayerWallet::Store() const {
  Prefs* p = Prefs::Of(engine());
  if (!p) engine().log().Error("PlayerWallet: no stored settings");
  return p;
}

int PlayerWallet::GetTotalGolds() const {
  Prefs* p = Store();
  return p ? p->GetInt(keys::kTotalGolds) : 0;
}

void PlayerWallet::Add(const char* key, int amount) {
  Prefs* p = Store();
  if (!p) return;
  // Saturate instead of wrapping: a wrapped total would turn a rich player's coins negative.
  long long v = static_cast<long long>(p->GetInt(key)) + amount;
  // 2147483647 plus 500 stays 2147483647. There is no floor at zero: 100 with -300 gives -200, so
  // a caller that spends must check the balance first.
  v = std::min<long long>(std::max<long long>(v, std::numeric_limits<int>::min()), std::numeric_limits<int>::max());
  p->SetInt(key, static_cast<int>(v));
}

void PlayerWallet::SetTotalGolds(int amount) { Add(keys::kTotalGolds, amount); }
void PlayerWallet::SetTotalPlatinum(int amount) { Add(keys::kTotalPlatinum, amount); }
void PlayerWallet::SetTotalLevels(int amount) { Add(keys::kTotalLevel, amount); }

}  // namespace ish
