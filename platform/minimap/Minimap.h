#pragma once
// Minimap stand-in: it follows one target and keeps an icon per marked object. Icons can be
// shown, hidden and removed; there is no drawing in headless runs.
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Minimap : public Component {
 public:
  Ref<GameObject> target;  ///< the object the map is centred on
  float zoom = 1.0f;       ///< map scale; 1 = default

  void SetTarget(GameObject* t) { target = t; }
  GameObject* Target() const { return target.get(); }

  // Icons are keyed by the object they mark; a destroyed object's icon reads as gone.
  void AddIcon(GameObject* marked);
  void ShowIcon(GameObject* marked);
  void HideIcon(GameObject* marked);
  void RemoveIcon(GameObject* marked);
  bool HasIcon(GameObject* marked) const;
  bool IconVisible(GameObject* marked) const;
  int IconCount() const;  ///< icons of objects still alive

  static void Bind(TypeBuilder<Minimap>& b);

 private:
  struct Icon {
    Ref<GameObject> obj;
    bool visible = true;
  };
  std::map<const GameObject*, Icon> icons_;
  const Icon* Find(GameObject* marked) const;
};

}  // namespace ish
