#pragma once
// Writes one bad field at a time into a small data file and checks that validation refuses it,
// naming the file, the object path, the component's field and the reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/physics/PhysicsWorld.h"

namespace ish::test {

struct FieldRefusal {
  const char* component;
  const char* field;
  const char* value;
  const char* says;
};

// kind is "scene" or "template"; the bad component sits on /<parent>/<child>.
inline void ExpectFieldRefusals(const std::string& kind, const std::string& name, const std::string& parent,
                                const std::string& child, const std::vector<FieldRefusal>& cases) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("ish_refusals_" + name + "_" + std::to_string(::getpid()));
  const std::string folder = kind + "s";
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "templates");
  for (const FieldRefusal& c : cases) {
    SCOPED_TRACE(std::string(c.component) + "." + c.field);
    Engine engine{EngineConfig{.echoLog = false}};
    engine.AddModule<PhysicsWorld>(engine);
    DataStore store(root);
    const fs::path file = root / folder / (name + ".json");
    const std::string object = R"({"name": ")" + parent + R"(", "children": [{"name": ")" + child +
                               R"(", "components": [{"type": ")" + c.component + R"(", "fields": {")" + c.field +
                               "\": " + c.value + "}}]}]}";
    if (kind == "scene")
      std::ofstream(file) << R"({"scene": ")" << name << R"(", "objects": [)" << object << "]}";
    else
      std::ofstream(file) << R"({"template": ")" << name << R"(", "object": )" << object << "}";
    const std::string err = store.ValidateFile(engine, file);
    EXPECT_NE(err.find(name + ".json"), std::string::npos) << err;
    EXPECT_NE(err.find("/" + parent + "/" + child), std::string::npos) << err;
    EXPECT_NE(err.find(std::string(c.component) + "." + c.field), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  fs::remove_all(root);
}

}  // namespace ish::test
