// The screens a player meets, in the states the game puts them in (the main menu under its
// banner, the robot panel, the level grid, the shop, the start of a level, and the HUD of every
// form of every robot), laid out at phone shapes: no text is drawn over another text or under a
// panel drawn after it, nothing to press overlaps another, and nothing to read or press lies
// under the banner.
#include <stb_truetype.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/host/Host.h"
#include "app/play/AdsOnScreen.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/window/UiLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/StoredProgress.h"
#include "game/player/PickUpVehicles.h"
#include "platform/controls/TouchPad.h"
#include "platform/controls/TouchWidget.h"

using namespace ish;

namespace {

// Line widths as the window's font draws them.
class Metrics {
 public:
  Metrics() {
    for (const char* f : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
      std::ifstream in(f, std::ios::binary);
      if (!in) continue;
      bytes_.assign(std::istreambuf_iterator<char>(in), {});
      if (stbtt_InitFont(&font_, reinterpret_cast<const unsigned char*>(bytes_.data()), 0)) {
        loaded_ = true;
        break;
      }
    }
  }
  float Width(const std::string& line, float px) const {
    if (!loaded_) return 0.6f * px * static_cast<float>(line.size());  // a bold face's average advance
    const float scale = stbtt_ScaleForPixelHeight(&font_, px);
    float w = 0;
    for (unsigned char c : line) {
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&font_, c < 0x80 ? c : '?', &advance, &bearing);
      w += static_cast<float>(advance) * scale;
    }
    return w;
  }

 private:
  std::string bytes_;
  stbtt_fontinfo font_{};
  bool loaded_ = false;
};

// The box the letters of a text cover: lines wrapped to its rectangle's width and centred in it.
UiRect Ink(const Metrics& m, const Text& t, UiRect r, float scale) {
  const float px = static_cast<float>(t.fontSize) * scale;
  std::vector<std::string> lines(1);
  for (size_t p = 0; p <= t.text.size();) {
    size_t sp = t.text.find_first_of(" \n", p);
    std::string word = t.text.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
    std::string tried = lines.back().empty() ? word : lines.back() + " " + word;
    if (!lines.back().empty() && m.Width(tried, px) > r.size.x) lines.push_back(word);
    else lines.back() = tried;
    if (sp == std::string::npos) break;
    if (t.text[sp] == '\n') lines.emplace_back();
    p = sp + 1;
  }
  float w = 0;
  for (const auto& l : lines) w = std::max(w, m.Width(l, px));
  // Capitals stand about 0.7 of the pixel height; lines are 1.2 apart.
  const float h = 0.7f * px + 1.2f * px * static_cast<float>(lines.size() - 1);
  const Vec2 c = r.center();
  return {{c.x - w / 2, c.y - h / 2}, {w, h}};
}

float OverlapArea(const UiRect& a, const UiRect& b, float margin) {
  const float w = std::min(a.max().x, b.max().x) - std::max(a.min.x, b.min.x);
  const float h = std::min(a.max().y, b.max().y) - std::max(a.min.y, b.min.y);
  return w > margin && h > margin ? w * h : 0;
}

bool Related(const GameObject* a, const GameObject* b) {
  for (const GameObject* g = a; g; g = g->parent())
    if (g == b) return true;
  for (const GameObject* g = b; g; g = g->parent())
    if (g == a) return true;
  return false;
}

class LiveScreens : public ::testing::Test {
 protected:
  Engine& e() { return host.engine(); }
  bool Press(const std::string& path) {
    GameObject* g = e().FindPath(path);
    Button* b = g ? g->GetComponent<Button>() : nullptr;
    return b && b->Press();
  }
  void Run(double seconds) {
    const double until = e().time().unscaledTime + seconds;
    while (e().time().unscaledTime < until) e().Frame();
  }

  // Every fault of what is on screen now, at three phone shapes.
  void Check(const std::string& state) {
    const Vec2 shapes[] = {{2340, 1080}, {1920, 1080}, {1440, 1080}};
    for (Vec2 screen : shapes) {
      Screen::Set(e(), static_cast<int>(screen.x), static_cast<int>(screen.y));
      const std::vector<UiElement> drawn = CollectUi(e(), screen);
      std::vector<UiRect> banners;
      for (const AdOnScreen& a : AdsOnScreen(e()))
        if (a.kind == AdOnScreen::Kind::Banner) banners.push_back(BannerRect(a.position, screen.x, screen.y, AdScale(screen.x, screen.y)));
      char at[32];
      std::snprintf(at, sizeof at, " at %.0fx%.0f: ", screen.x, screen.y);
      const std::string where = state + at;
      std::vector<std::pair<size_t, UiRect>> inks;
      for (size_t i = 0; i < drawn.size(); ++i) {
        const Text* t = drawn[i].object->GetComponent<Text>();
        if (t && t->enabled() && !t->text.empty() && t->color.a > 0.1f) inks.push_back({i, Ink(metrics, *t, drawn[i].rect, drawn[i].scale)});
      }
      for (size_t a = 0; a < inks.size(); ++a) {
        const GameObject* ta = drawn[inks[a].first].object;
        for (size_t b = a + 1; b < inks.size(); ++b)
          if (OverlapArea(inks[a].second, inks[b].second, 2) > 0)
            faults.push_back(where + ta->Path() + " and " + drawn[inks[b].first].object->Path() + " are drawn over each other");
        // A panel drawn later that is not the text's own covers it.
        for (size_t j = inks[a].first + 1; j < drawn.size(); ++j) {
          const Image* img = drawn[j].object->GetComponent<Image>();
          const UiRect& r = drawn[j].rect;
          if (!img || !img->enabled() || img->color.a < 0.5f || Related(drawn[j].object, ta)) continue;
          if (r.size.x * r.size.y >= 0.9f * screen.x * screen.y) continue;  // a screen-wide curtain hides on purpose
          if (OverlapArea(inks[a].second, r, 2) > 0) faults.push_back(where + ta->Path() + " is under " + drawn[j].object->Path());
        }
        for (const UiRect& banner : banners)
          if (OverlapArea(inks[a].second, banner, 0) > 0) faults.push_back(where + ta->Path() + " is under the banner");
        // A text over a button that is not its own reads as that button's label.
        for (const UiElement& el : drawn)
          if (el.object->GetComponent<Button>() && !Related(el.object, ta) && OverlapArea(inks[a].second, el.rect, 2) > 0)
            faults.push_back(where + ta->Path() + " lies over the button " + el.object->Path());
      }
      // What a finger presses: buttons, and the hold pads and sticks (the look pad lies under
      // them on purpose: what is over it takes the press).
      std::vector<const UiElement*> pressable;
      for (const UiElement& el : drawn) {
        const Button* b = el.object->GetComponent<Button>();
        const TouchWidget* w = el.object->GetComponent<TouchPad>() ? nullptr : el.object->GetComponent<TouchWidget>();
        if ((b && b->enabled()) || (w && w->enabled())) pressable.push_back(&el);
      }
      for (size_t a = 0; a < pressable.size(); ++a) {
        for (size_t b = a + 1; b < pressable.size(); ++b)
          if (!Related(pressable[a]->object, pressable[b]->object) && OverlapArea(pressable[a]->rect, pressable[b]->rect, 4) > 0)
            faults.push_back(where + pressable[a]->object->Path() + " and " + pressable[b]->object->Path() + " overlap: a press may land on either");
        for (const UiRect& banner : banners)
          if (OverlapArea(pressable[a]->rect, banner, 0) > 0) faults.push_back(where + pressable[a]->object->Path() + " is under the banner");
      }
    }
  }

  // The form the player controls is whole in its camera's view: every corner of its body.
  void CheckInView(const std::string& state) {
    GameManager* gm = GameManager::instance.get();
    GameObject* form = gm ? gm->activePlayer.get() : nullptr;
    Camera* cam = Camera::main(e());
    for (Camera* c : e().FindObjectsOfType<Camera>())  // as the window picks its view without a main camera
      if (!Camera::main(e()) && c->enabled() && (!cam || c->depth > cam->depth)) cam = c;
    if (!form || !cam) {
      faults.push_back(state + ": no form or no camera");
      return;
    }
    const Collider* body = form->GetComponent<Collider>();
    if (!body) return;
    const Bounds b = body->LocalBounds();
    const Vec2 shapes[] = {{2340, 1080}, {1920, 1080}, {1440, 1080}};
    for (Vec2 screen : shapes)
      for (int k = 0; k < 8; ++k) {
        const Vec3 local{k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y, k & 4 ? b.max().z : b.min().z};
        const Vec3 p = cam->WorldToScreenPoint(form->transform().TransformPoint(local), screen);
        if (p.z > 0.3f && p.x >= 0 && p.x <= screen.x && p.y >= 0 && p.y <= screen.y) continue;
        char line[160];
        std::snprintf(line, sizeof line, " at %.0fx%.0f: %s is cut off by %s (a corner at %.0f, %.0f, %.1f m)", screen.x, screen.y,
                      form->Path().c_str(), cam->gameObject()->Path().c_str(), p.x, p.y, p.z);
        faults.push_back(state + line);
        break;
      }
  }

  void TearDown() override {
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
  }

  Host host{HostOptions{}};
  Metrics metrics;
  std::vector<std::string> faults;
};

}  // namespace

TEST_F(LiveScreens, TheMenusReadClearOfEachOtherAndOfTheBanner) {
  ASSERT_EQ(e().LoadSceneNow("Startup"), "");
  for (int i = 0; i < 20 * 60 && (!e().activeScene() || e().activeScene()->name() != "MainMenu"); ++i) e().Frame();
  ASSERT_EQ(e().activeScene()->name(), "MainMenu");
  Run(3);  // the banner arrives
  bool banner = false;
  for (const AdOnScreen& a : AdsOnScreen(e())) banner = banner || a.kind == AdOnScreen::Kind::Banner;
  ASSERT_TRUE(banner) << "the main menu shows a banner";
  Check("main menu");
  ASSERT_TRUE(Press("/Canvas/MainButtons/Robots"));
  Run(0.5);
  Check("robot panel");
  ASSERT_TRUE(Press("/Canvas/RobotPanel/Back"));
  ASSERT_TRUE(Press("/Canvas/MainButtons/Play"));
  Check("mode cards");
  ASSERT_TRUE(Press("/Canvas/ModeCards/Mode0"));
  ASSERT_TRUE(Press("/Canvas/ModeCards/Confirm"));
  Run(0.5);
  Check("level panel");
  for (const char* scene : {"LevelSelection", "CarShop"}) {
    ASSERT_EQ(e().LoadSceneNow(scene), "");
    Run(1);
    Check(scene);
  }
}

// Each robot's level start, and each of its forms after the transformation wait, in view of
// its camera.
TEST_F(LiveScreens, EveryFormsHudReadsClearAndTheFormIsInView) {
  const struct {
    const char* name;
    int to, back;
  } forms[] = {{"road vehicle", 0, 1}, {"flying form", 2, 3}, {"animal form", 4, 5}, {"bike", 7, 8}, {"train", 9, 10}};
  for (int robot = 0; robot < 3; ++robot) {
    host.prefs().SetInt(keys::kVehicleIndex, robot);
    ASSERT_EQ(e().LoadSceneNow("GamePlay"), "");
    Run(1);
    const std::string who = "robot " + std::to_string(robot);
    Check(who + " at the level start");
    Press("/HUD/LevelInfoPanel/Close");
    Run(2);
    Check(who);
    CheckInView(who);
    for (const auto& f : forms) {
      GameManager* gm = GameManager::instance.get();
      ASSERT_NE(gm, nullptr);
      gm->Transformation(f.to);
      Run(2);
      Check(who + " " + f.name);
      CheckInView(who + " " + f.name);
      gm->Transformation(f.back);
      Run(2);
    }
  }
}

// Every form boarded from where it stands parked in the city (the jet, the dragon, the tank...).
TEST_F(LiveScreens, EveryBoardedFormsHudReadsClearAndTheFormIsInView) {
  ASSERT_EQ(e().LoadSceneNow("GamePlay"), "");
  Run(1);
  Press("/HUD/LevelInfoPanel/Close");
  Run(1);
  PickUpVehicles* pick = PickUpVehicles::instance.get();
  ASSERT_NE(pick, nullptr);
  for (int k = 0; k < PickUpVehicles::kKinds; ++k) {
    const auto kind = static_cast<PickUpVehicles::Kind>(k);
    pick->Enter(kind);
    Run(2);
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    const std::string state = "boarded " + (gm->activePlayer ? gm->activePlayer->Path() : std::string("nothing"));
    Check(state);
    CheckInView(state);
    pick->Exit(kind);
    Run(2);
  }
}
