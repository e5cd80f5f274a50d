#pragma once
// Holds the image, button and arrows of a picture switcher for other code to reach; the first
// one alive is the instance.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Image;
class Button;

class Change_SpriteImage : public Component {
 public:
  static inline Ref<Change_SpriteImage> instance;
  Ref<Image> img;
  Ref<Button> btn;
  std::vector<Ref<GameObject>> arrows;

  void Awake() override;
  void OnDestroy() override;

  static void Bind(TypeBuilder<Change_SpriteImage>& b);
};

}  // namespace ish
