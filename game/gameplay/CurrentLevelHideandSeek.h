#pragma once
// When a level part is enabled: hides and shows its objects and fills the description texts.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Text;

class CurrentLevelHideandSeek : public Component {
 public:
  std::vector<Ref<GameObject>> hide;  ///< may be empty
  std::vector<Ref<GameObject>> show;  ///< may be empty
  Ref<Text> enemyname, Description, Leveldescriptiontext;
  std::string name, description, Leveldescription;
  bool showdescription = false;

  void OnEnable() override;
  void ShowDescription();

  static void Bind(TypeBuilder<CurrentLevelHideandSeek>& b);
};

}  // namespace ish
