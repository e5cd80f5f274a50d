#pragma once
// A watch-video button: enabled only while a rewarded video is available, probing and asking
// for loads for a while when none is; a press asks the ad manager for a video, and the paid
// reward fires onRewardedSuccess once.
#include <string>

#include "engine/core/BoundCall.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Button;

// One event without arguments, wired in the scene data.
struct CustomeEvent {
  BoundCalls onActionComplete;
  static void Fields(StructBuilder<CustomeEvent>& b);
};

class WatchVideoHelper : public Component {
 public:
  Ref<Button> watchVideoBtn;  ///< empty: the button on this object
  std::string noInternetTxt = "please connect to internet";
  std::string noVideoAvailableTxt = "Video No Available yet";
  std::string videoAvailableTxt = "Watch Video";
  CustomeEvent onRewardedSuccess;
  bool primaryPriority = true;  ///< ask the primary network first
  bool useToastTestMode = false;
  int32_t counter = 1;            ///< step of the probing routine, 1..6
  bool isStillDisplaying = false; ///< a video was asked for and its reward has not come yet

  void OnEnable() override;
  void OnDisable() override;

  void CallRewardedVideo();
  void WatchVideoSuccess();
  // 500 coins and 10 platinum, then the robot choice's coin texts refreshed.
  void TetsSuccess();
  Routine RewardedButtonHandle();

  static void Bind(TypeBuilder<WatchVideoHelper>& b);

 private:
  void SetInteractable(bool on);
  void TestToast(const std::string& text) const;
  bool clickAdded_ = false;
};

}  // namespace ish
