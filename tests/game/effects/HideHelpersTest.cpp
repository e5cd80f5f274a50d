/*
 * Contrasts two timed hiders on one engine: one restarts its countdown at each showing, the other
 * counts down a single time.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/effects/DisableObject.h"
#include "game/effects/hideaftertime.h"

using namespace ish;

TEST(HideHelpers, DisableObjectHidesAfterEveryShowingAndHideaftertimeOnlyOnce) {
  Engine engine{EngineConfig{.echoLog = false}};
  GameObject* popUp = engine.CreateObject("PopUp");
  popUp->SetActive(false);  // as a scene holds it: set up first, shown later
  popUp->AddComponent<DisableObject>()->time = 1.5f;
  popUp->SetActive(true);
  GameObject* hint = engine.CreateObject("Hint");
  hint->AddComponent<hideaftertime>()->time = 1.0f;

  engine.AdvanceGameSeconds(1.1);
  EXPECT_TRUE(popUp->activeSelf());
  EXPECT_FALSE(hint->activeSelf());
  // Brings the total to 1.6 s, just past the pop-up's 1.5 s.
  engine.AdvanceGameSeconds(0.5);
  EXPECT_FALSE(popUp->activeSelf());

  popUp->SetActive(true);
  hint->SetActive(true);
  // Longer than both delays, so the hint would be hidden by now if its 1 s timer had started
  // again.
  engine.AdvanceGameSeconds(1.6);
  EXPECT_FALSE(popUp->activeSelf()) << "each showing hides again";
  EXPECT_TRUE(hint->activeSelf()) << "a shown-again hint stays: its timer ran once";
}
