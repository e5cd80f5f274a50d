#pragma once
// A module is an engine service outside the core (physics, navigation, stored settings,
// the window). The engine calls its hooks at fixed points of the frame.
#include <string>

namespace ish {

class Engine;
class Scene;

class Module {
 public:
  virtual ~Module() = default;
  // Frame step 2, after the per-step calls: simulate, then report triggers and contacts.
  virtual void FixedStep(Engine&) {}
  // Frame step 7.
  virtual void Render(Engine&) {}
  // Frame step 11, after destructions and any scene switch.
  virtual void EndFrame(Engine&) {}
  // After a scene's objects were created and enabled.
  virtual void SceneLoaded(Engine&, Scene&) {}
};

}  // namespace ish
