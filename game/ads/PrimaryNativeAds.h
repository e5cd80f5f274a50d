#pragma once
// A native-ad panel: loads one native ad from the primary network when its scene starts and,
// in the first frame after the ad arrived, fills the panel's widgets with its parts, registers
// them with the ad, and shows the panel.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/PrimaryNative.h"

namespace ish {

class Image;
class Text;

class PrimaryNativeAds : public Component {
 public:
  std::shared_ptr<ads::PrimaryNativeAd> adNative;  ///< the ad that arrived last; may be empty
  bool nativeLoaded = false;                       ///< arrived and not yet laid out
  std::string idNative;
  Ref<GameObject> adNativePanel;  ///< hidden until an ad is laid out
  Ref<Image> adIcon;
  Ref<Image> adChoices;
  Ref<Text> adHeadline;
  Ref<Text> adCallToAction;
  Ref<Text> adAdvertiser;

  void Awake() override;
  void Start() override;
  void Update() override;

  void RequestNativeAd();
  void DestroyNativeAd();
  void OpenScene(int sceneIndex);

  static void Bind(TypeBuilder<PrimaryNativeAds>& b);

 private:
  void HandleOnUnifiedNativeAdLoaded(ads::Sender sender, const ads::NativeAdEventArgs& args);
  ads::AdRequest AdRequestBuild();
  void LayOut();
  std::shared_ptr<ads::PrimaryNativeLoader> loader_;
};

}  // namespace ish
