#include "TrafficFixture.h"

namespace ish::test {
namespace {

TEST_F(TrafficTest, ACarDrivesItsLaneAtItsOwnSpeedUnderTheLimitWithItsEngineSounding) {
  struct Case {
    float speed, limit, expect;
  } const cases[] = {{8, 12, 8}, {15, 10, 10}};
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    TrafficLane* lane = Lane({{-100, 0, z}, {0, 0, z}, {100, 0, z}}, false, c.limit);
    CityCar* car = Car(lane, {-90, 0, z}, 1, c.speed);
    EXPECT_FALSE(EngineSounding(car));
    Seconds(4);
    EXPECT_NEAR(car->currentSpeed(), c.expect, 0.05f);
    EXPECT_EQ(car->StateName(), "driving");
    EXPECT_TRUE(EngineSounding(car));
    Seconds(10);
    EXPECT_EQ(car->waypoint, 2);  // passed the middle point
    EXPECT_NEAR(car->transform().position().z, z, 0.3f);
    z += 20;
  }
}

// The car does not ask its sound every step whether it plays; whatever silenced it, the
// next step it drives it sounds again.
TEST_F(TrafficTest, ADrivingCarSoundsAgainWhateverSilencedItsEngine) {
  struct Case {
    const char* what;
    void (*silence)(AudioSource&);
    double wait;  // for the silence to come
  } const cases[] = {
      {"stopped", [](AudioSource& s) { s.Stop(); }, 0},
      {"paused", [](AudioSource& s) { s.Pause(); }, 0},
      {"its loop switched off", [](AudioSource& s) { s.loop = false; }, 2.5},  // the 2 s clip ends
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CityCar* car = Car(Lane({{-100, 0, z}, {100, 0, z}}), {-90, 0, z}, 1, 10);
    Seconds(3);
    ASSERT_TRUE(EngineSounding(car));
    AudioSource* src = car->GetComponent<TrafficWheels>()->enginesound.get()->GetComponent<AudioSource>();
    c.silence(*src);
    if (c.wait == 0) EXPECT_FALSE(src->isPlaying());
    Seconds(c.wait + 0.05);  // two steps at least
    EXPECT_TRUE(EngineSounding(car));
    z += 20;
  }
}

TEST_F(TrafficTest, ACarStopsShortOfTheRobotInTheRoadGoesSilentAndDrivesOnWhenItLeaves) {
  TrafficLane* lane = Lane({{-100, 0, 0}, {100, 0, 0}});
  CityCar* car = Car(lane, {-60, 0, 0}, 1, 12);
  GameObject* robot = Obstacle({-20, 0, 0});
  Seconds(8);
  float front = car->transform().position().x + car->front;
  float robotNear = robot->transform().position().x - 0.75f;
  EXPECT_NEAR(car->currentSpeed(), 0.0f, 1e-3f);
  EXPECT_EQ(car->StateName(), "blocked");
  EXPECT_EQ(car->obstacle(), robot);
  EXPECT_GT(robotNear - front, car->gap - 0.6f);
  EXPECT_LT(robotNear - front, car->gap + 1.0f);
  EXPECT_FALSE(EngineSounding(car));
  robot->SetActive(false);
  Seconds(2);
  EXPECT_GT(car->currentSpeed(), 4.0f);
  EXPECT_TRUE(EngineSounding(car));
}

// A car held up by one thing waits on for another that steps in between, wherever the first
// goes, and drives only once both have moved off the road.
TEST_F(TrafficTest, AWaitingCarWaitsForWhatStepsInBetweenAndGoesWhenTheRoadIsClear) {
  TrafficLane* lane = Lane({{-100, 0, 0}, {100, 0, 0}});
  CityCar* car = Car(lane, {-60, 0, 0}, 1, 12);
  GameObject* first = Obstacle({-20, 0, 0});
  Seconds(8);
  ASSERT_NEAR(car->currentSpeed(), 0.0f, 1e-3f);
  ASSERT_EQ(car->obstacle(), first);
  const float stood = car->transform().position().x;
  const float front = stood + car->front;
  GameObject* second = Obstacle({front + 1.6f, 0, 0}, "Enemy");
  Seconds(0.5);
  first->transform().SetPosition({-20, 0, 30});  // off the road, still in the world
  Seconds(2);
  EXPECT_NEAR(car->currentSpeed(), 0.0f, 1e-3f);
  EXPECT_NEAR(car->transform().position().x, stood, 0.05f);
  EXPECT_EQ(car->obstacle(), second);
  EXPECT_EQ(car->StateName(), "blocked");
  second->transform().SetPosition({front + 1.6f, 0, -30});
  Seconds(2);
  EXPECT_GT(car->currentSpeed(), 4.0f);
  EXPECT_EQ(car->obstacle(), nullptr);
}

TEST_F(TrafficTest, AFasterCarKeepsItsGapBehindASlowerOne) {
  TrafficLane* lane = Lane({{-200, 0, 0}, {200, 0, 0}});
  CityCar* slow = Car(lane, {-150, 0, 0}, 1, 5);
  CityCar* fast = Car(lane, {-175, 0, 0}, 1, 12);
  float closest = 1e9f;
  bool followed = false;
  for (int i = 0; i < 60 * 20; ++i) {
    engine.Frame();
    float bumperGap = (slow->transform().position().x - 2.1f) - (fast->transform().position().x + fast->front);
    closest = std::min(closest, bumperGap);
    followed = followed || fast->StateName() == "following";
  }
  EXPECT_TRUE(followed);
  EXPECT_GT(closest, fast->gap - 1.0f);
  EXPECT_NEAR(fast->currentSpeed(), 5.0f, 0.5f);  // settled to the speed of the car ahead
}

TEST_F(TrafficTest, ACarWaitsAtARedJunctionEdgeAndCrossesOnGreen) {
  auto* j = engine.CreateObject("Junction")->AddComponent<TrafficJunction>();
  j->radius = 8;
  j->greenTime = 6;
  j->clearTime = 1;
  j->offset = 7;  // the z-axis phase comes first: cars along x must wait
  ASSERT_EQ(j->Phase(), 1);
  TrafficLane* lane = Lane({{-60, 0, 0}, {60, 0, 0}});
  CityCar* car = Car(lane, {-30, 0, 0}, 1, 10);
  Seconds(5.5);
  EXPECT_EQ(car->StateName(), "waiting");
  EXPECT_NEAR(car->currentSpeed(), 0.0f, 0.05f);
  float x = car->transform().position().x;
  EXPECT_LT(x, -j->radius);
  EXPECT_GT(x, -j->radius - 2.0f);
  Seconds(3);  // the x phase is on from 7 s
  EXPECT_GT(car->transform().position().x, -j->radius + 1);
  EXPECT_NE(car->StateName(), "waiting");
}

// Set aside, tipped or turned, a car stands upright again and heads straight for its next lane
// point, and stays that way as it drives.
TEST_F(TrafficTest, ACarSetAsideTippedOrTurnedComesBackUprightFacingItsWay) {
  struct Case {
    const char* what;
    Vec3 shift;
    Vec3 euler;  // turned by, degrees
  } const cases[] = {
      {"aside", {0, 0, 0.4f}, {}},
      {"tipped", {}, {0, 0, 15}},
      {"turned", {}, {0, 10, 0}},
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrafficLane* lane = Lane({{-300, 0, z}, {300, 0, z}});
    CityCar* car = Car(lane, {-250, 0, z}, 1, 10);
    Seconds(2);
    Transform& t = car->transform();
    t.SetPosition(t.position() + c.shift);
    t.SetRotation(t.rotation() * Quat::Euler(c.euler));
    for (int i = 0; i < 60 * 6; ++i) {
      engine.Frame();
      if (i < 60) continue;  // recovering
      const Vec3 f = t.forward(), way = lane->Point(1) - t.position();
      ASSERT_GT(t.up().y, 0.99999f) << "frame " << i;
      ASSERT_LT(std::fabs(f.x * way.z - f.z * way.x) / Vec3(way.x, 0, way.z).Magnitude(), 2e-5f) << "frame " << i;
    }
    car->gameObject()->SetActive(false);
    z += 20;
  }
}

TEST_F(TrafficTest, AHeldCarStandsStillUntilItsBodyIsFreeAgain) {
  TrafficLane* lane = Lane({{-100, 0, 0}, {100, 0, 0}});
  CityCar* car = Car(lane, {-80, 0, 0}, 1, 10);
  Seconds(3);
  auto* rb = car->GetComponent<Rigidbody>();
  rb->isKinematic = true;
  Seconds(0.1);
  float x = car->transform().position().x;
  Seconds(2);
  EXPECT_EQ(car->StateName(), "held");
  EXPECT_NEAR(car->transform().position().x, x, 1e-3f);
  EXPECT_FALSE(EngineSounding(car));
  rb->isKinematic = false;
  Seconds(2);
  EXPECT_GT(car->transform().position().x, x + 5);
}

TEST_F(TrafficTest, ALoopingLaneTurnsTheCarRoundItsCorners) {
  TrafficLane* lane = Lane({{-30, 0, -30}, {30, 0, -30}, {30, 0, 30}, {-30, 0, 30}}, true, 10);
  CityCar* car = Car(lane, {-20, 0, -30}, 1, 8);
  std::set<int> visited;
  float worst = 0;
  for (int i = 0; i < 60 * 40; ++i) {
    engine.Frame();
    visited.insert(car->waypoint);
    Vec3 p = car->transform().position();
    // Distance outside the lane's square, so a car that wanders off shows.
    float out = std::max({std::fabs(p.x) - 30.0f, std::fabs(p.z) - 30.0f, 0.0f});
    worst = std::max(worst, out);
  }
  EXPECT_EQ(visited.size(), 4u);
  EXPECT_LT(worst, 4.0f);
}

// Something stepping into the road ahead of a car at full speed: it brakes in time to keep its
// gap, however the moment falls against its glances ahead.
TEST_F(TrafficTest, ACarBrakesInTimeForWhatStepsOutAhead) {
  struct Case {
    float ahead;    // metres from the car's front where it appears
    int lateSteps;  // fixed steps later than the car's first look at the clear road
  } const cases[] = {{10.3f, 0}, {10.3f, 1}, {10.3f, 2}, {12, 1}};
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ahead << " m, " << c.lateSteps << " steps");
    TrafficLane* lane = Lane({{-200, 0, z}, {300, 0, z}});
    CityCar* car = Car(lane, {-150, 0, z}, 1, 12);
    Seconds(5);
    ASSERT_NEAR(car->currentSpeed(), 12, 0.01f);
    for (int i = 0; i < c.lateSteps; ++i) engine.Frame(engine.time().fixedDeltaTime);
    float front = car->transform().position().x + car->front;
    GameObject* robot = Obstacle({front + c.ahead + 0.75f, 0, z}, "Enemy");
    float closest = 1e9f;
    for (int i = 0; i < 60 * 3; ++i) {
      engine.Frame();
      closest = std::min(closest, robot->transform().position().x - 0.75f - (car->transform().position().x + car->front));
    }
    EXPECT_NEAR(car->currentSpeed(), 0.0f, 1e-3f);
    EXPECT_GT(closest, car->gap - 0.5f);
    robot->SetActive(false);
    car->gameObject()->SetActive(false);
    z += 20;
  }
}

// Behind a slower car the follower settles where it could just stop short of its gap, and
// stays there step by step: a distance misread in any step moves it off that spot.
TEST_F(TrafficTest, AFollowerSettlesWhereItCouldJustStopShortOfItsGap) {
  TrafficLane* lane = Lane({{-200, 0, 0}, {300, 0, 0}});
  CityCar* slow = Car(lane, {-150, 0, 0}, 1, 5);
  CityCar* fast = Car(lane, {-175, 0, 0}, 1, 12);
  Seconds(10);
  ASSERT_EQ(fast->StateName(), "following");
  float v = slow->GetComponent<Rigidbody>()->velocity.x;
  float settled = fast->gap + v * v / (2 * fast->braking);
  for (int i = 0; i < 200; ++i) {
    engine.Frame(engine.time().fixedDeltaTime);
    float bumpers = (slow->transform().position().x - 2.1f) - (fast->transform().position().x + fast->front);
    ASSERT_NEAR(bumpers, settled, 0.005f) << "step " << i;
  }
}

}  // namespace
}  // namespace ish::test
