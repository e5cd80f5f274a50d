// Every component the game registers is met by a player: some scene or template under data/
// places it. A component only code ever adds is named below with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/core/Reflection.h"

using namespace ish;

namespace {

// Types that no data file should place, each for its own reason.
const std::map<std::string, std::string> kAddedByCode = {
    {"ScaleTween", "made by Tween::ScaleTo on the object a pulse or pop-up scales"},
    {"DamageReceiver", "the weapon system's base receiver: data places its kinds (DamageManager, DamageManager_Robot, ...)"},
    {"Renderer", "the base of MeshRenderer and LineRenderer, which data places"},
    {"PointerEvents", "the UI toolkit's pointer hook; the game's held controls are the touch package's HoldButtons"},
};

// Collects the "type" of every entry of every "components" list in a file.
void CollectPlaced(const Json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "components" && it.value().is_array()) {
        for (const Json& c : it.value())
          if (c.is_object() && c.contains("type") && c["type"].is_string()) out.insert(c["type"].get<std::string>());
      }
      CollectPlaced(it.value(), out);
    }
  } else if (j.is_array()) {
    for (const Json& e : j) CollectPlaced(e, out);
  }
}

std::set<std::string> PlacedUnder(const std::filesystem::path& data) {
  std::set<std::string> placed;
  for (const auto& e : std::filesystem::recursive_directory_iterator(data)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    Json j = Json::parse(in, nullptr, false, true);
    EXPECT_FALSE(j.is_discarded()) << e.path() << " is not JSON";
    CollectPlaced(j, placed);
  }
  return placed;
}

}  // namespace

TEST(EveryComponentPlaced, EachRegisteredComponentIsPlacedBySomeFileUnderData) {
  const std::set<std::string> placed = PlacedUnder(std::filesystem::path(ISH_SOURCE_DIR) / "data");
  ASSERT_TRUE(placed.count("GameManager")) << "the gameplay scene was not read";
  std::string missing;
  for (const std::string& name : Registry::Get().Names()) {
    const TypeInfo* t = Registry::Get().Find(name);
    if (!t || !t->create) continue;  // an abstract base: its kinds are placed instead
    if (placed.count(name) || kAddedByCode.count(name)) continue;
    missing += " " + name;
  }
  EXPECT_EQ(missing, "") << "registered components no file under data/ places";
}

TEST(EveryComponentPlaced, TheExceptionsAreRealAndStillUnplaced) {
  const std::set<std::string> placed = PlacedUnder(std::filesystem::path(ISH_SOURCE_DIR) / "data");
  for (const auto& [name, why] : kAddedByCode) {
    EXPECT_NE(Registry::Get().Find(name), nullptr) << name << " is no longer a component: drop it from the list";
    EXPECT_EQ(placed.count(name), 0u) << name << " is placed now: drop it from the list (" << why << ")";
  }
}
