/*
 * Checks the player's wallet and the table that tells each game mode which stored keys to use.
 * Every test gets a new engine and preference store, and wallets are made on demand on objects of
 * their own. Wallets write straight to the store, so the tests read balances through either a
 * wallet or the store.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/Prefs.h"
#include "game/gameplay/PlayerWallet.h"
#include "game/gameplay/StoredProgress.h"

using namespace ish;

namespace {
class Wallet : public ::testing::Test {
 protected:
  // The store has to exist before MakeWallet is called, as the wallets read and write their totals
  // there.
  void SetUp() override { prefs = &engine.AddModule<Prefs>(std::filesystem::path{}); }
  PlayerWallet* MakeWallet(const std::string& name) {
    return engine.CreateObject(name)->AddComponent<PlayerWallet>();
  }
  Engine engine{EngineConfig{.echoLog = false}};
  Prefs* prefs = nullptr;
};
}  // namespace

TEST_F(Wallet, FirstRunEveryKeyIsAbsent) {
  auto* w = MakeWallet("W");
  // Reading an absent total gives 0 and must not create the key, which the checks below confirm.
  EXPECT_EQ(w->GetTotalGolds(), 0);
  for (const char* k : {keys::kMode, keys::kCurrentLevel, keys::kVehicleIndex, keys::kUnlockedLevels,
                        keys::kTotalGolds, keys::kTotalPlatinum, keys::kTotalLevel})
    EXPECT_FALSE(prefs->HasKey(k)) << k;
  EXPECT_FALSE(prefs->HasKey(keys::RobotUnlockKey(0)));
}

TEST_F(Wallet, TwoWalletsAgreeBecauseNeitherKeepsABalance) {
  auto* a = MakeWallet("A");
  auto* b = MakeWallet("B");
  // Despite its name the call adds to the stored total, so two calls of 500 give 1000.
  a->SetTotalGolds(500);
  b->SetTotalGolds(500);
  EXPECT_EQ(a->GetTotalGolds(), 1000);
  EXPECT_EQ(b->GetTotalGolds(), 1000);
  a->SetTotalPlatinum(10);
  b->SetTotalLevels(1);
  EXPECT_EQ(prefs->GetInt(keys::kTotalPlatinum), 10);
  EXPECT_EQ(prefs->GetInt(keys::kTotalLevel), 1);
}

TEST_F(Wallet, NegativeAmountsSpendAndTotalsSaturateInsteadOfWrapping) {
  auto* w = MakeWallet("W");
  w->SetTotalGolds(4000);
  w->SetTotalGolds(-5000);
  EXPECT_EQ(w->GetTotalGolds(), -1000) << "the wallet itself never refuses";
  // Ten below the limit, adding 500 would overflow an int, so the total must stop at INT_MAX.
  prefs->SetInt(keys::kTotalGolds, INT_MAX - 10);
  w->SetTotalGolds(500);
  EXPECT_EQ(w->GetTotalGolds(), INT_MAX);
}

TEST_F(Wallet, TheFirstLiveWalletIsTheInstanceAndTheNextTakesOverWhenItIsGone) {
  auto* first = MakeWallet("First");
  auto* second = MakeWallet("Second");
  EXPECT_EQ(PlayerWallet::instance.get(), first);
  engine.Destroy(first->gameObject());
  engine.Frame();
  // The second wallet is still alive but does not step in by itself. The slot stays empty until a
  // wallet created later registers.
  EXPECT_FALSE(PlayerWallet::instance);
  auto* third = MakeWallet("Third");
  EXPECT_EQ(PlayerWallet::instance.get(), third) << "a wallet made after the old one is gone registers";
  (void)second;
}

// Mode 2 is the one that plays from a different key than the one the level choice uses; in the
// others the two are the same.
TEST(ModeKeys, EachModeReadsAndWritesItsOwnKeys) {
  struct Case {
    int mode;
    const char* play;
    const char* choose;
    const char* unlocked;
    const char* next;
  };
  const Case cases[] = {
      {0, "CurrentLevel", "CurrentLevel", "UnlockedLevels", "CurrentLevel"},
      {1, "CurrentLevel_tankMode", "CurrentLevel_tankMode", "UnlockedLevels_tankMode", "CurrentLevel_tankMode"},
      {2, "CurrentLevel_OpenWorld", "CurrentLevel_Air", "UnlockedLevels_Air", "CurrentLevel_OpenWorld"},
      {3, "CurrentLevel_Advanced", "CurrentLevel_Advanced", "UnlockedLevels_Advanced", "CurrentLevel_Advanced"},
  };
  for (const Case& c : cases) {
    ModeKeys k = KeysForMode(c.mode);
    EXPECT_STREQ(k.playLevel, c.play);
    EXPECT_STREQ(k.chooseLevel, c.choose);
    EXPECT_STREQ(k.unlockedKey, c.unlocked);
    EXPECT_STREQ(k.nextLevel, c.next);
  }
  // Mode 4 has no level key, so callers must check for null before using it.
  EXPECT_EQ(KeysForMode(4).playLevel, nullptr);
}
