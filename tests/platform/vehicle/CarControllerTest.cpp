// The proving ground's car: gas, brake, steering, reverse, the dashboard and its camera.
#include <cmath>

#include "tests/platform/ProvingGround.h"

using namespace ish;
using namespace ish::test;

namespace {

// Drives the car through text commands and reads their answers as JSON, so the tests steer it by
// input axes and pedals and judge it by its reported position, speed and angles.
class Car : public ProvingGround {
 protected:
  void SetUp() override {
    ProvingGround::SetUp();
    Ok("active /Walker off");  // the camera follows the car
    Advance(1);                // settle on the springs
  }
  // The speed is signed: the tests expect it to fall below zero in reverse.
  float Speed() { return Ok("call /Racer CarController speed")["result"].get<float>(); }
};

TEST_F(Car, FullGasPassesFifteenMetresASecondAndTheBrakeStopsItSoon) {
  const Vec3 start = Position("/Racer");
  EXPECT_EQ(Ok("call /Racer CarController groundedWheels")["result"], 4) << "it stands on its four wheels";
  Ok("input axis Vertical 1");
  Advance(5);
  EXPECT_GT(Speed(), 15.0f);
  const Vec3 atFull = Position("/Racer");
  EXPECT_NEAR(atFull.x, start.x, 1.0f) << "straight ahead with the wheel centred";
  EXPECT_GT(atFull.z - start.z, 35.0f);

  Ok("input axis Vertical -1");  // against the motion: the brake
  double braking = 0;
  // Looks every 0.1 s. The 10 s limit ends the loop if the car never slows, and the check below
  // then fails. The loop aims at 0.5 rather than 0 because the held input goes on to drive the car
  // backwards.
  while (Speed() > 0.5f && braking < 10) {
    Advance(0.1);
    braking += 0.1;
  }
  EXPECT_LT(braking, 3.0) << "stopped in under three seconds";
  EXPECT_LT(Position("/Racer").z - atFull.z, 45.0f) << "and within a sane distance";
  // Element 1 is the height: the car must not have sunk through the ground while braking.
  EXPECT_GT(Ok("obj /Racer")["position"][1].get<float>(), -0.1f);

  // Held on after the stop: it reverses, no faster than its reverse speed.
  Advance(4);
  EXPECT_LT(Speed(), -2.0f);
  EXPECT_GT(Speed(), -8.5f);
}

TEST_F(Car, SteersLessAtSpeedTurnsWithoutFlippingAndShowsItsSpeed) {
  Ok("input axis Horizontal 1");
  Advance(0.5);
  const float standing = Ok("call /Racer CarController steerAngle")["result"].get<float>();
  EXPECT_NEAR(standing, 35.0f, 0.5f);

  Ok("input clear");
  // The pedal is held by this call, not by an input axis, so it stays down until the matching call
  // with false at the end.
  Ok("call /Dashboard CarDashboard SetGasPressed true");  // code presses the pedal, as the nitro does
  EXPECT_TRUE(Ok("call /Dashboard CarDashboard GasPressed")["result"].get<bool>());
  Advance(4);
  EXPECT_GT(Speed(), 12.0f);
  // No time passes between the two reads, so the text and the speed belong to the same moment;
  // 47.6 would show as "48 km/h".
  EXPECT_EQ(Get("/Dashboard/Speed", "Text", "text"),
            std::to_string(int(std::lround(Ok("call /Racer CarController KPH")["result"].get<float>()))) + " km/h");
  Ok("input axis Horizontal -1");
  Advance(0.5);
  const float moving = Ok("call /Racer CarController steerAngle")["result"].get<float>();
  EXPECT_LT(moving, 0.0f);
  // Left is negative, so with a standing angle of 35 the moving one must lie between -28 and 0.
  EXPECT_GT(moving, -standing * 0.8f) << "the wheel turns less at speed";

  const Vec3 f0 = Forward("/Racer");
  Advance(3);
  const Vec3 f1 = Forward("/Racer");
  // The dot of two unit headings is the cosine of the angle between them, so below 0.5 means it
  // turned by more than 60 degrees.
  EXPECT_LT(Dot(f0, f1), 0.5f) << "it turned a good way";
  const Json e = Ok("obj /Racer")["euler"];
  const Vec3 up = Quat::Euler(e[0].get<float>(), e[1].get<float>(), e[2].get<float>()) * Vec3::Up();
  // An upright car has up.y = 1; 0.9 allows a lean of about 26 degrees.
  EXPECT_GT(up.y, 0.9f) << "still on its wheels in a full-lock turn";
  Ok("call /Dashboard CarDashboard SetGasPressed false");
}

TEST_F(Car, ComesBackOnItsWheelsAfterLandingOnItsRoof) {
  // The final 180 is the roll that turns the car upside down, 2 above the origin's height.
  Ok("place /Racer 90 2 0 0 0 180");
  Advance(4);
  const Json e = Ok("obj /Racer")["euler"];
  const Vec3 up = Quat::Euler(e[0].get<float>(), e[1].get<float>(), e[2].get<float>()) * Vec3::Up();
  EXPECT_GT(up.y, 0.95f);
  EXPECT_EQ(Ok("call /Racer CarController groundedWheels")["result"], 4);
}

TEST_F(Car, TheCameraFollowsBehindAndWidensWithSpeed) {
  const float still = Get("/Cameras/WalkerCamera", "Camera", "fieldOfView").get<float>();
  EXPECT_NEAR(still, 50.0f, 1.0f);
  Ok("input axis Vertical 1");
  Advance(5);
  const float fast = Get("/Cameras/WalkerCamera", "Camera", "fieldOfView").get<float>();
  EXPECT_GT(fast, still + 5.0f);
  EXPECT_LE(fast, 70.0f);
  // Points from the camera to the car. Its height is dropped so that a camera set above the car
  // does not spoil the comparison with the heading.
  const Vec3 behind = Position("/Racer") - Position("/Cameras/WalkerCamera");
  EXPECT_GT(Dot(Vec3{behind.x, 0, behind.z}.Normalized(), Forward("/Racer")), 0.9f) << "the car is ahead of the view";

  Ok("call /Cameras/WalkerCamera CarCamera SetFieldOfViewRange 70 90");
  Advance(2);
  // The gas is still held, so the car is still fast. The old range stayed at or under 70, so a
  // view above 75 can only come from the new one.
  EXPECT_GT(Get("/Cameras/WalkerCamera", "Camera", "fieldOfView").get<float>(), 75.0f);
}

}  // namespace

namespace {

TEST_F(Car, WithTracksItTurnsOnTheSpot) {
  // 60 degrees a second for 1.5 s gives the 90 degrees expected; the limit of 0.75 below asks for
  // only about 41, which leaves room for getting up to speed.
  Ok("set /Racer CarController turnInPlaceRate 60");
  const Vec3 at = Position("/Racer"), f0 = Forward("/Racer");
  Ok("input axis Horizontal 1");
  Advance(1.5);
  Ok("input clear");
  const Vec3 f1 = Forward("/Racer");
  EXPECT_LT(Dot(f0, f1), 0.75f) << "about 90 degrees round";
  // For a car facing +z that turns to +x the cross product points up, so a positive y means right
  // and a negative one left.
  EXPECT_GT(Cross(f0, f1).y, 0.3f) << "to the right";
  EXPECT_LT(Distance(Position("/Racer"), at), 1.0f) << "without driving off";
}

}  // namespace
