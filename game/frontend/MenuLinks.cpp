#include "game/frontend/MenuLinks.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "platform/analytics/Analytics.h"

namespace ish {

void ShowInterstitial(const Component& who) {}
void ShowBanner(const Component& who) {}

void SendMenuStarted(const Component& who) { Analytics::Progression(who.engine(), "start", "MainMenu"); }

void ShowPointer(const Component& who) {}
void OpenMakerPage(const Component& who) {}
void OpenGamePage(const Component& who) {}
void OpenLink(const Component& who, const std::string& url) {}

void QuitGame(const Component& who) {
  // The app flushes on its way out too; doing it here keeps a quit from a test or the
  // console just as safe.
  if (Prefs* p = Prefs::Of(who.engine())) p->Flush();
  who.engine().Quit();
}

}  // namespace ish
