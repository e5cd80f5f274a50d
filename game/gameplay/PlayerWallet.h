#pragma once
// The coin wallet. It holds no balance of its own: every call reads and writes the stored
// settings, so wallets in two scenes always agree.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Prefs;

class PlayerWallet : public Component {
 public:
  // The registered wallet; the next wallet created takes over once its scene is gone.
  static inline Ref<PlayerWallet> instance;

  void Awake() override;

  int GetTotalGolds() const;
  // These add `amount` to the stored value (a negative amount spends).
  void SetTotalGolds(int amount);
  void SetTotalPlatinum(int amount);
  void SetTotalLevels(int amount);

  static void Bind(TypeBuilder<PlayerWallet>& b);

 private:
  void Add(const char* key, int amount);
  Prefs* Store() const;
};

}  // namespace ish
