#pragma once
// Keeps chosen audio sources audible while the results screen turns the listener volume down.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class AudioSource;

class IgnoreAudioListener : public Component {
 public:
  std::vector<Ref<AudioSource>> ignorelistner;

  void Start() override;

  static void Bind(TypeBuilder<IgnoreAudioListener>& b);
};

}  // namespace ish
