/*
 * Checks that progression events are held in memory until drained and also written to
 * events.jsonl, one JSON object per line. Two engines use the same folder in turn, to show that
 * the second adds to the first one's file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "platform/analytics/Analytics.h"

using namespace ish;

TEST(Analytics, ProgressionEventsAreKeptAndAppendedAsJsonLines) {
  auto dir = std::filesystem::temp_directory_path() / ("ish_analytics_" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left, since extra lines would
  // spoil the count.
  std::filesystem::remove_all(dir);
  {
    Engine engine{EngineConfig{.echoLog = false}};
    engine.AddModule<Analytics>(dir);
    Analytics::Progression(engine, "start", "Classic_ModeLevel No5 Start");
    Analytics::Progression(engine, "complete", "Level \"5\" Won");
    Analytics& a = *Analytics::Of(engine);
    ASSERT_EQ(a.Events().size(), 2u);
    EXPECT_EQ(a.Drain().size(), 2u);
    // The first Drain handed the events over and emptied the list.
    EXPECT_TRUE(a.Drain().empty());
  }
  {
    Engine engine{EngineConfig{.echoLog = false}};
    engine.AddModule<Analytics>(dir);
    Analytics::Progression(engine, "start", "MainMenu");  // appends, never overwrites
  }
  std::ifstream in(dir / "events.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  // Two from the first engine and one from the second: draining takes nothing out of the file.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["status"], "start");
  EXPECT_EQ(lines[1]["text"], "Level \"5\" Won");
  EXPECT_EQ(lines[2]["text"], "MainMenu");
  std::filesystem::remove_all(dir);
}

TEST(Analytics, WithoutTheModuleAnEventIsALoggedError) {
  Engine engine{EngineConfig{.echoLog = false}};
  Analytics::Progression(engine, "start", "x");
  EXPECT_EQ(engine.log().ErrorCount(), 1u);
}
