/*
 * Awake reads the stored vehicle index, and SelectBtn turns it into three sprite names, one for
 * each transformation button. SelectBtn can also be called by name; it works from the current
 * vIndex and does not read Prefs again.
 */
#include "game/player/CharacterBtns.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(CharacterBtns)

void CharacterBtns::Bind(TypeBuilder<CharacterBtns>& b) {
  b.Field("robotToVehicle", &CharacterBtns::robotToVehicle)
      .Field("robottoFlying", &CharacterBtns::robottoFlying)
      .Field("robottoAnimals", &CharacterBtns::robottoAnimals)
      .Field("car", &CharacterBtns::car)
      .Field("drone", &CharacterBtns::drone)
      .Field("wolf", &CharacterBtns::wolf)
      .Field("bus", &CharacterBtns::bus)
      .Field("minidragon", &CharacterBtns::minidragon)
      .Field("elephant", &CharacterBtns::elephant)
      .Field("truck", &CharacterBtns::truck)
      .Field("helicopter", &CharacterBtns::helicopter)
      .Field("lion", &CharacterBtns::lion)
      .Field("vIndex", &CharacterBtns::vIndex)
      .Method("SelectBtn", &CharacterBtns::SelectBtn);
}

void CharacterBtns::Awake() {
  Prefs* prefs = Prefs::Of(engine());
  vIndex = prefs ? prefs->GetInt(keys::kVehicleIndex) : 0;
  SelectBtn();
}

void CharacterBtns::SelectBtn() {
  const std::string* icons[3];
  // Icon order must match the `buttons` array below: vehicle, flying, animal. With vIndex 1 they
  // become bus, minidragon and elephant. Anything but 0 and 1, negative values included, takes the
  // last set, so no pointer is left unset.
  if (vIndex == 0) icons[0] = &car, icons[1] = &drone, icons[2] = &wolf;
  else if (vIndex == 1) icons[0] = &bus, icons[1] = &minidragon, icons[2] = &elephant;
  else icons[0] = &truck, icons[1] = &helicopter, icons[2] = &lion;
  Image* buttons[3] = {robotToVehicle.get(), robottoFlying.get(), robottoAnimals.get()};
  for (int i = 0; i < 3; ++i)
    if (buttons[i]) buttons[i]->sprite = *icons[i];
}

}  // namespace ish
