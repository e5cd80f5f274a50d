/*
 * Exercises the robot shop: browsing, locking, buying and the coin labels. MakePanel builds three
 * robots with their panels and runs one frame for Start; tests then send button names to
 * ButtonClick, which handles both browsing and buying. The robot on show (vIndex) and the stored
 * choice are separate: browsing moves the first, and the second follows just for robots that are
 * owned. Models and price labels are read after the engine has stepped, because a button press
 * alone need not have refreshed them.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/frontend/VehicleSelection.h"
#include "game/gameplay/PlayerWallet.h"
#include "game/gameplay/StoredProgress.h"

using namespace ish;

namespace {

class RobotChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    // Added before the test body, so a test can store a choice or a balance ahead of MakePanel,
    // whose frame runs Start.
    prefs = &engine.AddModule<Prefs>(std::filesystem::path{});
    wallet = engine.CreateObject("Wallet")->AddComponent<PlayerWallet>();
  }

  GameObject* Obj(const std::string& name) { return engine.CreateObject(name); }

  // The panel with its models, power panels, lock, buttons, labels, dialogs and two coin texts.
  void MakePanel() {
    GameObject* panel = Obj("RobotPanel");
    panel->AddComponent<AudioSource>()->playOnAwake = false;
    vs = panel->AddComponent<VehicleSelection>();
    for (int i = 0; i < 3; ++i) {
      vs->vehicles.emplace_back(Obj("Robot" + std::to_string(i)));
      vs->robotPowers.emplace_back(Obj("Powers" + std::to_string(i)));
    }
    vs->vlockImages = Obj("Lock");
    vs->unlockBtns = Obj("UnlockBtn");
    vs->NextBtn = Obj("Next");
    // Two labels for three robots: robot 0 has no price, so label i belongs to robot i + 1.
    vs->UnlockLable = {Obj("Price1"), Obj("Price2")};
    vs->unlockDialogue = Obj("Confirm");
    vs->NoUnlockLevelDialogue = Obj("NotEnough");
    for (const char* n : {"CoinA", "CoinB"}) vs->Coin.emplace_back(Obj(n)->AddComponent<Text>());
    vs->ClickSound = AudioClip{"Click", 5.0f};
    engine.Frame();  // Start
  }

  bool On(const Ref<GameObject>& g) const { return g->activeSelf(); }
  // Gives the index of the sole active object, or -1 for none. The -2 sticks: with 0 and 2 active,
  // idx goes to 0 and then to -2.
  int Shown(const std::vector<Ref<GameObject>>& v) const {
    int idx = -1;
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i]->activeSelf()) idx = idx == -1 ? static_cast<int>(i) : -2;  // -2: more than one
    return idx;
  }

  Engine engine{EngineConfig{.echoLog = false}};
  Prefs* prefs = nullptr;
  PlayerWallet* wallet = nullptr;
  VehicleSelection* vs = nullptr;
};

TEST_F(RobotChoice, StartResetsTheChoiceAndShowsTheCoinsWithALeadingBlank) {
  // A stored 2 has to be overwritten with 0; without it the check below could pass on a missing
  // key.
  prefs->SetInt(keys::kVehicleIndex, 2);
  prefs->SetInt(keys::kTotalGolds, 1500);
  MakePanel();
  EXPECT_EQ(VehicleSelection::instance.get(), vs);
  EXPECT_EQ(vs->vIndex, 0);
  EXPECT_EQ(prefs->GetInt(keys::kVehicleIndex), 0);
  EXPECT_TRUE(On(vs->NextBtn));
  EXPECT_EQ(Shown(vs->robotPowers), 0);
  for (auto& t : vs->Coin) EXPECT_EQ(t->text, " 1500");

  // One second later every model is hidden, then each physics step shows the robot on show.
  engine.AdvanceGameSeconds(1.05);
  EXPECT_EQ(Shown(vs->vehicles), 0);
  EXPECT_FALSE(On(vs->vlockImages));
  EXPECT_FALSE(On(vs->unlockDialogue));
}

TEST_F(RobotChoice, BrowsingWrapsBothWaysAndLocksWhatIsNotBought) {
  MakePanel();
  struct Step { const char* button; int robot; };
  // Left from robot 0 wraps to 2, and right from 2 wraps back to 0, so the walk crosses both ends.
  const Step walk[] = {{"left", 2}, {"left", 1}, {"left", 0}, {"right", 1}, {"right", 2}, {"right", 0}};
  for (const Step& s : walk) {
    vs->ButtonClick(s.button);
    engine.Step(2);
    SCOPED_TRACE(std::string(s.button) + " to " + std::to_string(s.robot));
    EXPECT_EQ(vs->vIndex, s.robot);
    const bool locked = s.robot != 0;
    // A robot that was never bought is shown but never becomes the stored choice.
    EXPECT_EQ(prefs->GetInt(keys::kVehicleIndex), locked ? 0 : s.robot);
    EXPECT_EQ(Shown(vs->robotPowers), s.robot);
    EXPECT_EQ(Shown(vs->vehicles), s.robot);
    EXPECT_EQ(On(vs->vlockImages), locked);
    EXPECT_EQ(On(vs->unlockBtns), locked);
    EXPECT_EQ(On(vs->NextBtn), !locked);
    // Robot 2 shows label 2 - 1 = 1; robot 0 shows none, which is -1.
    EXPECT_EQ(Shown(vs->UnlockLable), locked ? s.robot - 1 : -1);
  }
  EXPECT_EQ(vs->GetComponent<AudioSource>()->oneShots().size(), 6u) << "every browse clicks";
}

TEST_F(RobotChoice, UnlockOffersTheConfirmDialogOnlyToAPlayerWhoCanPay) {
  struct Case { int robot; int coins; bool confirm; };
  // Each price is tried one coin short and exact, so having just the price is enough: 5000 for
  // robot 1, 10000 for robot 2.
  const Case cases[] = {{1, 4999, false}, {1, 5000, true}, {2, 9999, false}, {2, 10000, true}};
  MakePanel();
  for (const Case& c : cases) {
    SCOPED_TRACE("robot " + std::to_string(c.robot) + " with " + std::to_string(c.coins));
    // Written after the panel has started, so the press has to use the present balance.
    prefs->SetInt(keys::kTotalGolds, c.coins);
    vs->vIndex = c.robot;
    vs->ButtonClick("unlock");
    EXPECT_EQ(On(vs->unlockDialogue), c.confirm);
    EXPECT_EQ(On(vs->NoUnlockLevelDialogue), !c.confirm);
    vs->ButtonClick("no");
    EXPECT_FALSE(On(vs->unlockDialogue));
    EXPECT_FALSE(On(vs->NoUnlockLevelDialogue));
  }
  EXPECT_EQ(prefs->GetInt(keys::kTotalGolds), 10000) << "asking costs nothing";
}

TEST_F(RobotChoice, YesBuysTheRobotOnceAndLeavesThePriceSpent) {
  prefs->SetInt(keys::kTotalGolds, 5000);
  MakePanel();
  vs->ButtonClick("right");
  vs->ButtonClick("unlock");
  vs->ButtonClick("yes");
  EXPECT_EQ(wallet->GetTotalGolds(), 0);
  // A 1 under this key marks robot 1 as owned. Robot 0 is open from the start and gets no such
  // key, as the last check of this test shows.
  EXPECT_EQ(prefs->GetInt("v1"), 1);
  EXPECT_EQ(prefs->GetInt(keys::kVehicleIndex), 1) << "the robot just bought is the choice";
  for (auto& t : vs->Coin) EXPECT_EQ(t->text, " 0");
  EXPECT_TRUE(On(vs->NextBtn));
  EXPECT_FALSE(On(vs->unlockDialogue));
  EXPECT_FALSE(On(vs->vlockImages));
  engine.Step(2);
  EXPECT_EQ(Shown(vs->UnlockLable), -1) << "a bought robot shows no price";

  // Once bought it stays open, and a stray confirm never charges again.
  prefs->SetInt(keys::kTotalGolds, 7000);
  vs->ButtonClick("yes");
  // 7000 would cover the price of 5000 again, so it is the earlier purchase that stops a second
  // charge.
  EXPECT_EQ(wallet->GetTotalGolds(), 7000);
  vs->ButtonClick("left");
  EXPECT_EQ(prefs->GetInt(keys::kVehicleIndex), 0);
  vs->ButtonClick("right");
  EXPECT_TRUE(On(vs->NextBtn));
  EXPECT_EQ(prefs->GetInt(keys::kVehicleIndex), 1) << "an owned robot is chosen by browsing";
  EXPECT_FALSE(prefs->HasKey("v0"));
}

TEST_F(RobotChoice, YesNeverSpendsBelowThePrice) {
  // Enough for robot 1 but 1000 short for robot 2, so the price compared must be that of the robot
  // on show.
  prefs->SetInt(keys::kTotalGolds, 9000);
  MakePanel();
  vs->ButtonClick("left");  // robot 2, 10000 coins
  vs->ButtonClick("yes");   // not offered by the dialog, but arriving all the same
  EXPECT_EQ(wallet->GetTotalGolds(), 9000);
  EXPECT_EQ(prefs->GetInt("v2"), 0);
  EXPECT_TRUE(On(vs->NoUnlockLevelDialogue));
  vs->ButtonClick("");
  vs->ButtonClick("sideways");
  EXPECT_EQ(vs->vIndex, 2) << "unknown button names do nothing";
}

TEST_F(RobotChoice, UpdateCoinsReReadsTheWallet) {
  MakePanel();
  wallet->SetTotalGolds(500);
  VehicleSelection::instance->UpdateCoins();
  for (auto& t : vs->Coin) EXPECT_EQ(t->text, " 500");
}

TEST_F(RobotChoice, MissingSceneObjectsAreLoggedNotFatal) {
  GameObject* panel = Obj("BarePanel");
  vs = panel->AddComponent<VehicleSelection>();
  engine.Frame();
  vs->ButtonClick("right");
  vs->ButtonClick("unlock");
  engine.Step(3);
  EXPECT_GT(engine.log().ErrorCount(), 0u);
  // Browsing still moves from 0 to 1 with no robots in the list, while the stored choice stays at
  // 0.
  EXPECT_EQ(vs->vIndex, 1);
  EXPECT_EQ(prefs->GetInt(keys::kVehicleIndex), 0) << "robot 1 is not bought";
}

}  // namespace
