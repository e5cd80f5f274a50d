/*
 * Runs the browsing and buying of robots through ButtonClick, with vIndex as the robot on show.
 * Ownership lives in stored unlock flags and the coins in PlayerWallet, while totalGOld is only a
 * copy for display and checks. A browse step hides the models and moves vIndex; FixedUpdate then
 * shows the matching model and price label. This class stores a robot as the choice only if it is
 * open, so the last open one stays chosen while a locked one is on show.
 */
#include "game/frontend/VehicleSelection.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Text.h"
#include "game/frontend/FrontendUtil.h"
#include "game/gameplay/PlayerWallet.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(VehicleSelection)

void VehicleSelection::Bind(TypeBuilder<VehicleSelection>& b) {
  b.Field("left", &VehicleSelection::left)
      .Field("right", &VehicleSelection::right)
      .Field("vehicles", &VehicleSelection::vehicles)
      .Field("robotPowers", &VehicleSelection::robotPowers)
      .Field("vlockImages", &VehicleSelection::vlockImages)
      .Field("unlockBtns", &VehicleSelection::unlockBtns)
      .Field("NextBtn", &VehicleSelection::NextBtn)
      .Field("UnlockLable", &VehicleSelection::UnlockLable)
      .Field("unlockDialogue", &VehicleSelection::unlockDialogue)
      .Field("NoUnlockLevelDialogue", &VehicleSelection::NoUnlockLevelDialogue)
      .Field("Coin", &VehicleSelection::Coin)
      .Field("vIndex", &VehicleSelection::vIndex)
      .Field("ClickSound", &VehicleSelection::ClickSound)
      .Method("ButtonClick", &VehicleSelection::ButtonClick)
      .Method("UpdateCoins", &VehicleSelection::UpdateCoins)
      .Method("Waitt", &VehicleSelection::Waitt);
}

void VehicleSelection::Awake() { instance = this; }

void VehicleSelection::Start() {
  Show(NextBtn, *this, "NextBtn");
  UpdateCoins();
  // Browsing and the stored choice both restart at robot 0, which needs no unlocking, so an
  // earlier choice is overwritten here.
  vIndex = 0;
  front::WriteInt(*this, keys::kVehicleIndex, 0);
  RobotPowers();
  // Hides the models once after a second. FixedUpdate brings back the one at vIndex on its next
  // step, so other models that were left active disappear.
  Invoke("Waitt", 1.0);
}

void VehicleSelection::FixedUpdate() {
  // The vehicles list comes from scene data and may be shorter than kRobotCount, so the index is
  // tested before use.
  if (vIndex < 0 || vIndex >= static_cast<int>(vehicles.size())) return;
  Show(vehicles[static_cast<size_t>(vIndex)], *this, "vehicles");
  if (vIndex == 0) UnLockVehicles();
  HideAll(UnlockLable, *this, "UnlockLable");
  // Labels start at robot 1, so robot 2 uses element 1. For robot 0 the cast turns -1 into a huge
  // number, which can't pass the size test below.
  const size_t label = static_cast<size_t>(vIndex - 1);
  if (!IsOpen(vIndex) && label < UnlockLable.size()) Show(UnlockLable[label], *this, "UnlockLable");
}

bool VehicleSelection::IsOpen(int robot) const {
  return robot == 0 || front::ReadInt(*this, keys::RobotUnlockKey(robot)) != 0;
}

int VehicleSelection::PriceOf(int robot) {
  // A price of 0 means there is nothing to sell, and callers return early on it.
  return robot == 1 ? kPriceRobot1 : robot == 2 ? kPriceRobot2 : 0;
}

void VehicleSelection::PlayClick() { PlayOwnClick(*this, ClickSound); }

void VehicleSelection::UpdateCoins() {
  PlayerWallet* wallet = Need(PlayerWallet::instance, *this, "PlayerWallet");
  totalGOld = wallet ? wallet->GetTotalGolds() : 0;
  for (const auto& t : Coin) {
    if (Text* text = t.get()) text->text = " " + std::to_string(totalGOld);
    else engine().log().Error("VehicleSelection: Coin on {} is not set", gameObject()->Path());
  }
}

void VehicleSelection::Waitt() { HideVehicles(); }

void VehicleSelection::RobotPowers() { ShowOnly(robotPowers, vIndex, *this, "robotPowers"); }
void VehicleSelection::HideVehicles() { HideAll(vehicles, *this, "vehicles"); }

void VehicleSelection::UnLockVehicles() {
  Hide(vlockImages, *this, "vlockImages");
  Hide(unlockBtns, *this, "unlockBtns");
  Hide(NoUnlockLevelDialogue, *this, "NoUnlockLevelDialogue");
  Hide(unlockDialogue, *this, "unlockDialogue");
}

void VehicleSelection::UnlockedVehicles() { front::WriteInt(*this, keys::RobotUnlockKey(vIndex), 1); }

void VehicleSelection::DecreaseCoin() {
  const int price = PriceOf(vIndex);
  if (price == 0) return;
  // The charge is passed as a negative amount, -5000 for robot 1. The total is then read back from
  // the wallet, so the texts show what it really holds.
  if (PlayerWallet* wallet = Need(PlayerWallet::instance, *this, "PlayerWallet")) wallet->SetTotalGolds(-price);
  UpdateCoins();
}

void VehicleSelection::UnlockLevelCheck() {
  PlayerWallet* wallet = Need(PlayerWallet::instance, *this, "PlayerWallet");
  totalGOld = wallet ? wallet->GetTotalGolds() : 0;
  const int price = PriceOf(vIndex);
  if (price == 0) return;
  // Having exactly the price is enough: 5000 coins offer robot 1, 4999 bring up the refusal
  // dialogue. A missing wallet counts as 0 coins.
  const bool canPay = totalGOld >= price;
  SetShown(unlockDialogue, canPay, *this, "unlockDialogue");
  SetShown(NoUnlockLevelDialogue, !canPay, *this, "NoUnlockLevelDialogue");
}

void VehicleSelection::LockRefresh() {
  const bool open = IsOpen(vIndex);
  SetShown(vlockImages, !open, *this, "vlockImages");
  SetShown(unlockBtns, !open, *this, "unlockBtns");
  SetShown(NextBtn, open, *this, "NextBtn");
  // Only a robot the player owns becomes the choice: browsing onto a locked one must not
  // let it be played for free.
  if (open) front::WriteInt(*this, keys::kVehicleIndex, vIndex);
}

void VehicleSelection::ButtonClick(std::string btnName) {
  if (btnName == "left" || btnName == "right") {
    // FixedUpdate shows the current model but does not hide the previous one, so that has to
    // happen here.
    HideVehicles();
    PlayClick();
    // Left adds kRobotCount - 1 instead of subtracting 1, which keeps the sum from going negative:
    // from 0 it gives (0 + 2) % 3 = 2. Right from 2 gives (2 + 1) % 3 = 0. The two calls below
    // read the new vIndex.
    vIndex = (vIndex + (btnName == "left" ? kRobotCount - 1 : 1)) % kRobotCount;
    RobotPowers();
    LockRefresh();
  } else if (btnName == "unlock") {
    PlayClick();
    UnlockLevelCheck();
  } else if (btnName == "yes") {
    PlayClick();
    // The dialog only offers "yes" to a player who can pay, but the call can still arrive
    // from elsewhere: never charge twice, never spend below the price.
    PlayerWallet* wallet = Need(PlayerWallet::instance, *this, "PlayerWallet");
    const int coins = wallet ? wallet->GetTotalGolds() : 0;
    // A robot that is already open just closes the dialogue; a missing wallet or too few coins
    // also brings up the refusal.
    if (IsOpen(vIndex) || !wallet || coins < PriceOf(vIndex)) {
      Hide(unlockDialogue, *this, "unlockDialogue");
      if (!IsOpen(vIndex)) Show(NoUnlockLevelDialogue, *this, "NoUnlockLevelDialogue");
      return;
    }
    HideAll(UnlockLable, *this, "UnlockLable");
    UnLockVehicles();
    UnlockedVehicles();
    // Does not check the total itself, so it relies on the test above having passed.
    DecreaseCoin();
    front::WriteInt(*this, keys::kVehicleIndex, vIndex);  // bought: now it may be chosen
    Show(NextBtn, *this, "NextBtn");
    Hide(unlockDialogue, *this, "unlockDialogue");
  } else if (btnName == "no") {
    PlayClick();
    Hide(NoUnlockLevelDialogue, *this, "NoUnlockLevelDialogue");
    Hide(unlockDialogue, *this, "unlockDialogue");
  }
}

}  // namespace ish
