#pragma once
// Builds object trees from scene or template JSON into a scene that never runs (staging or
// assets). Two passes: objects and components first, then field values, so references may
// point forward.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/DataStore.h"

namespace ish {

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
    std::string where;  // object path for messages
  };
  class Context;

  std::string BuildObject(const Json& j, GameObject* parent, const std::shared_ptr<Scope>& scope,
                          std::vector<std::string>& templateStack, GameObject** out);
  std::string BuildInstance(const Json& j, GameObject* parent, const std::shared_ptr<Scope>& scope,
                            std::vector<std::string>& templateStack, GameObject** out);
  std::string ApplyCommon(const Json& j, GameObject& g, const std::shared_ptr<Scope>& scope);
  std::string AddComponents(const Json& list, GameObject& g, const std::shared_ptr<Scope>& scope);
  std::string QueueFields(GameObject& g, const Json& byType, const std::shared_ptr<Scope>& scope);
  std::string ApplyFields();
  std::string At(const GameObject* g, const std::string& field = {}) const;

  Engine& engine_;
  DataStore& store_;
  Scene& target_;
  std::string file_;
  std::vector<PendingFields> pending_;
};

}  // namespace ish
