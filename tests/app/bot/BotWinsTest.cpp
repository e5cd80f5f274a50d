// The bot plays the shipped game through its menus with the player's input only, and wins.
#include <gtest/gtest.h>

#include "app/bot/BotRun.h"
#include "app/host/Host.h"

using namespace ish;

namespace {

RunSummary PlayFromStart(BotFamily family, int first, int last) {
  Host host(HostOptions{});  // a first start: nothing unlocked, no coins
  BotRunOptions o;
  o.plan.family = family;
  o.plan.first = first;
  o.plan.last = last;
  o.progress = nullptr;
  BotRunResult r = RunBot(host, o);
  EXPECT_EQ(r.error, "");
  return r.summary;
}

std::string Told(const RunSummary& s) { return s.Format(); }

TEST(BotWins, ClassicLevelsOneToThreeFromAFirstStart) {
  RunSummary s = PlayFromStart(BotFamily::Classic, 1, 3);
  EXPECT_TRUE(s.AllWon()) << Told(s);
  ASSERT_GE(s.levels.size(), 3u) << Told(s);
  int coins = 0, kills = 0;
  for (const LevelRun& l : s.levels) {
    coins += l.coins;
    for (auto& [kind, n] : l.kills) kills += n;
  }
  EXPECT_GT(coins, 0) << "won levels pay";
  EXPECT_GE(kills, 3) << "wins come from kills";
  EXPECT_TRUE(s.errors.empty()) << Told(s);
}

TEST(BotWins, TheFirstOpenWorldTask) {
  RunSummary s = PlayFromStart(BotFamily::OpenWorld, 1, 1);
  EXPECT_TRUE(s.AllWon()) << Told(s);
  ASSERT_FALSE(s.levels.empty());
  EXPECT_GE(s.levels.back().coins, 500) << "a finished task pays 500 coins (coin pickups on the way add to it)";
}

TEST(BotWins, ALockedLevelIsReportedNotPlayed) {
  RunSummary s = PlayFromStart(BotFamily::Classic, 4, 4);
  EXPECT_FALSE(s.AllWon());
  ASSERT_EQ(s.levels.size(), 1u) << Told(s);
  EXPECT_EQ(s.levels[0].result, "locked");
  EXPECT_NE(s.stopped.find("locked"), std::string::npos);
}

}  // namespace
