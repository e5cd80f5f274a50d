#pragma once
// Builds object trees from scene or template JSON into a scene that never runs (staging or
// assets). Two passes: objects and components first, then field values, so references may
// point forward. Paths for messages are made only when there is something to report, so a
// build is linear in what the file holds.
#include <map>
#include <memory>
#include <string>
#include <functional>
#include <vector>

#include "engine/data/DataStore.h"

namespace ish {

// What one file may hold: past these a load is refused rather than left to crawl.
constexpr int kMaxObjectDepth = 64;         // objects inside objects, templates included
constexpr int kMaxSceneObjects = 20000;     // objects built by one file, template instances included
constexpr int kMaxSceneBodies = 400;        // rigid bodies; more overlapping ones stall the first frame
constexpr int kMaxTemplateNesting = 32;     // templates building templates
constexpr float kWorldLimit = 100000.0f;    // m; positions beyond are refused
constexpr float kScaleLimit = 10000.0f;     // largest scale factor on any axis

class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, DataStore& store, Scene& target, std::string file);
  // Builds every object of a scene file's "objects" array.
  std::string BuildScene(const Json& doc);
  // Builds a template file's object; `root` receives it.
  std::string BuildTemplate(const Json& doc, GameObject*& root);

 private:
  struct Scope {
    std::map<std::string, GameObject*> ids;
    GameObject* root = nullptr;
    std::string file;
  };
  struct PendingFields {
    Component* component;
    Json fields;
    std::shared_ptr<Scope> scope;
    std::vector<std::string> chain;  // templates being built when it was queued
  };
  class Context;

  std::string Guarded(const std::function<std::string()>& build);
  std::string BuildObject(const Json& j, GameObject* parent, const std::shared_ptr<Scope>& scope, GameObject** out);
  std::string BuildInstance(const Json& j, GameObject* parent, const std::shared_ptr<Scope>& scope, GameObject** out);
  std::string BuildModel(const Json& ref, GameObject& g, const std::shared_ptr<Scope>& scope);
  std::string BuildChildren(const Json& j, GameObject& g, const std::shared_ptr<Scope>& scope);
  std::string ApplyCommon(const Json& j, GameObject& g, const std::shared_ptr<Scope>& scope);
  std::string AddComponents(const Json& list, GameObject& g, const std::shared_ptr<Scope>& scope);
  std::string QueueFields(GameObject& g, const Json& byType, const std::shared_ptr<Scope>& scope);
  std::string ApplyFields();
  GameObject* Create(const std::string& name, GameObject* parent);
  std::string At(const GameObject* g, const std::string& field = {}) const;
  std::string Below(const GameObject* parent, const Json& j) const;

  Engine& engine_;
  DataStore& store_;
  Scene& target_;
  std::string file_;
  std::vector<PendingFields> pending_;
  int depth_ = 0;
  int objects_ = 0;
  int bodies_ = 0;
  const GameObject* current_ = nullptr;  // for messages about an unexpected failure
};

}  // namespace ish
