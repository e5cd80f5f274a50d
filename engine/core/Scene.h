#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace ish {

enum class SceneKind {
  Normal,      // a loaded level or menu
  Persistent,  // objects that survive scene loads
  Assets,      // templates: never active, never updated, only copied from
  Staging,     // a scene being built from a file; becomes Normal when complete
};

class Scene {
 public:
  Scene(std::string name, SceneKind kind) : name_(std::move(name)), kind_(kind) {}
  const std::string& name() const { return name_; }
  SceneKind kind() const { return kind_; }
  int buildIndex() const { return buildIndex_; }
  // Scenes whose objects may be active (not templates, not half-built).
  bool live() const { return kind_ == SceneKind::Normal || kind_ == SceneKind::Persistent; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* FindRoot(const std::string& name) const;

 private:
  friend class Engine;
  friend class Transform;
  friend class GameObject;
  std::string name_;
  SceneKind kind_;
  int buildIndex_ = -1;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// A background scene load. Progress runs from 0 to 1 over several frames; with
// allowSceneActivation false it holds at 0.9 until allowed.
struct AsyncOperation {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  bool failed = false;
};

// Builds a scene's objects from data. Returns an empty string, or the first error (the
// staging scene is then thrown away and nothing changes).
using SceneLoader = std::function<std::string(const std::string& sceneName, Scene& staging)>;

}  // namespace ish
