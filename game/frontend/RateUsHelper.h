#pragma once
// The five-star rating prompt: fills the stars pressed and sends players who give four or
// five stars to the game's store page.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Button;
class Text;

class RateUsHelper : public Component {
 public:
  std::vector<Ref<Button>> startButtons;  // the five stars, left to right
  std::string rateUsGoldStarts;           // sprite of a filled star
  Ref<Text> infoText;                     // the prompt's message line
  // The game's store page (store scheme and application id); a setting of the scene data.
  std::string storePageUrl = "market://details?id=com.ironshift.game";

  void RateUs(int starts);
  void FillStart(int lenght);
  void MoreApps(std::string url);

  static void Bind(TypeBuilder<RateUsHelper>& b);
};

}  // namespace ish
