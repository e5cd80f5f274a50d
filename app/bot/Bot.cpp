#include "app/bot/Bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/host/Host.h"
#include "engine/core/Engine.h"
#include "engine/nav/Navigation.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/StoredProgress.h"
#include "game/gameplay/TimerUI.h"
#include "game/gameplay/UIManager.h"
#include "game/player/PlayerHealthPickup.h"

namespace ish {

namespace {
constexpr double kSampleEvery = 0.5;   // game seconds between track points
constexpr float kMeleeRange = 3.5f;    // where the robot stops walking and hits
constexpr float kGunRange = 45.0f;     // where guns are worth firing
constexpr float kStompReach = 22.0f;   // the stomp shakes robots well inside this
constexpr float kRouteBeyond = 12.0f;  // farther enemies are walked to round the buildings
constexpr double kResultPause = 1.5;   // a person reads the result before pressing on
constexpr double kLevelCap = 600;      // game seconds: a level or task the bot cannot end in this is given up

bool Shown(const GameObject* g) { return g && g->activeInHierarchy(); }

std::string KindOf(const std::string& name) {
  std::string k = name;
  if (auto p = k.find("(Clone)"); p != std::string::npos) k.erase(p);
  while (!k.empty() && k.back() == ' ') k.pop_back();
  return k.empty() ? "enemy" : k;
}

float Flat(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// The view on screen, chosen as the window chooses it. Sticks push relative to what the player
// looks through.
Camera* ViewCamera(const Engine& e) {
  Camera* best = nullptr;
  for (Camera* c : e.FindObjectsOfType<Camera>())
    if (c->enabled() && Camera::Covers(*c, best)) best = c;
  return best;
}

// Transformation and navigation buttons are not attacks; nor are the ball and the combo, which
// only put on a show (the ball hides the controls for 6 s, the combo locks the stomp for 4 s).
bool IsAttackButton(const GameObject& g) {
  const std::string& n = g.name;
  for (const char* skip : {"ToRobot", "Btn", "Close", "Answer", "Pause", "Exit", "Get", "Board", "Ball", "Combo"})
    if (n.find(skip) != std::string::npos) return false;
  return true;
}
bool IsStomp(const GameObject& g) { return g.name.find("Stomp") != std::string::npos; }
// Robots and cars look nothing alike; only robots feel a stomp.
bool IsEnemyRobot(const GameObject& g) { return g.GetComponent("EnemyFireGroundedRobot") != nullptr; }
bool IsRanged(const GameObject& g) {
  const std::string& n = g.name;
  return n.find("Rocket") != std::string::npos || n.find("Fire") != std::string::npos || n.find("Gun") != std::string::npos;
}
}  // namespace

const char* FamilyName(BotFamily f) {
  switch (f) {
    case BotFamily::Classic: return "classic";
    case BotFamily::Tank: return "tank";
    case BotFamily::OpenWorld: return "open";
    case BotFamily::Advanced: return "advanced";
    case BotFamily::Free: return "free";
    case BotFamily::Air: return "air";
  }
  return "classic";
}

bool ParseFamily(const std::string& s, BotFamily& out) {
  const char* names[] = {"classic", "tank", "open", "advanced", "free", "air"};
  for (int i = 0; i < 6; ++i)
    if (s == names[i] || s == std::to_string(i)) {
      out = static_cast<BotFamily>(i);
      return true;
    }
  return false;
}

Bot::Bot(Host& host, BotPlan plan, Emit emit)
    : host_(host), plan_(plan), emit_(std::move(emit)), level_(plan.first), rng_(plan.seed * 2654435761u + 1) {}

double Bot::Now() const { return host_.engine().time().unscaledTime; }
double Bot::GameNow() const { return host_.engine().time().time; }

uint32_t Bot::Rand() {
  rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<uint32_t>(rng_ >> 33);
}

void Bot::Axis(const std::string& name, float v) {
  v = std::round(std::clamp(v, -1.0f, 1.0f) * 20.0f) / 20.0f;  // fewer changes to record
  auto it = axes_.find(name);
  if (it != axes_.end() && it->second == v) return;
  axes_[name] = v;
  emit_({host_.engine().time().frameCount, InputOp::Kind::Axis, name, v});
}

void Bot::Hold(const std::string& name, bool down) {
  auto it = buttons_.find(name);
  if (it != buttons_.end() && it->second == down) return;
  if (it == buttons_.end() && !down) return;
  buttons_[name] = down;
  emit_({host_.engine().time().frameCount, InputOp::Kind::Button, name, down ? 1.0f : 0.0f});
}

void Bot::ReleaseAll() {
  for (auto& [name, v] : axes_)
    if (v != 0) Axis(name, 0);
  for (auto& [name, down] : buttons_)
    if (down) Hold(name, false);
}

bool Bot::PressWhenReady(GameObject* g, double delay) {
  if (Now() < nextPressAt_ || !g) return false;
  Button* b = g->GetComponent<Button>();
  if (!b || !b->CanPress()) return false;
  emit_({host_.engine().time().frameCount, InputOp::Kind::Press, g->Path(), 0});
  nextPressAt_ = Now() + delay;
  return true;
}

float Bot::Health() const {
  GameManager* gm = GameManager::instance.get();
  Image* bar = gm ? gm->healthbar.get() : nullptr;
  return bar ? bar->VisibleFill() : 1.0f;
}

int Bot::Points() const {
  UIManager* ui = UIManager::instance.get();
  return ui ? ui->currentPoints : 0;
}

int Bot::Kills() const {
  int n = 0;
  for (auto& [kind, k] : run_.kills) n += k;
  return n;
}

std::string Bot::ProgressLine() const {
  return fmt::format("{} {} {}: {:6.1f} s  points {:5d}  health {:3.0f}%  kills {:3d}", FamilyName(plan_.family),
                     plan_.family == BotFamily::OpenWorld ? "task" : "level", level_,
                     inLevel_ ? GameNow() - levelStart_ : 0.0, Points(), Health() * 100, Kills());
}

void Bot::Think() {
  if (done_) return;
  Engine& e = host_.engine();
  const size_t seen = e.loadedSceneNames().size();
  const std::string name = e.activeScene() ? e.activeScene()->name() : "";
  if (seen != scenesSeen_ || name != scene_) {
    scenesSeen_ = seen;
    OnSceneChanged(name);
  }
  if (name == "GamePlay") Play();
  else Menus(name);
}

void Bot::OnSceneChanged(const std::string& name) {
  if (inLevel_ && !resultSeen_) EndLevel("unfinished", "the scene changed to " + name);
  scene_ = name;
  pressedOn_ = false;
  menuStep_ = 0;
  stuckSince_ = Now();
  nextPressAt_ = Now() + 1.0;  // a person looks before pressing
  ReleaseAll();
  menuPath_.clear();
  const std::string lv = std::to_string(level_);
  if (name == "MainMenu") {
    switch (plan_.family) {
      case BotFamily::Classic:
      case BotFamily::Tank:
        menuPath_ = {"/Canvas/MainButtons/Play", fmt::format("/Canvas/ModeCards/Mode{}", static_cast<int>(plan_.family)),
                     "/Canvas/ModeCards/Confirm", "/Canvas/LevelPanel/Grid/Level" + lv, "/Canvas/LevelPanel/Play"};
        break;
      case BotFamily::Advanced:
        menuPath_ = {"/Canvas/MainButtons/Play", "/Canvas/ModeCards/Mode3", "/Canvas/ModeCards/Confirm",
                     fmt::format("/Canvas/AdvancedCards/Tier{}", plan_.tier), "/Canvas/AdvancedCards/Confirm",
                     "/Canvas/LevelPanel/Grid/Level" + lv, "/Canvas/LevelPanel/Play"};
        break;
      case BotFamily::Air:
        menuPath_ = {"/Canvas/MainButtons/Air", fmt::format("/Canvas/AirCards/AirCard{}", plan_.card),
                     "/Canvas/AirCards/Confirm", "/Canvas/LevelPanel/Grid/Level" + lv, "/Canvas/LevelPanel/Play"};
        break;
      case BotFamily::Free:
        menuPath_ = {"/Canvas/MainButtons/Play", "/Canvas/ModeCards/Mode4", "/Canvas/ModeCards/Confirm"};
        break;
      case BotFamily::OpenWorld:
        menuPath_ = {"/Canvas/MainButtons/Tasks"};
        break;
    }
  } else if (name == "LevelSelection") {
    menuPath_ = {"/Canvas/Grid/Task" + lv};
  } else if (name == "GamePlay") {
    BeginLevel();
  }
}

void Bot::Menus(const std::string& scene) {
  if (menuStep_ >= menuPath_.size()) return;  // waiting for the next scene
  const std::string& path = menuPath_[menuStep_];
  GameObject* g = host_.engine().FindPath(path);
  if (PressWhenReady(g)) {
    ++menuStep_;
    stuckSince_ = Now();
    return;
  }
  if (Now() - stuckSince_ < 15) return;
  // A level button that is there but greyed is a locked level; anything else is a menu fault.
  Button* b = g ? g->GetComponent<Button>() : nullptr;
  if (b && !b->interactable && Shown(g)) {
    NewRun();
    run_.result = "locked";
    run_.why = level_ > 1 ? fmt::format("win level {} first, or play from level 1", level_ - 1) : "the menu keeps it locked";
    summary_.levels.push_back(run_);
    summary_.stopped = fmt::format("{} level {} is locked", FamilyName(plan_.family), level_);
  } else {
    summary_.stopped = fmt::format("{}: cannot press {} ({})", scene, path, g ? "not pressable" : "no such object");
  }
  done_ = true;
}

void Bot::NewRun() {
  run_ = LevelRun{};
  run_.mode = FamilyName(plan_.family);
  run_.level = level_;
  run_.attempt = attempt_;
}

void Bot::BeginLevel() {
  NewRun();
  inLevel_ = true;
  resultSeen_ = false;
  levelStart_ = GameNow();
  lastSample_ = -1;
  coinsAtStart_ = host_.prefs().GetInt(keys::kTotalGolds);
  enemies_.clear();
  destinations_.clear();
  pickups_.clear();
  host_.engine().ForEachObject([&](GameObject& g) {
    if (g.GetComponent("particleCollider")) destinations_.push_back(&g);
    if (g.GetComponent("PlayerHealthPickup")) pickups_.push_back(&g);
  });
  lastMoveCheck_ = GameNow();
  emptyBarAt_ = -1;
}

void Bot::EndLevel(const std::string& result, const std::string& why) {
  run_.result = result;
  run_.why = why;
  run_.seconds = GameNow() - levelStart_;
  run_.coins = host_.prefs().GetInt(keys::kTotalGolds) - coinsAtStart_;
  summary_.levels.push_back(run_);
  inLevel_ = false;
}

std::string Bot::OnScreen() const {
  // The buttons a player could press now: what the screen offers when the bot is stuck.
  std::string out;
  host_.engine().ForEachObject([&](GameObject& g) {
    Button* b = g.GetComponent<Button>();
    if (b && b->CanPress() && out.size() < 600) out += (out.empty() ? "" : ", ") + g.Path();
  });
  return out.empty() ? "no button can be pressed" : "buttons on screen: " + out;
}

void Bot::Stop(const std::string& why) {
  // Free mode is not stuck when it ends unfinished: it has no end.
  if (inLevel_ && !resultSeen_) EndLevel("unfinished", plan_.family == BotFamily::Free ? why : why + "; " + OnScreen());
  if (summary_.stopped.empty() && !done_) summary_.stopped = why;
  done_ = true;
  ReleaseAll();
}

void Bot::Play() {
  UIManager* ui = UIManager::instance.get();
  GameManager* gm = GameManager::instance.get();
  if (!ui || !gm) return;
  if (resultSeen_) {
    PlayResult();
    return;
  }
  // Panels that wait for the player come first: the objective, the call, the task box.
  for (GameObject* panel : {gm->Levelinfopanel.get(), gm->openworldinfopanel.get()})
    if (Shown(panel)) {
      ReleaseAll();
      PressWhenReady(host_.engine().FindPath(panel->Path() + "/Close"), 0.5);
      return;
    }
  if (GameObject* call = gm->Calling.get(); Shown(call)) {
    ReleaseAll();
    PressWhenReady(host_.engine().FindPath(call->Path() + "/Answer"), 0.5);
    return;
  }
  if (host_.engine().time().timeScale == 0) {
    // A prompt that holds the game: read it, then press what lets play go on.
    ReleaseAll();
    GameObject* ok = nullptr;
    host_.engine().ForEachObject([&](GameObject& g) {
      if (ok || !(g.name == "OK" || g.name == "Ok" || g.name == "Continue" || g.name == "Close" || g.name == "Skip")) return;
      if (Button* b = g.GetComponent<Button>(); b && b->CanPress()) ok = &g;
    });
    if (ok) PressWhenReady(ok, 1.0);
    return;
  }
  GameObject* player = gm->activePlayer.get();
  if (!player || !player->activeInHierarchy()) {
    ReleaseAll();  // a cut-scene, a transformation or a paused moment: watch
    return;
  }
  Fight(*player);
}

void Bot::PlayResult() {
  UIManager* ui = UIManager::instance.get();
  if (pressedOn_ || Now() - resultAt_ < kResultPause) return;  // pressed: the next scene is loading
  const bool won = run_.result == "won";
  if (won && level_ >= plan_.last) {
    done_ = true;
    return;
  }
  if (won) {
    if (plan_.family == BotFamily::OpenWorld || plan_.family == BotFamily::Air) {  // the next task comes by itself
      ++level_;
      attempt_ = 1;
      pressedOn_ = true;
      return;
    }
    if (ui && PressWhenReady(ui->Next.get(), 2.0)) {
      ++level_;
      attempt_ = 1;
      pressedOn_ = true;
    }
    return;
  }
  if (attempt_ >= plan_.triesPerLevel) {
    summary_.stopped = fmt::format("{} level {} lost {} times", FamilyName(plan_.family), level_, attempt_);
    done_ = true;
    return;
  }
  GameObject* lose = ui ? ui->LoseDialouge.get() : nullptr;
  if (lose && PressWhenReady(host_.engine().FindPath(lose->Path() + "/Restart"), 2.0)) {
    ++attempt_;
    pressedOn_ = true;
  }
}

void Bot::AfterFrame() {
  if (done_ || !inLevel_) return;
  if (!resultSeen_ && plan_.family != BotFamily::Free && GameNow() - levelStart_ > kLevelCap) {  // free mode never ends
    Stop(fmt::format("{} {} {} has no result after {:.0f} s of play", FamilyName(plan_.family),
                     plan_.family == BotFamily::OpenWorld ? "task" : "level", level_, kLevelCap));
    return;
  }
  UIManager* ui = UIManager::instance.get();
  GameManager* gm = GameManager::instance.get();
  if (!ui || !gm) return;
  GameObject* player = gm->activePlayer.get();
  if (!resultSeen_) TrackEnemies(player);
  const double t = GameNow() - levelStart_;
  if (!resultSeen_ && player && (lastSample_ < 0 || t - lastSample_ >= kSampleEvery)) {
    lastSample_ = t;
    Vec3 p = player->transform().position();
    run_.path.push_back({t, p.x, p.z});
    for (Enemy& en : enemies_)
      if (GameObject* g = en.ref.get(); g && g->activeInHierarchy()) {
        Vec3 q = g->transform().position();
        run_.enemies[en.id].push_back({t, q.x, q.z});
      }
  }
  if (resultSeen_) return;
  // A pickup taken in the moments between the fatal hit and the lose screen refills the bar,
  // so the empty bar is remembered, as a player remembers seeing it.
  if (Health() <= 0) emptyBarAt_ = t;
  const bool won = Shown(ui->WinDialouge.get()) || Shown(ui->TaskCompleted.get());
  const bool lost = Shown(ui->LoseDialouge.get());
  if (!won && !lost) return;
  resultSeen_ = true;
  resultAt_ = Now();
  ReleaseAll();
  if (won) {
    EndLevel("won", "");
    return;
  }
  TimerUI* timer = TimerUI::instance.get();
  std::string why;
  if (Health() <= 0 || (emptyBarAt_ >= 0 && t - emptyBarAt_ < 5)) {
    // The nearest enemy is the likeliest shooter.
    std::string by = "enemy fire";
    float best = 1e9f;
    Vec3 at = player ? player->transform().position() : Vec3{};
    for (Enemy& en : enemies_)
      if (GameObject* g = en.ref.get(); g && g->activeInHierarchy())
        if (float d = Flat(g->transform().position() - at); d < best) {
          best = d;
          by = en.kind;
        }
    why = "shot down (nearest: " + by + ")";
    run_.marks.push_back({"death", why, t, at.x, at.z});
  } else if (timer && timer->myTime <= 0) {
    why = "time ran out";
  } else {
    why = "the lose screen opened";
  }
  EndLevel("lost", why);
}

void Bot::TrackEnemies(GameObject* player) {
  Engine& e = host_.engine();
  UIManager* ui = UIManager::instance.get();
  const bool counting = ui && !ui->victoryStarted && !ui->defeated;
  for (GameObject* g : e.FindGameObjectsWithTag("Enemy")) {
    bool known = false;
    for (Enemy& en : enemies_)
      if (en.ref.get() == g) {
        en.last = g->transform().position();
        known = true;
        break;
      }
    if (!known) enemies_.push_back({g, fmt::format("{}#{}", KindOf(g->name), ++enemySerial_), KindOf(g->name), g->transform().position()});
  }
  const double t = GameNow() - levelStart_;
  for (auto it = enemies_.begin(); it != enemies_.end();) {
    GameObject* g = it->ref.get();
    if (g && g->activeInHierarchy()) {
      ++it;
      continue;
    }
    if (counting) {
      ++run_.kills[it->kind];
      run_.marks.push_back({"kill", it->kind, t, it->last.x, it->last.z});
    }
    it = enemies_.erase(it);
  }
  (void)player;
}

namespace {
// The nearest shown object of a list, within reach.
GameObject* NearestShown(const std::vector<Ref<GameObject>>& list, Vec3 from, float reach) {
  GameObject* best = nullptr;
  for (const Ref<GameObject>& r : list)
    if (GameObject* g = r.get(); Shown(g))
      if (float d = Flat(g->transform().position() - from); d < reach) {
        reach = d;
        best = g;
      }
  return best;
}
}  // namespace

GameObject* Bot::Guide(GameObject& player) const {
  return NearestShown(destinations_, player.transform().position(), 1e9f);
}

GameObject* Bot::Pickup(GameObject& player) const {
  // Only what heals: a coin pickup looks like a coin, not a cross.
  std::vector<Ref<GameObject>> heals;
  for (const Ref<GameObject>& r : pickups_)
    if (GameObject* g = r.get())
      if (auto* p = g->GetComponent<PlayerHealthPickup>(); p && p->robotpower == power::health) heals.push_back(r);
  return NearestShown(heals, player.transform().position(), 80);  // farther is not worth the walk
}

void Bot::Fight(GameObject& player) {
  Engine& e = host_.engine();
  const Vec3 at = player.transform().position();
  GameObject* target = nullptr;
  float best = 1e9f, robot = 1e9f;
  for (GameObject* g : e.FindGameObjectsWithTag("Enemy")) {
    const float d = Flat(g->transform().position() - at);
    if (d < best) {
      best = d;
      target = g;
    }
    if (IsEnemyRobot(*g)) robot = std::min(robot, d);
  }
  // Hurt: to the nearest heal, still shooting at whatever is in reach (a pickup is no cover).
  if (Health() < 0.35f)
    if (GameObject* p = Pickup(player)) {
      Steer(player, p->transform().position(), 1, true);
      Attack(best, robot);
      return;
    }
  if (!target) {
    Hold("FireMachineGuns", false);
    if (GameObject* g = Guide(player)) Steer(player, g->transform().position(), 1, true);
    else ReleaseAll();
    return;
  }
  // Close in to hitting range, round the buildings when far, then only turn to face it.
  Steer(player, target->transform().position(), best > kMeleeRange ? 1.0f : 0.15f, best > kRouteBeyond);
  Attack(best, robot);
}

Vec3 Bot::Waypoint(Vec3 at, Vec3 goal) {
  // Along the walkable map, as the guiding line would lead: the next corner of a path asked
  // for now and then, so buildings and the city's edge are gone round, not walked into.
  Navigation* nav = host_.engine().GetModule<Navigation>();
  if (!nav || !nav->hasMesh()) return goal;
  const double now = GameNow();
  // Asked again once the form has moved on, so a corner already passed is never walked back to.
  if (now >= nextPathAt_ || Flat(goal - pathGoal_) > 3.0f || Flat(at - pathFrom_) > 1.0f) {
    nextPathAt_ = now + 0.5;
    pathGoal_ = goal;
    pathFrom_ = at;
    nav->CalculatePartialPath(at, goal, path_);
  }
  // The first corner is where the path was asked from.
  for (size_t i = 1; i < path_.size(); ++i)
    if (Flat(path_[i] - at) > 1.5f) return path_[i];
  return goal;
}

void Bot::Steer(GameObject& player, Vec3 toward, float throttle, bool route) {
  Engine& e = host_.engine();
  const double now = GameNow();
  const Vec3 at = player.transform().position();
  // Stuck against something (a car that stopped for the robot, a kerb): jump and side-step for
  // a moment, the other way and longer each time it stays stuck, and back off a little too.
  if (now - lastMoveCheck_ >= 2.0) {
    if (throttle >= 1 && Flat(at - lastPos_) < 0.5f) {
      ++stuckTimes_;
      unstickUntil_ = now + 1.0 + 0.5 * std::min(stuckTimes_ - 1, 3);
      unstickSide_ = stuckTimes_ == 1 ? ((Rand() & 1) ? 1.0f : -1.0f) : -unstickSide_;
      jumpUntil_ = now + 0.4;
    } else if (now >= unstickUntil_) {
      stuckTimes_ = 0;
    }
    lastPos_ = at;
    lastMoveCheck_ = now;
  }
  Hold("Jump", now < jumpUntil_);
  const float left = Flat(toward - at);  // to the goal itself: corners on the way are not slowed for
  if (route) toward = Waypoint(at, toward);
  Vec3 d{toward.x - at.x, 0, toward.z - at.z};
  const float len = Flat(d);
  if (len < 1e-3f) {
    Axis("Horizontal", 0);
    Axis("Vertical", 0);
    return;
  }
  d = d / len;
  const bool unsticking = now < unstickUntil_;
  if (unsticking) {
    const float back = stuckTimes_ > 1 ? 0.5f : 0.0f;
    d = Vec3{d.z * unstickSide_ - d.x * back, 0, -d.x * unstickSide_ - d.z * back};
    d = d / Flat(d);
  }
  Vec3 fwd = Vec3::Forward(), right = Vec3::Right();
  if (Camera* cam = ViewCamera(e)) {
    const Vec3 f = cam->gameObject()->transform().forward();
    if (Flat(f) > 1e-3f) {
      fwd = Vec3{f.x, 0, f.z} / Flat(f);
      right = Cross(Vec3::Up(), fwd);
    }
  }
  // Facing away, ease off so the form turns on the spot instead of circling its goal.
  const Vec3 facing = player.transform().forward();
  if (Flat(facing) > 1e-3f && !unsticking) {
    const float align = Dot(Vec3{facing.x, 0, facing.z} / Flat(facing), d);
    const float near = std::clamp(left / 12.0f, 0.35f, 1.0f);
    throttle *= std::clamp(align, 0.25f, 1.0f) * near;
  }
  Axis("Horizontal", Dot(d, right) * throttle);
  Axis("Vertical", Dot(d, fwd) * throttle);
}

void Bot::Attack(float distance, float robot) {
  Hold("FireMachineGuns", distance < kGunRange);
  if (std::min(distance, robot) > kGunRange || Now() < nextAttackAt_) return;
  const bool close = distance <= kMeleeRange * 2;
  // The stomp shakes every robot near: the strongest move as soon as one is in its reach.
  const bool stomp = robot <= kStompReach;
  nextAttackAt_ = Now() + 0.5;
  // The attack buttons of the form's own canvas, as a thumb would find them.
  GameManager* gm = GameManager::instance.get();
  GameObject* hud = gm && gm->generalUI ? gm->generalUI->transform().parent() ? gm->generalUI->transform().parent()->gameObject() : nullptr : nullptr;
  if (!hud) return;
  auto press = [&](GameObject& g) { emit_({host_.engine().time().frameCount, InputOp::Kind::Press, g.Path(), 0}); };
  std::function<GameObject*(GameObject&)> find = [&](GameObject& g) -> GameObject* {
    if (!g.activeInHierarchy()) return nullptr;
    if (Button* b = g.GetComponent<Button>(); b && b->CanPress() && IsStomp(g)) return &g;
    for (int i = 0; i < g.transform().childCount(); ++i)
      if (GameObject* f = find(*g.transform().GetChild(i)->gameObject())) return f;
    return nullptr;
  };
  if (stomp)
    if (GameObject* s = find(*hud)) {
      press(*s);
      return;
    }
  std::function<void(GameObject&)> walk = [&](GameObject& g) {
    if (!g.activeInHierarchy()) return;
    // Far off, only what reaches: rockets and guns; close in, every attack.
    if (Button* b = g.GetComponent<Button>(); b && b->CanPress() && IsAttackButton(g) && (close || IsRanged(g))) {
      press(g);
      return;
    }
    for (int i = 0; i < g.transform().childCount(); ++i) walk(*g.transform().GetChild(i)->gameObject());
  };
  walk(*hud);
}

}  // namespace ish
