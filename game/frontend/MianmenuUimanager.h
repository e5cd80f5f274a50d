#pragma once
// The panel main menu: main buttons, mode cards, advanced and air cards, the level choice and
// robot choice panels, store links and the exit prompt.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/frontend/MenuLinks.h"

namespace ish {

class MianmenuUimanager : public Component {
 public:
  static inline Ref<MianmenuUimanager> instance;

  Ref<GameObject> Mainmenu;
  Ref<GameObject> levelSelection;
  Ref<GameObject> robotSelection, robotSelectionStore, characterSelection;
  Ref<GameObject> ModeSelection;
  Ref<GameObject> AdvancedMode;
  Ref<GameObject> CustomSelection;  // holds the air cards
  AudioClip ClickSound, ClickSound_2;  // navigation buttons; cards
  Ref<GameObject> Exitpanel;
  int modenumber = 0;  // highlighted mode card, 0..4
  std::vector<Ref<GameObject>> SelectHover;
  Ref<GameObject> Selectbtn;
  int advancednumber = 0;  // highlighted air card, 0..2
  std::vector<Ref<GameObject>> SelectairHover;
  Ref<GameObject> Selectairbtn;
  int advnumber = 0;  // highlighted advanced card, 0..2
  std::vector<Ref<GameObject>> SelectadvancedHover;
  Ref<GameObject> Selectaadvancedbtn;
  std::string storePageUrl = kGamePageUrl;   // the game's store page (store scheme, app id)
  std::string makerPageUrl = kMakerPageUrl;  // the maker's page on the store

  void Awake() override;
  void Start() override;

  void Main_Menu();
  void Level_Selection_2();
  void Mode_Selection();
  void Robot_Selection();
  void Advanced_Selection();
  void Air_Custom_Selection();
  void Classic_Mode(int mode);
  void AirMode_Selection(int air);
  void AdvancedMode_Selection(int advanced);

  void SelectMode_Hover(int mode);
  void airMode_Hover(int mode);
  void AdvancedMode_Hover(int mode);
  void SelectMode();
  void SelectAirMode();
  void SelectAdvancedMode();

  void MoreBtn();
  void MoreGames(std::string url);
  void Rateus();
  void ExitGame();
  void showexitpanel();
  void close();
  void ExitYes();

  static void Bind(TypeBuilder<MianmenuUimanager>& b);
};

}  // namespace ish
