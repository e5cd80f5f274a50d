// The rating prompt on the shipped win screen: offered after the third, sixth and tenth level
// of a family, never once the player has rated.
#include <gtest/gtest.h>

#include <string>

#include "app/console/Console.h"
#include "app/host/Host.h"

using namespace ish;

namespace {

struct Won {
  Host host{HostOptions{}};
  console::Console console{host};
  Json Ok(const std::string& line) {
    std::optional<std::string> answer = console.Execute(line);
    Json j = answer ? Json::parse(*answer, nullptr, false) : Json();
    EXPECT_TRUE(j.is_object() && j.value("ok", false)) << line << " -> " << (answer ? *answer : "(none)");
    return j.is_object() ? j : Json::object();
  }
  bool Shown(const std::string& path) { return Ok("obj " + path).value("activeInHierarchy", false); }
  // Plays classic level `index` to its win screen, its points paid as kills pay them.
  void Win(int index, int rated) {
    Ok("pref mode 0");
    Ok("pref CurrentLevel " + std::to_string(index));
    Ok("pref rateus " + std::to_string(rated));
    Ok("load GamePlay");
    Ok("step 2");
    const int need = Ok("get /Levels/Level" + std::to_string(index + 1) + " LevelStats pointsToWin")["value"];
    for (int paid = 0; paid < need; paid += 500) Ok("call /GamePlayResults UIManager AddToReward 500 true");
    Ok("step 1");
    Ok("step 420");  // the banner 1 s later, the win screen 5 s after it; the clock may stop
    ASSERT_TRUE(Shown("/GamePlayResults/Screens/WinDialouge")) << "level index " << index;
  }
};

TEST(RatingAfterWins, OfferedAfterTheThirdSixthAndTenthLevelUnlessRated) {
  struct Case {
    int index, rated;
    bool offered;
  };
  for (Case c : {Case{2, 0, true}, Case{5, 0, true}, Case{9, 0, true}, Case{4, 0, false}, Case{5, 1, false}}) {
    Won w;
    w.Win(c.index, c.rated);
    EXPECT_EQ(w.Shown("/GamePlayResults/Screens/RateUs"), c.offered) << "level index " << c.index << ", rated " << c.rated;
  }
}

}  // namespace
