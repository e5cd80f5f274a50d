#pragma once
// Record of one level or open-world task: time limit, points to win and the objective texts.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class LevelStats : public Component {
 public:
  bool showtext = false;   ///< put up the objective box when the level is shown
  float time = 120;        ///< seconds of time limit
  int pointsToWin = 1000;  ///< 100000 in free mode
  std::string message;     ///< objective text, or the task text of an open-world task
  std::string freemode;    ///< objective text of free mode
  int mode = 0;            ///< stored "mode", read when created
  bool openworld = false;  ///< belongs to an open-world task

  void Awake() override;
  void OnEnable() override;

  static void Bind(TypeBuilder<LevelStats>& b);
};

}  // namespace ish
