#pragma once
// Network events arrive on the network's thread; game state is touched on the main thread
// only. A relay posts each event to the engine's main-thread queue and runs the game's
// handler there, and only while the component that attached it still exists.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "platform/ads/AdTypes.h"

namespace ish {

template <class Owner, class Args>
typename ads::AdEvent<Args>::Fn Relay(Owner& owner, std::function<void(Owner&, ads::Sender, const Args&)> fn) {
  Engine* engine = &owner.engine();
  Ref<Owner> ref(&owner);
  return [engine, ref, fn = std::move(fn)](ads::Sender sender, const Args& args) {
    engine->mainThread().Post([ref, fn, sender, args] {
      if (Owner* o = ref.get()) fn(*o, sender, args);
    });
  };
}

// Ad-unit ids come from designers' data: white space around them is not part of the id.
std::string TrimAdId(const std::string& id);

}  // namespace ish
