#pragma once
// An open-world destination: switches the guiding lines on when the task starts and off when
// the player arrives, and counts the arrival as the stage's one "kill".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class AutoPathDrawerTavrel;

class particleCollider : public Component {
 public:
  std::vector<Ref<AutoPathDrawerTavrel>> pathdrawer;  ///< the guiding lines leading here
  int levelNo = 0;  ///< the stored open-world task, read at the first frame

  // The task that goes without a guiding line (0-based).
  static constexpr int kTaskWithoutLine = 5;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<particleCollider>& b);

 private:
  void SetLines(bool on);
};

}  // namespace ish
