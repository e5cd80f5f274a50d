#pragma once
// A small component for the console and run tests: fields of each kind the console reads and
// writes, methods for each argument kind, and start-up actions a scene can ask for.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ish::test {

class Gadget : public Component {
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  Vec3 spot;
  Ref<GameObject> target;
  Ref<Text> scoreText;
  std::vector<Ref<Image>> bars;
  std::string startPref;   ///< stored key set to 1 on the first frame; empty: none
  std::string startScene;  ///< scene loaded on the first frame; empty: none

  void Start() override;
  void Click() { ++count; }
  void Add(int n) { count += n; }
  void Scale(float f) { speed *= f; }
  void Rename(std::string s) { label = std::move(s); }
  void Toggle(bool on) { count = on ? 1 : 0; }
  void Aim(GameObject* g) { target = g; }
  int Doubled() const { return count * 2; }
  void Freeze();
  void SayToast(std::string text);

  static void Bind(TypeBuilder<Gadget>& b);
};

}  // namespace ish::test
