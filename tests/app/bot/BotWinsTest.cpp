// The bot plays the shipped game through its menus with the player's input only, and wins.
#include <gtest/gtest.h>

#include "app/bot/BotRun.h"
#include "app/host/Host.h"

using namespace ish;

namespace {

RunSummary PlayFromStart(BotFamily family, int first, int last, int tier = 0, int card = 0) {
  Host host(HostOptions{});  // a first start: nothing unlocked, no coins
  BotRunOptions o;
  o.plan.family = family;
  o.plan.first = first;
  o.plan.last = last;
  o.plan.tier = tier;
  o.plan.card = card;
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

// Task 2 leads away from the start, where the view is turned from the world's axes: a bot
// steering by the world instead of the camera on screen walked off the city there.
TEST(BotWins, TheFirstTwoOpenWorldTasks) {
  RunSummary s = PlayFromStart(BotFamily::OpenWorld, 1, 2);
  EXPECT_TRUE(s.AllWon()) << Told(s);
  ASSERT_EQ(s.levels.size(), 2u) << Told(s);
  for (const LevelRun& l : s.levels)
    EXPECT_GE(l.coins, 500) << "a finished task pays 500 coins (coin pickups on the way add to it)";
}

// The short proof for the other families (the whole campaign is scripts/campaign.sh): each
// menu path reaches its first level, and the bot wins it by what it can see.
TEST(BotWins, TheFirstLevelOfTankAdvancedTiersAndAirFromAFirstStart) {
  struct Case {
    const char* what;
    BotFamily family;
    int tier, card;
    const char* foe;  ///< a kind that only this family's first level sends (the tier's own robots)
  };
  for (const Case& c : {Case{"tank", BotFamily::Tank, 0, 0, "EnemyCar1"},
                        Case{"advanced tier 0", BotFamily::Advanced, 0, 0, "Striker"},
                        Case{"advanced tier 1", BotFamily::Advanced, 1, 0, "Warden"},
                        Case{"advanced tier 2", BotFamily::Advanced, 2, 0, "Titan"},
                        Case{"air card 2", BotFamily::Air, 0, 2, "Boss1"}}) {
    SCOPED_TRACE(c.what);
    RunSummary s = PlayFromStart(c.family, 1, 1, c.tier, c.card);
    EXPECT_TRUE(s.AllWon()) << Told(s);
    ASSERT_FALSE(s.levels.empty());
    EXPECT_EQ(s.levels.back().mode, FamilyName(c.family));
    EXPECT_GE(s.levels.back().kills[c.foe], 1) << Told(s);
  }
}

TEST(BotWins, ALockedLevelIsReportedNotPlayed) {
  RunSummary s = PlayFromStart(BotFamily::Classic, 4, 4);
  EXPECT_FALSE(s.AllWon());
  ASSERT_EQ(s.levels.size(), 1u) << Told(s);
  EXPECT_EQ(s.levels[0].result, "locked");
  EXPECT_NE(s.stopped.find("locked"), std::string::npos);
}

}  // namespace
