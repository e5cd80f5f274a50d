// A run's map shows the level and the run drawn over it.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include "app/bot/RunMap.h"
#include "app/bot/RunSummary.h"
#include "app/host/Host.h"

using namespace ish;
namespace fs = std::filesystem;

namespace {

TEST(RunMap, DrawsThePathKillsAndDeathsOverTheLevel) {
  RunSummary run;
  LevelRun l;
  l.mode = "classic";
  l.level = 1;
  // 41 points half a second apart: i = 20 is time 10 at x = 0, where the kill is marked, and i =
  // 40 is time 20 at x = 40, where the death is.
  for (int i = 0; i <= 40; ++i) l.path.push_back({i * 0.5, -40.0f + 2 * i, 0.0f});  // a walk west to east
  l.marks.push_back({"kill", "Grunt", 10, 0, 0});
  l.marks.push_back({"death", "shot down", 20, 40, 0});
  run.levels.push_back(l);
  // Through JSON, as `ironshift map` reads it.
  RunSummary read;
  ASSERT_EQ(RunSummary::FromJson(run.ToJson(), read), "");
  ASSERT_EQ(read.levels.size(), 1u);
  ASSERT_EQ(read.levels[0].path.size(), l.path.size());

  const fs::path out = fs::temp_directory_path() / ("ish-map-" + std::to_string(::getpid()) + ".png");
  Host host(HostOptions{});
  MapOptions o;
  o.size = 512;
  ASSERT_EQ(DrawRunMap(host, read, out, o), "");
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(out.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  // Only the longer side has to equal the asked size; the other follows the shape of the map.
  EXPECT_EQ(std::max(w, h), 512);
  int green = 0, white = 0, building = 0;
  // Counts pixels of exact colours, so a change to the drawing's palette must be repeated here.
  // The load asked for 3 channels, hence 3 bytes a pixel whatever the file holds.
  for (int i = 0; i < w * h; ++i) {
    const unsigned char* p = px + i * 3;
    green += p[0] == 60 && p[1] == 230 && p[2] == 90;
    white += p[0] == 255 && p[1] == 255 && p[2] == 255;
    building += p[0] == 130 && p[1] == 130 && p[2] == 140;
  }
  stbi_image_free(px);
  EXPECT_GT(green, 80) << "the path is drawn";
  EXPECT_GT(white, 20) << "the death is marked";
  EXPECT_GT(building, 100) << "the city's blocks are drawn";

  // The run has only level 1, so asking for level 3 must give an error text.
  EXPECT_NE(DrawRunMap(host, read, out, MapOptions{512, 3}).find("no level 3"), std::string::npos);
  fs::remove(out);
}

}  // namespace
