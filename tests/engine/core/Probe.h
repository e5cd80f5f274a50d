/*
 * Gathers callbacks as "label.hook" lines in one process-wide list, so tests can compare the order
 * of events across objects. Take drains the list between phases. It outlives each test, so
 * fixtures clear it before they begin.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace ish::test {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public Component {
 public:
  std::string label = "p";
  // Tests that compare whole journals or step many frames turn this off, to keep the per-frame
  // hooks out.
  bool logUpdates = true;
  int fired = 0;
  Ref<GameObject> target;   // remapped on instantiation
  Ref<Probe> peer;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (logUpdates) Note("FixedUpdate");
  }
  void Update() override {
    if (logUpdates) Note("Update");
  }
  void LateUpdate() override {
    if (logUpdates) Note("LateUpdate");
  }
  void OnDestroy() override { Note("OnDestroy"); }
  void Fire() {
    ++fired;
    Note("Fire");
  }
  void Hit(int amount) { Note("Hit " + std::to_string(amount)); }
  void Note(const std::string& what) { Journal().push_back(label + "." + what); }

  // Invoke finds Fire by the name bound here. Hit is bound too, but its argument keeps it from
  // being called that way.
  static void Bind(TypeBuilder<Probe>& b) {
    b.Field("label", &Probe::label)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Method("Fire", &Probe::Fire)
        .Method("Hit", &Probe::Hit);
  }
};

inline std::vector<std::string> Take() {
  auto out = Journal();
  Journal().clear();
  return out;
}

}  // namespace ish::test
