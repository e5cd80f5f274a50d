/*
 * Requests a native ad at scene start and later copies its parts into the panel's widgets. The
 * load event only stores the ad and raises nativeLoaded; Update lowers that flag and runs LayOut,
 * which keeps widget work out of the event handler. RequestNativeAd can be called again, and a
 * newer ad then replaces the stored one and is laid out over the old content.
 */
#include "game/ads/PrimaryNativeAds.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/MainThreadRelay.h"
#include "game/ads/MediatedAds_Multiple.h"
#include "platform/ads/AdNetworks.h"

namespace ish {

ISH_COMPONENT(PrimaryNativeAds)

void PrimaryNativeAds::Bind(TypeBuilder<PrimaryNativeAds>& b) {
  using P = PrimaryNativeAds;
  b.Field("nativeLoaded", &P::nativeLoaded)
      .Field("idNative", &P::idNative)
      .Field("adNativePanel", &P::adNativePanel)
      .Field("adIcon", &P::adIcon)
      .Field("adChoices", &P::adChoices)
      .Field("adHeadline", &P::adHeadline)
      .Field("adCallToAction", &P::adCallToAction)
      .Field("adAdvertiser", &P::adAdvertiser)
      .Method("RequestNativeAd", &P::RequestNativeAd)
      .Method("DestroyNativeAd", &P::DestroyNativeAd)
      .Method("OpenScene", &P::OpenScene);
}

// Keeps the unfilled widgets out of sight until LayOut shows the panel.
void PrimaryNativeAds::Awake() {
  if (GameObject* p = adNativePanel.get()) p->SetActive(false);
}

void PrimaryNativeAds::Start() {
  MediatedAds_Multiple* manager = Need(MediatedAds_Multiple::instance, *this, "MediatedAds_Multiple");
  // The manager's flag is left as it is: this panel only makes sure the network is started.
  if (!manager || !manager->isPrimaryInitialized) ads::AdNetworks::Of(engine()).primary().Initialize([] {});
  RequestNativeAd();
}

// The loader is held in a member because its answer comes after this method returns; a repeated
// request replaces it. The listener is attached before LoadAd so that the answer cannot precede
// it. Only the loaded event is listened to, so a failed load leaves the panel as it was.
void PrimaryNativeAds::RequestNativeAd() {
  loader_ = ads::AdNetworks::Of(engine()).primary().MakeNativeLoader(idNative);
  loader_->OnNativeAdLoaded += Relay<PrimaryNativeAds, ads::NativeAdEventArgs>(
      *this, [](PrimaryNativeAds& self, ads::Sender s, const ads::NativeAdEventArgs& a) {
        self.HandleOnUnifiedNativeAdLoaded(s, a);
      });
  loader_->LoadAd(AdRequestBuild());
}

ads::AdRequest PrimaryNativeAds::AdRequestBuild() { return {}; }

// If two ads arrive before the next Update, the second overwrites the first and only the second is
// laid out.
void PrimaryNativeAds::HandleOnUnifiedNativeAdLoaded(ads::Sender, const ads::NativeAdEventArgs& args) {
  adNative = args.nativeAd;
  nativeLoaded = true;
}

void PrimaryNativeAds::Update() {
  if (!nativeLoaded) return;
  // Lowered before the layout, so one arrival is laid out once and not again each frame.
  nativeLoaded = false;
  LayOut();
}

void PrimaryNativeAds::LayOut() {
  ads::PrimaryNativeAd* ad = adNative.get();
  if (!ad) return;
  Image* icon = adIcon.get();
  Image* choices = adChoices.get();
  Text* headline = adHeadline.get();
  Text* cta = adCallToAction.get();
  Text* advertiser = adAdvertiser.get();
  // A missing widget is reported but does not stop the layout: the widgets that exist are still
  // filled and registered.
  if (!icon || !choices || !headline || !cta || !advertiser) {
    engine().log().Error("PrimaryNativeAds: {} lacks a widget of the native panel", gameObject()->Path());
  }
  if (icon) icon->texture = ad->GetIconTexture();
  if (choices) choices->texture = ad->GetAdChoicesLogoTexture();
  if (headline) headline->text = ad->GetHeadlineText();
  if (advertiser) advertiser->text = ad->GetAdvertiserText();
  if (cta) cta->text = ad->GetCallToActionText();
  if (icon) ad->RegisterIconView(icon->gameObject());
  if (choices) ad->RegisterAdChoicesView(choices->gameObject());
  if (headline) ad->RegisterHeadlineView(headline->gameObject());
  if (cta) ad->RegisterCallToActionView(cta->gameObject());
  if (advertiser) ad->RegisterAdvertiserView(advertiser->gameObject());
  // Comes last, so the panel appears with its content and registrations already in place.
  if (GameObject* p = adNativePanel.get()) p->SetActive(true);
}

// Puts placeholder content back into the widgets. The stored ad, the loader and the panel's
// visibility stay as they are.
void PrimaryNativeAds::DestroyNativeAd() {
  if (Image* i = adIcon.get()) i->texture.clear();
  if (Image* i = adChoices.get()) i->texture.clear();
  if (Text* t = adHeadline.get()) t->text = "Headline";
  if (Text* t = adAdvertiser.get()) t->text = "Advertiser here";
  if (Text* t = adCallToAction.get()) t->text = "Click Event";
}

void PrimaryNativeAds::OpenScene(int sceneIndex) { engine().LoadScene(sceneIndex); }

}  // namespace ish
