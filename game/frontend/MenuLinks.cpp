#include "game/frontend/MenuLinks.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/MediatedAds_Multiple.h"
#include "platform/analytics/Analytics.h"
#include "platform/url/UrlOpener.h"

namespace ish {

void ShowInterstitial(const Component& who) {
  if (auto* ads = Need(MediatedAds_Multiple::instance, who, "MediatedAds_Multiple")) ads->CallPrimary_Secondary_Interstitial();
}

void ShowBanner(const Component& who) {
  if (auto* ads = Need(MediatedAds_Multiple::instance, who, "MediatedAds_Multiple")) ads->CallPrimaryBanner();
}

void SendMenuStarted(const Component& who) { Analytics::Progression(who.engine(), "start", "MainMenu"); }

void OpenLink(const Component& who, const std::string& url) { UrlOpener::Open(who.engine(), url); }

void QuitGame(const Component& who) {
  // The app flushes on its way out too; doing it here keeps a quit from a test or the
  // console just as safe.
  if (Prefs* p = Prefs::Of(who.engine())) p->Flush();
  who.engine().Quit();
}

}  // namespace ish
