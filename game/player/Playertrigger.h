#pragma once
// Shows an object (or, for the dragon's lair, lets a sound play) while a player form is in
// its volume.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class AudioSource;

class Playertrigger : public Component {
 public:
  Ref<GameObject> showPortion;
  bool dragon = false;  ///< true: switch `dragonsound` instead of showing `showPortion`
  Ref<AudioSource> dragonsound;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void Bind(TypeBuilder<Playertrigger>& b);

 private:
  void Set(bool on);
};

}  // namespace ish
