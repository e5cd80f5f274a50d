#pragma once
// Puts the icons of the chosen robot's forms on the three transformation buttons.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Image;

class CharacterBtns : public Component {
 public:
  Ref<Image> robotToVehicle, robottoFlying, robottoAnimals;  ///< the buttons' images
  // Icon sprites per robot choice: 0 car/drone/wolf, 1 bus/minidragon/elephant, 2 truck/helicopter/lion.
  std::string car, drone, wolf;
  std::string bus, minidragon, elephant;
  std::string truck, helicopter, lion;
  int vIndex = 0;  ///< robot choice, read when created

  void Awake() override;
  void SelectBtn();

  static void Bind(TypeBuilder<CharacterBtns>& b);
};

}  // namespace ish
