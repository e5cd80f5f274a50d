#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/physics/PhysicsWorld.h"

namespace ish::test {
namespace {

namespace fs = std::filesystem;

TEST(WeaponData, OutOfRangeNumbersAreRefusedNamingFileObjectAndField) {
  struct Case {
    const char* component;
    const char* field;
    const char* value;
    const char* says;
  } const cases[] = {
      {"ProjectileWeapon", "rate", "-2", "must be above 0"},
      {"RayWeapon", "rate", "0", "must be above 0"},
      {"Projectile", "lifetime", "0", "must be above 0"},
      {"RayWeapon", "spread", "-1", "must be 0 or more"},
      {"Projectile", "blastRadius", "-3", "must be 0 or more"},
      {"ScaleTween", "easetype", "\"wobbly\"", "unknown ease type"},
      {"ScaleTween", "loopType", "\"bounce\"", "unknown loop type"},
  };
  fs::path root = fs::temp_directory_path() / ("ish_weapon_data_" + std::to_string(::getpid()));
  fs::create_directories(root / "templates");
  fs::create_directories(root / "scenes");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.component) + "." + c.field);
    Engine engine{EngineConfig{.echoLog = false}};
    engine.AddModule<PhysicsWorld>(engine);
    DataStore store(root);
    fs::path file = root / "templates" / "BadGun.json";
    std::ofstream(file) << R"({"template": "BadGun", "object": {"name": "Robot", "children": [{"name": "GunA",
      "components": [{"type": ")" << c.component << R"(", "fields": {")" << c.field << "\": " << c.value << "}}]}]}}";
    std::string err = store.ValidateFile(engine, file);
    EXPECT_NE(err.find("BadGun.json"), std::string::npos) << err;
    EXPECT_NE(err.find("/Robot/GunA"), std::string::npos) << err;
    EXPECT_NE(err.find(std::string(c.component) + "." + c.field), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace ish::test
