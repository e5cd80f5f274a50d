/*
 * Presses each star count from 1 to 5 on a newly built rating prompt and checks the filled stars,
 * the thank-you text, the closing of the panel and whether the store page was opened. Prompt wires
 * a helper to five star buttons and images, and UrlOpener records the opened addresses so they can
 * be compared.
 */
#include "game/frontend/RateUsHelper.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/StoredProgress.h"
#include "platform/url/UrlOpener.h"

using namespace ish;

namespace {
struct Prompt {
  // Declared first because the members below are made from it; it is also destroyed after them.
  Engine engine{EngineConfig{.echoLog = false}};
  Prefs& prefs = engine.AddModule<Prefs>(std::filesystem::path{});
  UrlOpener& opener = engine.AddModule<UrlOpener>();
  RateUsHelper* helper = nullptr;
  std::vector<Image*> stars;

  Prompt() {
    GameObject* panel = engine.CreateObject("RateUs");
    helper = panel->AddComponent<RateUsHelper>();
    helper->rateUsGoldStarts = "GoldStar";
    helper->infoText = engine.CreateObject("Info", panel)->AddComponent<Text>();
    for (int i = 0; i < 5; ++i) {
      GameObject* star = engine.CreateObject("Star" + std::to_string(i), panel);
      helper->startButtons.push_back(star->AddComponent<Button>());
      stars.push_back(star->AddComponent<Image>());
      stars.back()->sprite = "GreyStar";
    }
  }
  int Gold() const {
    int n = 0;
    for (Image* s : stars) n += s->sprite == "GoldStar";
    return n;
  }
};
}  // namespace

TEST(RateUsHelper, FillsThePressedStarsAndSendsOnlyFourOrFiveStarsToTheStore) {
  for (int starsPressed = 1; starsPressed <= 5; ++starsPressed) {
    SCOPED_TRACE(starsPressed);
    // New for each count, since a press leaves stars gold and closes the panel.
    Prompt p;
    p.helper->RateUs(starsPressed);
    EXPECT_EQ(p.Gold(), starsPressed);
    EXPECT_EQ(p.helper->infoText->text, "Thank You For Your Co-Operation");
    EXPECT_EQ(p.helper->infoText->color.g, 1.0f);
    EXPECT_FALSE(p.helper->gameObject()->activeSelf());
    const bool satisfied = starsPressed > 3;
    EXPECT_EQ(p.opener.opened().size(), satisfied ? 1u : 0u);
    if (satisfied) EXPECT_EQ(p.opener.opened()[0], p.helper->storePageUrl);
    // With 3 stars the key stays absent; with 4 it exists and holds 1.
    EXPECT_EQ(p.prefs.HasKey(keys::kRateUs), satisfied);
    if (satisfied) EXPECT_EQ(p.prefs.GetInt(keys::kRateUs), 1);
  }
}

TEST(RateUsHelper, MoreAppsOpensOnlyCheckedAddresses) {
  Prompt p;
  p.helper->MoreApps("https://example.org/developer");
  p.helper->MoreApps("x; rm -rf ~");
  ASSERT_EQ(p.opener.opened().size(), 1u);
  EXPECT_EQ(p.opener.opened()[0], "https://example.org/developer");
}
