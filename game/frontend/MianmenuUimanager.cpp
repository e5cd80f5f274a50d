/*
 * Switches between the menu's panels and turns card presses into a stored mode and a level grid. A
 * card press goes through Highlight, which remembers the card's number and reveals a confirm
 * button; the matching Select method later reads that number and opens the next panel or starts a
 * direct load. The grid itself belongs to LevelSelection, reached through its static instance, and
 * the two share the chosen mode through the stored settings. Panels are switched by hiding the
 * others by hand, so a new panel has to be added to each method that should close it.
 */
#include "game/frontend/MianmenuUimanager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/prefs/Prefs.h"
#include "game/frontend/FrontendUtil.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MenuLinks.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(MianmenuUimanager)

using M = MianmenuUimanager;

void MianmenuUimanager::Bind(TypeBuilder<MianmenuUimanager>& b) {
  b.Field("Mainmenu", &M::Mainmenu)
      .Field("levelSelection", &M::levelSelection)
      .Field("robotSelection", &M::robotSelection)
      .Field("robotSelectionStore", &M::robotSelectionStore)
      .Field("characterSelection", &M::characterSelection)
      .Field("ModeSelection", &M::ModeSelection)
      .Field("AdvancedMode", &M::AdvancedMode)
      .Field("CustomSelection", &M::CustomSelection)
      .Field("ClickSound", &M::ClickSound)
      .Field("ClickSound_2", &M::ClickSound_2)
      .Field("Exitpanel", &M::Exitpanel)
      .Field("modenumber", &M::modenumber)
      .Field("SelectHover", &M::SelectHover)
      .Field("Selectbtn", &M::Selectbtn)
      .Field("advancednumber", &M::advancednumber)
      .Field("SelectairHover", &M::SelectairHover)
      .Field("Selectairbtn", &M::Selectairbtn)
      .Field("advnumber", &M::advnumber)
      .Field("SelectadvancedHover", &M::SelectadvancedHover)
      .Field("Selectaadvancedbtn", &M::Selectaadvancedbtn)
      .Field("storePageUrl", &M::storePageUrl)
      .Field("makerPageUrl", &M::makerPageUrl)
      .Method("Main_Menu", &M::Main_Menu)
      .Method("Level_Selection_2", &M::Level_Selection_2)
      .Method("Mode_Selection", &M::Mode_Selection)
      .Method("Robot_Selection", &M::Robot_Selection)
      .Method("Advanced_Selection", &M::Advanced_Selection)
      .Method("Air_Custom_Selection", &M::Air_Custom_Selection)
      .Method("Classic_Mode", &M::Classic_Mode)
      .Method("AirMode_Selection", &M::AirMode_Selection)
      .Method("AdvancedMode_Selection", &M::AdvancedMode_Selection)
      .Method("SelectMode_Hover", &M::SelectMode_Hover)
      .Method("airMode_Hover", &M::airMode_Hover)
      .Method("AdvancedMode_Hover", &M::AdvancedMode_Hover)
      .Method("SelectMode", &M::SelectMode)
      .Method("SelectAirMode", &M::SelectAirMode)
      .Method("SelectAdvancedMode", &M::SelectAdvancedMode)
      .Method("MoreBtn", &M::MoreBtn)
      .Method("MoreGames", &M::MoreGames)
      .Method("Rateus", &M::Rateus)
      .Method("ExitGame", &M::ExitGame)
      .Method("showexitpanel", &M::showexitpanel)
      .Method("close", &M::close)
      .Method("ExitYes", &M::ExitYes);
}

// ---- lifecycle ----

void MianmenuUimanager::Awake() {
  // The first live instance keeps the place; a later one does not take it over.
  if (!instance) instance = this;
  // The results screen turns the listener down; the menu is always heard.
  engine().audioListenerVolume = 1;
}

void MianmenuUimanager::Start() {
  engine().time().timeScale = 1;
  // Puts the panels into a known state, whatever was left active in the scene data.
  Main_Menu();
  ShowBanner(*this);
  SendMenuStarted(*this);
}

// ---- panels ----

void MianmenuUimanager::Main_Menu() {
  Hide(levelSelection, *this, "levelSelection");
  Hide(robotSelection, *this, "robotSelection");
  Hide(robotSelectionStore, *this, "robotSelectionStore");
  Hide(ModeSelection, *this, "ModeSelection");
  Hide(AdvancedMode, *this, "AdvancedMode");
  Hide(characterSelection, *this, "characterSelection");
  // The air cards are a panel too: left up, they would keep taking presses under the menu.
  Hide(CustomSelection, *this, "CustomSelection");
  Show(Mainmenu, *this, "Mainmenu");
}

// Ends on the main menu, not on a level panel.
void MianmenuUimanager::Level_Selection_2() {
  Hide(levelSelection, *this, "levelSelection");
  Hide(robotSelection, *this, "robotSelection");
  Hide(ModeSelection, *this, "ModeSelection");
  Hide(robotSelectionStore, *this, "robotSelectionStore");
  Hide(characterSelection, *this, "characterSelection");
  Hide(CustomSelection, *this, "CustomSelection");
  Show(Mainmenu, *this, "Mainmenu");
}

void MianmenuUimanager::Mode_Selection() {
  PlayOwnClick(*this, ClickSound);
  Hide(Mainmenu, *this, "Mainmenu");
  Hide(levelSelection, *this, "levelSelection");
  Hide(robotSelection, *this, "robotSelection");
  Hide(robotSelectionStore, *this, "robotSelectionStore");
  Hide(CustomSelection, *this, "CustomSelection");
  Hide(characterSelection, *this, "characterSelection");
  Hide(AdvancedMode, *this, "AdvancedMode");
  // The confirm buttons start hidden, so a card has to be pressed before its choice can be
  // confirmed.
  Hide(Selectbtn, *this, "Selectbtn");
  Hide(Selectairbtn, *this, "Selectairbtn");
  Show(ModeSelection, *this, "ModeSelection");
}

void MianmenuUimanager::Robot_Selection() {
  PlayOwnClick(*this, ClickSound);
  Hide(Mainmenu, *this, "Mainmenu");
  Hide(levelSelection, *this, "levelSelection");
  Hide(AdvancedMode, *this, "AdvancedMode");
  Hide(ModeSelection, *this, "ModeSelection");
  // The robot choice is spread over three objects shown together, which is why the methods that
  // leave it hide them separately.
  Show(robotSelection, *this, "robotSelection");
  Show(characterSelection, *this, "characterSelection");
  Show(robotSelectionStore, *this, "robotSelectionStore");
  ShowInterstitial(*this);
}

void MianmenuUimanager::Advanced_Selection() {
  PlayOwnClick(*this, ClickSound);
  Hide(Mainmenu, *this, "Mainmenu");
  Hide(robotSelection, *this, "robotSelection");
  Show(AdvancedMode, *this, "AdvancedMode");
}

void MianmenuUimanager::Air_Custom_Selection() {
  PlayOwnClick(*this, ClickSound);
  Hide(Mainmenu, *this, "Mainmenu");
  Hide(robotSelection, *this, "robotSelection");
  Hide(robotSelectionStore, *this, "robotSelectionStore");
  Hide(characterSelection, *this, "characterSelection");
  Show(CustomSelection, *this, "CustomSelection");
  // AirMode_Selection does not write the mode itself, so the value stored here is the one
  // SelectLevel finds when a level is picked from the air grid.
  front::WriteInt(*this, keys::kMode, kModeOpenWorld);
}

void MianmenuUimanager::Classic_Mode(int mode) {
  PlayOwnClick(*this, ClickSound);
  Hide(Mainmenu, *this, "Mainmenu");
  Hide(robotSelection, *this, "robotSelection");
  Hide(robotSelectionStore, *this, "robotSelectionStore");
  Hide(characterSelection, *this, "characterSelection");
  Hide(ModeSelection, *this, "ModeSelection");
  Show(levelSelection, *this, "levelSelection");
  // With any other mode the level panel is shown, but the stored mode and the grid stay as they
  // were.
  if (mode != kModeClassic && mode != kModeTank) return;
  // Stored now because SelectLevel reads the mode back to decide which key receives the picked
  // level.
  front::WriteInt(*this, keys::kMode, mode);
  if (LevelSelection* ls = Need(LevelSelection::instance, *this, "LevelSelection")) {
    if (mode == kModeClassic) ls->UnlockLevels();
    else ls->UnlockLevels_TankMode();
  }
}

void MianmenuUimanager::AirMode_Selection(int air) {
  PlayOwnClick(*this, ClickSound);
  Hide(robotSelection, *this, "robotSelection");
  Hide(ModeSelection, *this, "ModeSelection");
  Hide(robotSelectionStore, *this, "robotSelectionStore");
  Hide(characterSelection, *this, "characterSelection");
  Hide(CustomSelection, *this, "CustomSelection");  // the level grid replaces the air cards
  Show(levelSelection, *this, "levelSelection");
  // Setting up the grid reads only the air unlock key, so it does not matter that the card number
  // is stored afterwards.
  if (LevelSelection* ls = Need(LevelSelection::instance, *this, "LevelSelection")) ls->UnlockLevels_Air();
  front::WriteInt(*this, keys::kAir, air);
}

void MianmenuUimanager::AdvancedMode_Selection(int advanced) {
  PlayOwnClick(*this, ClickSound);
  Hide(robotSelection, *this, "robotSelection");
  Hide(characterSelection, *this, "characterSelection");
  Hide(Mainmenu, *this, "Mainmenu");
  Hide(AdvancedMode, *this, "AdvancedMode");
  Show(levelSelection, *this, "levelSelection");
  if (LevelSelection* ls = Need(LevelSelection::instance, *this, "LevelSelection")) ls->UnlockLevels_Advanced();
  // Unlike the air path, this one stores its mode together with the card number, and both are in
  // place before a level can be picked from the new grid.
  front::WriteInt(*this, keys::kMode, kModeAdvanced);
  front::WriteInt(*this, keys::kAdvanced, advanced);
}

// ---- cards ----

namespace {
// Shared by the three card rows. The card number serves both as the index of the frame to light
// and as the value kept in `number`, a reference to the row's own member. Pressing mode card 1
// lights SelectHover[1], sets modenumber to 1 and shows Selectbtn, and SelectMode then takes its
// case 1. The frames must therefore be listed in the order of the card numbers.
void Highlight(M& m, int card, int& number, const std::vector<Ref<GameObject>>& frames, const Ref<GameObject>& confirm,
               const char* framesField, const char* confirmField) {
  PlayOwnClick(m, m.ClickSound_2);
  number = card;
  ShowOnly(frames, card, m, framesField);
  Show(confirm, m, confirmField);
}
}  // namespace

void MianmenuUimanager::SelectMode_Hover(int mode) {
  Highlight(*this, mode, modenumber, SelectHover, Selectbtn, "SelectHover", "Selectbtn");
}
// The air row keeps its pick in advancednumber, while the advanced row uses advnumber;
// SelectAirMode and SelectAdvancedMode read them accordingly.
void MianmenuUimanager::airMode_Hover(int mode) {
  Highlight(*this, mode, advancednumber, SelectairHover, Selectairbtn, "SelectairHover", "Selectairbtn");
}
void MianmenuUimanager::AdvancedMode_Hover(int mode) {
  Highlight(*this, mode, advnumber, SelectadvancedHover, Selectaadvancedbtn, "SelectadvancedHover",
            "Selectaadvancedbtn");
}

// Acts on the card last highlighted. Cards 0 and 1 lead to the level grid, 3 to the advanced
// cards, and 2 and 4 straight to a load.
void MianmenuUimanager::SelectMode() {
  switch (modenumber) {
    case 0:
    case 1:
      Hide(ModeSelection, *this, "ModeSelection");
      // The card number is passed on as the mode itself, so cards 0 and 1 have to agree with
      // kModeClassic and kModeTank; otherwise Classic_Mode would return without storing a mode or
      // filling the grid.
      Classic_Mode(modenumber);
      break;
    case 2:
      // No panel is hidden here: LevelSelection puts its own loading dialog up and ignores the
      // press if a load is already pending.
      if (LevelSelection* ls = Need(LevelSelection::instance, *this, "LevelSelection")) ls->OpenWorld_Mode();
      break;
    case 3:
      // Needed here because Advanced_Selection does not hide the mode panel itself.
      Hide(ModeSelection, *this, "ModeSelection");
      Advanced_Selection();
      break;
    case 4:
      if (LevelSelection* ls = Need(LevelSelection::instance, *this, "LevelSelection")) ls->FreeMode();
      break;
    default: break;
  }
  // Outside the switch, so an interstitial is requested for every card number, even one that
  // matches no case.
  ShowInterstitial(*this);
}

void MianmenuUimanager::SelectAirMode() {
  PlayOwnClick(*this, ClickSound_2);
  // Only cards 0 to 2 lead on; any other number gives the click sound and leaves the panels alone.
  if (advancednumber >= 0 && advancednumber <= 2) AirMode_Selection(advancednumber);
}

void MianmenuUimanager::SelectAdvancedMode() {
  PlayOwnClick(*this, ClickSound_2);
  // Has the same 0 to 2 range as the air cards, but goes on to store the advanced mode as well.
  if (advnumber >= 0 && advnumber <= 2) AdvancedMode_Selection(advnumber);
}

// ---- links and exit ----

void MianmenuUimanager::MoreBtn() {
  PlayOwnClick(*this, ClickSound);
  OpenLink(*this, makerPageUrl);
}

// Takes its address from the caller, whereas MoreBtn and Rateus use the ones kept as fields on
// this component.
void MianmenuUimanager::MoreGames(std::string url) {
  PlayOwnClick(*this, ClickSound);
  OpenLink(*this, url);
}

void MianmenuUimanager::Rateus() {
  PlayOwnClick(*this, ClickSound);
  OpenLink(*this, storePageUrl);
}

// The exit panel is laid over whatever is showing: no other panel is hidden, so close() only has
// to hide this one to return to the same place.
void MianmenuUimanager::ExitGame() { Show(Exitpanel, *this, "Exitpanel"); }
void MianmenuUimanager::showexitpanel() { Show(Exitpanel, *this, "Exitpanel"); }
void MianmenuUimanager::close() { Hide(Exitpanel, *this, "Exitpanel"); }
// QuitGame flushes the stored settings before it ends the program, so the mode and card choices
// written above reach the disk.
void MianmenuUimanager::ExitYes() { QuitGame(*this); }

}  // namespace ish
