#include "game/frontend/MianmenuUimanager.h"

namespace ish {

ISH_COMPONENT(MianmenuUimanager)

void MianmenuUimanager::Bind(TypeBuilder<MianmenuUimanager>& b) {
  b.Field("modenumber", &MianmenuUimanager::modenumber).Method("Main_Menu", &MianmenuUimanager::Main_Menu);
}

void MianmenuUimanager::Awake() {
  if (!instance) instance = this;
}
void MianmenuUimanager::Start() {}
void MianmenuUimanager::Update() {}
void MianmenuUimanager::Main_Menu() {}
void MianmenuUimanager::Level_Selection_2() {}
void MianmenuUimanager::Mode_Selection() {}
void MianmenuUimanager::Robot_Selection() {}
void MianmenuUimanager::Advanced_Selection() {}
void MianmenuUimanager::Air_Custom_Selection() {}
void MianmenuUimanager::Classic_Mode(int) {}
void MianmenuUimanager::AirMode_Selection(int) {}
void MianmenuUimanager::AdvancedMode_Selection(int) {}
void MianmenuUimanager::SelectMode_Hover(int) {}
void MianmenuUimanager::airMode_Hover(int) {}
void MianmenuUimanager::AdvancedMode_Hover(int) {}
void MianmenuUimanager::SelectMode() {}
void MianmenuUimanager::SelectAirMode() {}
void MianmenuUimanager::SelectAdvancedMode() {}
void MianmenuUimanager::MoreBtn() {}
void MianmenuUimanager::MoreGames(std::string) {}
void MianmenuUimanager::Rateus() {}
void MianmenuUimanager::ExitGame() {}
void MianmenuUimanager::showexitpanel() {}
void MianmenuUimanager::close() {}
void MianmenuUimanager::ExitYes() {}

}  // namespace ish
