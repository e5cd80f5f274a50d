#pragma once
// The secondary network's ids and the two placements' loaded flags.
#include <string>

#include "engine/core/Reflection.h"

namespace ish {

struct SecondaryAdsIds {
  std::string secondaryGameId;
  std::string secondaryInterstitial_Id_Android;
  std::string secondaryRewarded_Id_Android;
  bool useSecondaryAdsTestMode = false;  ///< the network's own test switch
  std::string interstitialIdSecondary;   ///< working ids, copied at initialisation
  std::string rewardedIdSecondary;
  bool secondaryInterstialLoaded = false;
  bool secondaryRewardedLoaded = false;
  static void Fields(StructBuilder<SecondaryAdsIds>& b);
};

}  // namespace ish
