#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/physics/PhysicsWorld.h"

namespace ish::test {
namespace {

namespace fs = std::filesystem;

TEST(TrafficData, BadLanesAndNumbersAreRefusedNamingFileObjectAndField) {
  struct Case {
    const char* component;
    const char* field;
    const char* value;
    const char* says;
  } const cases[] = {
      {"TrafficLane", "waypoints", "[[0, 0, 0]]", "at least 2 waypoints"},
      {"TrafficLane", "waypoints", "[[0, 0, 0], [1, 0]]", "[1]"},
      {"TrafficLane", "speedLimit", "0", "must be above 0"},
      {"CityCar", "speed", "-4", "must be above 0"},
      {"TrafficJunction", "greenTime", "0", "must be above 0"},
      {"Pedestrian", "scatterRadius", "-1", "must be above 0"},
  };
  fs::path root = fs::temp_directory_path() / ("ish_traffic_data_" + std::to_string(::getpid()));
  fs::create_directories(root / "scenes");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.component) + "." + c.field);
    Engine engine{EngineConfig{.echoLog = false}};
    engine.AddModule<PhysicsWorld>(engine);
    DataStore store(root);
    fs::path file = root / "scenes" / "BadStreet.json";
    std::ofstream(file) << R"({"scene": "BadStreet", "objects": [{"name": "Traffic", "children": [{"name": "Lane3",
      "components": [{"type": ")" << c.component << R"(", "fields": {")" << c.field << "\": " << c.value << "}}]}]}]}";
    std::string err = store.ValidateFile(engine, file);
    EXPECT_NE(err.find("BadStreet.json"), std::string::npos) << err;
    EXPECT_NE(err.find("/Traffic/Lane3"), std::string::npos) << err;
    EXPECT_NE(err.find(std::string(c.component) + "." + c.field), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace ish::test
