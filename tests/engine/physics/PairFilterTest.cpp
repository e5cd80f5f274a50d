#include <algorithm>

#include "PhysicsFixture.h"

namespace ish::test {
namespace {

// An enemy's wide sensing sphere rides on its own kinematic body: it hears the ground, a parked
// car and a marker, never its own capsule or its second trigger, and the broadphase keeps no
// pair of the body with its own triggers (each such pair cost a narrow test per step).
TEST_F(PhysicsTest, ATriggerOnABodyIsNeverPairedWithThatBody) {
  Shape<BoxCollider>(Make("Ground", {0, -0.5f, 0}))->size = {60, 1, 60};
  GameObject* car = Make("Car", {6, 0.75f, 0});
  car->AddComponent<Rigidbody>()->mass = 1000;
  Shape<BoxCollider>(car)->size = {2, 1.5f, 4};
  Shape<SphereCollider>(Make("Marker", {-5, 1, 0}), true);

  GameObject* robot = Make("Robot", {0, 0, 0});
  auto* rb = robot->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  auto* capsule = Shape<CapsuleCollider>(robot);
  capsule->center = {0, 2, 0};
  auto* sense = Shape<SphereCollider>(robot, true);
  sense->radius = 12;
  sense->center = {0, 2, 0};
  GameObject* head = Make("Head", {0, 3.5f, 0});
  head->transform().SetParent(&robot->transform());
  Shape<SphereCollider>(head, true)->radius = 0.5f;
  auto* log = robot->AddComponent<ContactLog>();

  PhysicsStep();
  std::vector<std::string> heard = log->Take();
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<std::string>{"enter Car", "enter Ground", "enter Marker"}));
  // The sensing sphere with the ground, the car and the marker, and the car with the ground:
  // none inside the robot (its capsule, sphere and head would make three more).
  PhysicsStep();
  EXPECT_EQ(world.broadphasePairs(), 4);
  heard = log->Take();
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<std::string>{"stay Car", "stay Ground", "stay Marker"}));
}

}  // namespace
}  // namespace ish::test
