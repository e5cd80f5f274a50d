#include <cstring>

#include "TrafficFixture.h"

namespace ish::test {
namespace {

bool SameBits(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each wheel turns from its own rotation, step by step, as a local Rotate turns it: wheels that
// start alike end alike, and a wheel set apart (at the start or on the way) keeps its own turn.
TEST_F(TrafficTest, EveryWheelRollsFromItsOwnRotationToTheBit) {
  GameObject* car = engine.CreateObject("Car");
  auto* wheels = car->AddComponent<TrafficWheels>();
  const Vec3 start[] = {{0, 0, 90}, {0, 0, 90}, {0, 35, 90}, {0, 0, 90}};
  std::vector<Quat> expect;
  for (const Vec3& e : start) {
    GameObject* w = engine.CreateObject("Wheel", car);
    w->transform().localRotation = Quat::Euler(e);
    wheels->wheels.emplace_back(w);
    expect.push_back(w->transform().localRotation);
  }
  const float dt = 1.0f / 60;
  const float speeds[] = {3, 3, 0, 7.5f, 7.5f, 7.5f, 12, 0.2f, 12};
  for (int step = 0; step < 9; ++step) {
    if (step == 4) {  // something turns the last wheel by hand, away from the others
      Transform& t = wheels->wheels[3].get()->transform();
      t.localRotation = (t.localRotation * Quat::Euler(0, 10, 0)).Normalized();
      expect[3] = t.localRotation;
    }
    wheels->Roll(speeds[step], dt);
    const float degrees = speeds[step] * dt / wheels->radius * kRad2Deg;
    for (size_t i = 0; i < expect.size(); ++i) {
      if (degrees > 0) expect[i] = (expect[i] * Quat::Euler(degrees, 0, 0)).Normalized();
      EXPECT_TRUE(SameBits(wheels->wheels[i].get()->transform().localRotation, expect[i]))
          << "wheel " << i << " step " << step;
    }
  }
  EXPECT_TRUE(SameBits(expect[0], expect[1]));
  EXPECT_FALSE(SameBits(expect[0], expect[2]));
  EXPECT_FALSE(SameBits(expect[0], expect[3]));
}

}  // namespace
}  // namespace ish::test
