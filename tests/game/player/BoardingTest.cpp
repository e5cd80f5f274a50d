/*
 * Drives boarding and leaving of the rideable kinds, and the trigger zones that offer them.
 * BoardingWorld wires a PickUpVehicles component to a game manager, a robot, and a parked object
 * and a ridden form for each kind. A flag on PickUpVehicles says which kind is meant:
 * SelectVehicle reads it to swap the robot for the form, and ExitVehicle reads it again to swap
 * back and clears it. Pickup is the source of that flag in play, so its tests call the trigger
 * methods directly and look at the flag, the enter button and the level text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UIManager.h"
#include "game/player/PickUpVehicles.h"
#include "game/player/Pickup.h"
#include "platform/minimap/Minimap.h"

using namespace ish;

namespace {

using Kind = PickUpVehicles::Kind;

// A robot, nine parked kinds with their exit markers, their ridden forms, cameras and
// canvases, and the buttons boarding switches.
struct BoardingWorld {
  // The engine must be declared first, since the next member is initialised from it.
  Engine engine{EngineConfig{.echoLog = false}};
  Prefs& prefs = engine.AddModule<Prefs>(std::filesystem::path{});
  GameManager* gm = nullptr;
  PickUpVehicles* pv = nullptr;
  UIManager* ui = nullptr;
  Minimap* minimap = nullptr;
  GameObject* robot = nullptr;
  Collider* robotShape = nullptr;

  GameObject* Obj(const std::string& n, GameObject* parent = nullptr, bool active = true) {
    GameObject* g = engine.CreateObject(n, parent);
    g->SetActive(active);
    return g;
  }

  // Order matters here: the scene is loaded before objects are created, and the manager's slots
  // are filled before PickUpVehicles is pointed at it.
  BoardingWorld() {
    engine.SetSceneLoader([](const std::string&, Scene&) { return std::string{}; });
    engine.LoadSceneNow("GamePlay");
    // The game manager only holds slots here; it never wakes.
    gm = Obj("GameManager", nullptr, false)->AddComponent<GameManager>();
    robot = Obj("TrainRobot");
    robotShape = robot->AddComponent<BoxCollider>();
    gm->robotPlayer = robot;
    gm->mainCamera = Obj("MainCamera");
    gm->player_Canvas = Obj("PlayerCanvas");
    minimap = Obj("Minimap")->AddComponent<Minimap>();
    gm->minimap = minimap;
    // The robot starts as the active player, the state that leaving a vehicle has to restore.
    gm->activePlayer = robot;
    // Each camera and canvas slot gets an inactive object of its own. The tank's pair is missing
    // from this list because it lives on PickUpVehicles and is set further down.
    for (auto* f : {&gm->bikeCamera, &gm->bikeCanvas, &gm->onetirebikeCamera, &gm->onetirebikeCanvas,
                    &gm->vehicle_Camera, &gm->vehicle_Canvas, &gm->wolf_Camera, &gm->wolf_canvas, &gm->lion_Camera,
                    &gm->lion_canvas, &gm->horseCamera, &gm->horseCanvas, &gm->dragonCamera, &gm->dragonCanvas,
                    &gm->JetCamera, &gm->JetCanvas})
      *f = Obj("View", nullptr, false);

    GameObject* hud = Obj("HUD");
    ui = hud->AddComponent<UIManager>();
    ui->levelInfo = Obj("LevelInfo", hud, false);
    ui->levelinfoText = Obj("Text", ui->levelInfo.get())->AddComponent<Text>();

    GameObject* holder = Obj("PickupVehicles");
    pv = holder->AddComponent<PickUpVehicles>();
    pv->gameManager = gm;
    pv->enterBtn = Obj("Enter", nullptr, false);
    pv->exitBtn = Obj("Exit", nullptr, false);
    for (int i = 0; i < 3; ++i) pv->transformBtn.emplace_back(Obj("TransformBtn"));
    // Pairs a kind's two fields by address, so that one loop can build both objects and store them
    // in the right slots.
    struct Slot {
      const char* name;
      Ref<GameObject>* parked;
      Ref<GameObject>* form;
    };
    Slot slots[] = {{"Bike", &pv->bikepickup, &pv->bikePlayer},       {"OneTire", &pv->onetirepickup, &pv->onetirePlayer},
                    {"Truck", &pv->truckpickup, &pv->truckPlayer},    {"Wolf", &pv->wolfpickup, &pv->wolfPlayer},
                    {"Lion", &pv->lionpickup, &pv->lionPlayer},       {"Horse", &pv->horsepickup, &pv->horsePlayer},
                    {"Dragon", &pv->dragonpickup, &pv->dragonPlayer}, {"Jet", &pv->jetpickup, &pv->jetPlayer},
                    {"Tank", &pv->tankpickup, &pv->tankPlayer}};
    pv->tankCamera = Obj("View", nullptr, false);
    pv->tankCanvas = Obj("View", nullptr, false);
    // Parked objects stand 10 apart, from x = 10 for the bike to x = 90 for the tank, so a mix-up
    // between kinds shows as a wrong position.
    float x = 10;
    for (Slot& s : slots) {
      GameObject* parked = Obj(std::string("Parked") + s.name, holder);
      parked->transform().SetPosition({x, 0, 20});
      x += 10;
      // Model / (four markers): the exit point is the first child's fourth child.
      GameObject* model = Obj("Model", parked);
      // Markers sit at z = 1, 2, 3 and 4, so the fourth is at z = 4 and taking a neighbour by
      // mistake gives a different place.
      for (int i = 0; i < 4; ++i) Obj("Marker" + std::to_string(i), model)->transform().localPosition = {0, 0, 1.0f + i};
      *s.parked = parked;
      GameObject* form = Obj(std::string("Ridden") + s.name, nullptr, false);
      GameObject* fm = Obj("Model", form);
      // The form's three markers lie along negative x, at -1, -2 and -3, and can't be confused
      // with those of the parked model.
      for (int i = 0; i < 3; ++i) Obj("Marker" + std::to_string(i), fm)->transform().localPosition = {-1.0f - i, 0, 0};
      *s.form = form;
    }
  }

  // Indexed by the value of Kind, so the entries must keep the order of that enum. It differs from
  // the order of slots above.
  GameObject* Parked(Kind k) {
    Ref<GameObject>* all[] = {&pv->bikepickup,   &pv->truckpickup, &pv->wolfpickup,    &pv->lionpickup,
                              &pv->dragonpickup, &pv->horsepickup, &pv->onetirepickup, &pv->jetpickup,
                              &pv->tankpickup};
    return all[k]->get();
  }
  // Follows the same enum order as Parked(); a new kind needs an entry at the same index in both.
  GameObject* Form(Kind k) {
    Ref<GameObject>* all[] = {&pv->bikePlayer,   &pv->truckPlayer, &pv->wolfPlayer,    &pv->lionPlayer,
                              &pv->dragonPlayer, &pv->horsePlayer, &pv->onetirePlayer, &pv->jetPlayer,
                              &pv->tankPlayer};
    return all[k]->get();
  }
};

// Takes each kind through a full ride: board at the parked pose, move and turn the form, leave,
// and compare the result with the kind's row in the table.
TEST(PickUpVehicles, EveryKindEntersAtTheParkedPoseAndLeavesByItsTable) {
  struct Case {
    Kind kind;
    float raise;       // parked object put back this much above the form
    bool parkedMoves;  // false: the jet shows again where it was parked
  };
  for (Case c : {Case{PickUpVehicles::kBike, 0.2f, true}, Case{PickUpVehicles::kOneTire, 0.2f, true},
                 Case{PickUpVehicles::kTruck, 0.5f, true}, Case{PickUpVehicles::kWolf, 0, true},
                 Case{PickUpVehicles::kLion, 0, true}, Case{PickUpVehicles::kHorse, 0, true},
                 Case{PickUpVehicles::kDragon, 0, true}, Case{PickUpVehicles::kJet, 0, false},
                 Case{PickUpVehicles::kTank, 0.3f, true}}) {
    SCOPED_TRACE(c.kind);
    BoardingWorld w;
    GameObject* parked = w.Parked(c.kind);
    GameObject* form = w.Form(c.kind);
    // Copied before boarding, because leaving moves the parked object for each kind except the
    // jet.
    Vec3 parkedAt = parked->transform().position();
    parked->transform().SetEulerAngles({0, 45, 0});
    // Stands in for the trigger zone, which sets this flag when the robot is inside it.
    w.pv->Flag(c.kind) = true;
    w.pv->SelectVehicle();

    EXPECT_TRUE(form->activeSelf());
    EXPECT_FALSE(parked->activeSelf());
    EXPECT_EQ(form->transform().position(), parkedAt);
    EXPECT_NEAR(form->transform().eulerAngles().y, 45, 1e-3);
    EXPECT_FALSE(w.robot->activeSelf());
    EXPECT_FALSE(w.gm->mainCamera->activeSelf());
    EXPECT_FALSE(w.gm->player_Canvas->activeSelf());
    // The game manager and the minimap each keep their own idea of who is being played, so both
    // must switch to the form and later back to the robot.
    EXPECT_EQ(w.gm->activePlayer.get(), form);
    EXPECT_EQ(w.minimap->Target(), form);
    for (auto& b : w.pv->transformBtn) EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(w.pv->exitBtn->activeSelf());
    EXPECT_TRUE(w.pv->Flag(c.kind)) << "the flag marks the kind ridden";

    // Far from the parking place and turned, so that an exit which ignores where the ride ended
    // can't pass.
    form->transform().SetPosition({-50, 2, -60});
    form->transform().SetEulerAngles({0, 90, 0});
    w.pv->ExitVehicle();

    EXPECT_FALSE(w.pv->Flag(c.kind));
    EXPECT_FALSE(form->activeSelf());
    EXPECT_TRUE(parked->activeSelf());
    EXPECT_TRUE(w.robot->activeSelf());
    EXPECT_TRUE(w.gm->mainCamera->activeSelf());
    EXPECT_TRUE(w.gm->player_Canvas->activeSelf());
    EXPECT_EQ(w.gm->activePlayer.get(), w.robot);
    EXPECT_EQ(w.minimap->Target(), w.robot);
    for (auto& b : w.pv->transformBtn) EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(w.pv->exitBtn->activeSelf());
    EXPECT_FALSE(w.pv->enterBtn->activeSelf());
    // A truck left at (-50, 2, -60) is put back at (-50, 2.5, -60), raised by 0.5. The jet
    // reappears at its old place and ignores where the form ended up.
    Vec3 expectParked = c.parkedMoves ? Vec3{-50, 2 + c.raise, -60} : parkedAt;
    EXPECT_NEAR(Distance(parked->transform().position(), expectParked), 0, 1e-4);
    // The robot stands at the exit marker: the parked model's fourth marker, the ridden jet's third.
    Transform* marker = c.parkedMoves ? parked->transform().GetChild(0)->GetChild(3) : form->transform().GetChild(0)->GetChild(2);
    // The marker is read after the exit. For kinds whose parked object moves, the robot must
    // therefore be placed after that move, or it would stand at the old marker.
    EXPECT_NEAR(Distance(w.robot->transform().position(), marker->position()), 0, 1e-4);
    EXPECT_NE(marker->gameObject()->name, "Marker0");
  }
}

// With no flag set, both calls must leave the robot in play. With several set, the bike comes
// before the truck and the jet.
TEST(PickUpVehicles, TheFirstFlagInOrderWinsAndNoFlagDoesNothing) {
  BoardingWorld w;
  w.pv->SelectVehicle();
  w.pv->ExitVehicle();
  EXPECT_TRUE(w.robot->activeSelf());
  EXPECT_EQ(w.gm->activePlayer.get(), w.robot);
  EXPECT_FALSE(w.pv->exitBtn->activeSelf());

  w.pv->truck = w.pv->bike = w.pv->jet = true;
  w.pv->SelectVehicle();
  EXPECT_TRUE(w.Form(PickUpVehicles::kBike)->activeSelf());
  EXPECT_FALSE(w.Form(PickUpVehicles::kTruck)->activeSelf());
  w.pv->ExitVehicle();
  // Leaving clears the flag of the kind ridden and leaves the truck's set, but that alone must not
  // start another ride.
  EXPECT_FALSE(w.pv->bike);
  EXPECT_TRUE(w.pv->truck);
  EXPECT_TRUE(w.robot->activeSelf());
  EXPECT_TRUE(w.Parked(PickUpVehicles::kTruck)->activeSelf());
}

TEST(PickUpVehicles, AMissingExitMarkerLeavesTheRobotAtTheForm) {
  BoardingWorld w;
  GameObject* parked = w.Parked(PickUpVehicles::kWolf);
  w.engine.Destroy(parked->transform().GetChild(0)->gameObject());
  // Lets the engine finish the removal, so that the exit really finds no marker.
  w.engine.Step(1);
  // EnterWolf and ExitWolf are called directly here, without a flag or SelectVehicle.
  w.pv->EnterWolf();
  w.Form(PickUpVehicles::kWolf)->transform().SetPosition({7, 0, 7});
  w.pv->ExitWolf();
  EXPECT_EQ(w.robot->transform().position(), (Vec3{7, 0, 7}));
  EXPECT_TRUE(w.robot->activeSelf());
  // Falling back to the form's position must also be reported as an error in the log.
  EXPECT_GT(w.engine.log().ErrorCount(), 0u);
}

TEST(Pickup, UnlockedKindsOfferEnterAndLockedOnesOnlyAnnounceThemselves) {
  struct Case {
    const char* what;
    // Member pointers let one table name both the zone's kind and the flag it should raise.
    bool Pickup::*kind;
    bool PickUpVehicles::*flag;
    int unlock;           // UnlocklevelNo; the level is 2
    // Expected while the robot is inside: enter button shown, boarding flag set, level text shown.
    // A locked bike or lion raises its flag without showing either, while a locked wolf, dragon or
    // jet shows the text and leaves the flag alone. The wolf rows also fix the limit: at level 2,
    // unlock level 2 is open and 3 is locked.
    bool enter, flagSet, info;
  };
  for (Case c : {Case{"unlocked bike", &Pickup::bike, &PickUpVehicles::bike, 0, true, true, false},
                 Case{"locked bike", &Pickup::bike, &PickUpVehicles::bike, 3, false, true, false},
                 Case{"locked lion", &Pickup::lion, &PickUpVehicles::lion, 5, false, true, false},
                 Case{"unlocked wolf", &Pickup::wolf, &PickUpVehicles::wolf, 2, true, true, false},
                 Case{"locked wolf", &Pickup::wolf, &PickUpVehicles::wolf, 3, false, false, true},
                 Case{"locked dragon", &Pickup::Dragon, &PickUpVehicles::dragon, 9, false, false, true},
                 Case{"locked jet", &Pickup::jet, &PickUpVehicles::jet, 9, false, false, true},
                 Case{"unlocked tank", &Pickup::tank, &PickUpVehicles::tank, 0, true, true, false}}) {
    SCOPED_TRACE(c.what);
    BoardingWorld w;
    w.gm->levelNo = 2;
    // Must be set before the Pickup is added, which already has to know the level without a frame
    // being run. The manager never wakes in this world, so the test sets it by hand.
    GameManager::instance = w.gm;
    GameObject* zone = w.Obj("Zone");
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    auto* p = zone->AddComponent<Pickup>();
    p->*c.kind = true;
    p->UnlocklevelNo = c.unlock;
    p->info = "Reach level 4 to ride";
    EXPECT_EQ(p->currentLevel, 2);

    // Only the robot counts.
    GameObject* car = w.Obj("Car");
    // The trigger methods are called directly with a collider, so the zone needs no physics step.
    // A car must change neither the button nor the flag.
    p->OnTriggerStay(*car->AddComponent<BoxCollider>());
    EXPECT_FALSE(w.pv->enterBtn->activeSelf());
    EXPECT_FALSE(w.pv->*c.flag);

    p->OnTriggerStay(*w.robotShape);
    EXPECT_EQ(w.pv->enterBtn->activeSelf(), c.enter);
    EXPECT_EQ(w.pv->*c.flag, c.flagSet);
    EXPECT_EQ(w.ui->levelInfo->activeSelf(), c.info);
    if (c.info) EXPECT_EQ(w.ui->levelinfoText->text, "Reach level 4 to ride");

    // Leaving must undo whatever entering did, in locked and unlocked rows alike.
    p->OnTriggerExit(*w.robotShape);
    EXPECT_FALSE(w.pv->enterBtn->activeSelf());
    EXPECT_FALSE(w.pv->*c.flag);
    EXPECT_FALSE(w.ui->levelInfo->activeSelf());
    // The pointer is shared between worlds, and this row's manager goes away with its engine. The
    // next row must not start with a pointer to it.
    GameManager::instance = nullptr;
  }
}

}  // namespace
