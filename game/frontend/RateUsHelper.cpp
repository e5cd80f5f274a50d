/*
 * Answers a press on a star: it thanks the player, fills the stars up to the one pressed, opens
 * the store page for a high rating and then hides its own object. The rating is not stored, only a
 * flag that the store page was asked for.
 */
#include "game/frontend/RateUsHelper.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/StoredProgress.h"
#include "platform/url/UrlOpener.h"

namespace ish {

ISH_COMPONENT(RateUsHelper)

void RateUsHelper::Bind(TypeBuilder<RateUsHelper>& b) {
  b.Field("startButtons", &RateUsHelper::startButtons)
      .Field("rateUsGoldStarts", &RateUsHelper::rateUsGoldStarts)
      .Field("infoText", &RateUsHelper::infoText)
      .Field("storePageUrl", &RateUsHelper::storePageUrl)
      .Method("RateUs", &RateUsHelper::RateUs)
      .Method("FillStart", &RateUsHelper::FillStart)
      .Method("MoreApps", &RateUsHelper::MoreApps);
}

void RateUsHelper::RateUs(int starts) {
  if (Text* t = infoText.get()) {
    t->color = Color{0, 1, 0, 1};
    t->text = "Thank You For Your Co-Operation";
  }
  // The rating counts from 1 but FillStart wants the index of the last star, so 4 becomes 3 and
  // stars 0 to 3 are filled.
  FillStart(starts - 1);
  if (starts > 3) {
    UrlOpener::Open(engine(), storePageUrl);
    if (Prefs* p = Prefs::Of(engine())) p->SetInt(keys::kRateUs, 1);
  }
  gameObject()->SetActive(false);
}

void RateUsHelper::FillStart(int lenght) {
  engine().log().Info("FillStart: {}", lenght);
  // Limits the index to the buttons that exist. A negative index or an empty list gives -1 or
  // less, and the loop does not run.
  const int last = std::min(lenght, static_cast<int>(startButtons.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    Button* b = startButtons[static_cast<size_t>(i)].get();
    Image* img = b ? b->GetComponent<Image>() : nullptr;
    if (img) img->sprite = rateUsGoldStarts;
  }
}

void RateUsHelper::MoreApps(std::string url) { UrlOpener::Open(engine(), url); }

}  // namespace ish
