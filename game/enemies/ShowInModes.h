#pragma once
// Shows a set of objects (loaded hidden) only in the game modes listed: the enemy cars of the
// tank and advanced levels share the city with the other modes. With `when` set they roll in
// the first frame that object is on screen (the player's controls), not while the objective
// box is still being read.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class ShowInModes : public Component {
 public:
  std::vector<int> modes;                ///< stored "mode" values that show them
  std::vector<Ref<GameObject>> objects;  ///< shown when the mode is listed, hidden otherwise
  Ref<GameObject> when;                  ///< optional: wait until this object is active

  void Awake() override;
  void Update() override;
  static void Bind(TypeBuilder<ShowInModes>& b);

 private:
  void Show(bool show);
  bool listed_ = false;
  bool done_ = false;
};

}  // namespace ish
