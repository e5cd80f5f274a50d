#pragma once
// A trip wire for booby traps: when a body of the tagged kind (not a mere sensing range)
// comes into its trigger, it runs the calls bound in data, once unless told otherwise.
#include <string>

#include "engine/core/BoundCall.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Tripwire : public Component {
 public:
  std::string tag = "Player";  ///< who sets it off; default "Player"
  BoundCalls calls;            ///< what it sets off
  bool once = true;            ///< goes off a single time; default true

  void OnTriggerEnter(Collider& other) override;
  static void Bind(TypeBuilder<Tripwire>& b);

 private:
  bool sprung_ = false;
};

}  // namespace ish
