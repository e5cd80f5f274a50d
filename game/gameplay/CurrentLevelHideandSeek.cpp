/*
 * Sets up the scene for a level part each time the part is enabled: object lists are switched
 * first, then ShowDescription copies the stored strings into the texts. Empty references are
 * skipped.
 */
#include "game/gameplay/CurrentLevelHideandSeek.h"

#include "engine/ui/Text.h"

namespace ish {

ISH_COMPONENT(CurrentLevelHideandSeek)

void CurrentLevelHideandSeek::Bind(TypeBuilder<CurrentLevelHideandSeek>& b) {
  b.Field("hide", &CurrentLevelHideandSeek::hide)
      .Field("show", &CurrentLevelHideandSeek::show)
      .Field("enemyname", &CurrentLevelHideandSeek::enemyname)
      .Field("Description", &CurrentLevelHideandSeek::Description)
      .Field("Leveldescriptiontext", &CurrentLevelHideandSeek::Leveldescriptiontext)
      .Field("name", &CurrentLevelHideandSeek::name)
      .Field("description", &CurrentLevelHideandSeek::description)
      .Field("Leveldescription", &CurrentLevelHideandSeek::Leveldescription)
      .Field("showdescription", &CurrentLevelHideandSeek::showdescription)
      .Method("ShowDescription", &CurrentLevelHideandSeek::ShowDescription);
}

void CurrentLevelHideandSeek::OnEnable() {
  for (auto& o : hide)
    if (GameObject* g = o.get()) g->SetActive(false);
  // Runs after the hide loop, so an object in both lists ends up active.
  for (auto& o : show)
    if (GameObject* g = o.get()) g->SetActive(true);
  ShowDescription();
}

void CurrentLevelHideandSeek::ShowDescription() {
  // With the flag off the three texts keep what they showed before, whoever wrote it.
  if (!showdescription) return;
  if (Text* t = enemyname.get()) t->text = name;
  if (Text* t = Description.get()) t->text = description;
  if (Text* t = Leveldescriptiontext.get()) t->text = Leveldescription;
}

}  // namespace ish
