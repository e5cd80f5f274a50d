// The city of the gameplay scene, driven through the console as a person testing it would.
#include <gtest/gtest.h>

#include <cmath>

#include "app/console/Console.h"

using namespace ish;
using namespace ish::console;

namespace {

class CityCarsConsole : public ::testing::Test {
 protected:
  Host host{HostOptions{}};
  Console console{host};

  Json Ok(const std::string& line) {
    std::optional<std::string> answer = console.Execute(line);
    EXPECT_TRUE(answer.has_value()) << line;
    Json j = answer ? Json::parse(*answer, nullptr, false) : Json();
    EXPECT_EQ(j.value("ok", false), true) << line << " -> " << j.dump();
    return j;
  }
  void SetUp() override {
    Ok("pref mode 0");
    Ok("pref CurrentLevel 0");
    Ok("load GamePlay");
    Ok("step 2");
  }
  // Every city car in play, with its state and whether its engine sounds.
  struct Car {
    std::string path, state;
    bool sounding = false;
  };
  std::vector<Car> Cars() {
    std::vector<Car> out;
    Json which = Ok("which CityCar");
    for (const Json& p : which["paths"]) {
      std::string path = p.get<std::string>();
      if (!Ok("obj " + path)["activeInHierarchy"].get<bool>()) continue;
      out.push_back({path, Ok("call " + path + " CityCar state")["result"].get<std::string>(),
                     Ok("call " + path + "/EngineSound AudioSource isPlaying")["result"].get<bool>()});
    }
    return out;
  }
};

TEST_F(CityCarsConsole, CarsDriveWithTheirEnginesOnAndStopForTheRobotStandingInTheRoad) {
  EXPECT_EQ(Ok("call /CityTraffic TrafficManager LiveCars")["result"], 14);
  EXPECT_EQ(Ok("call /CityTraffic TrafficManager LivePedestrians")["result"], 12);
  // The robot steps into the eastbound lane of the main street, facing the oncoming cars.
  Ok("place /PlayerForms/TrainRobot -60 0 -3 270");
  Ok("advance 30");
  int driving = 0, blocked = 0;
  std::string stopped;
  double stoppedAt = 0;
  for (const Car& c : Cars()) {
    SCOPED_TRACE(c.path + " " + c.state);
    if (c.state == "driving") {
      ++driving;
      EXPECT_TRUE(c.sounding);
    }
    if (c.state == "blocked") {
      ++blocked;
      EXPECT_FALSE(c.sounding);
      Json at = Ok("obj " + c.path)["position"];
      EXPECT_NEAR(at[2].get<double>(), -3.0, 1.0);
      EXPECT_LT(at[0].get<double>(), -60.0);
      EXPECT_GT(at[0].get<double>(), -72.0);
      stopped = c.path;
      stoppedAt = at[0].get<double>();
    }
  }
  EXPECT_GE(driving, 5);
  EXPECT_EQ(blocked, 1);
  // Once it walks off the lane the car it held up drives on.
  Ok("place /PlayerForms/TrainRobot -60 0 -20");
  Ok("advance 3");
  ASSERT_FALSE(stopped.empty());
  EXPECT_GT(Ok("obj " + stopped)["position"][0].get<double>(), stoppedAt + 5.0);
}

TEST_F(CityCarsConsole, TheConsoleCountsThePoolsAndTrafficFarAwayComesBackNearThePlayer) {
  Json answer = Ok("pool");
  const Json& pools = answer["pools"];
  int cars = 0;
  for (const Json& p : pools) {
    EXPECT_EQ(p["pooled"].get<int>(), p["inUse"].get<int>() + p["free"].get<int>());
    std::string t = p["template"].get<std::string>();
    if (t == "CityCar" || t == "CityTaxi" || t == "CityVan") cars += p["inUse"].get<int>();
  }
  EXPECT_EQ(cars, 14);
  Ok("place /PlayerForms/TrainRobot 60 0 -60");
  Ok("advance 2");
  EXPECT_GT(Ok("call /CityTraffic TrafficManager recycled")["result"].get<int>(), 0);
  EXPECT_EQ(Ok("call /CityTraffic TrafficManager LiveCars")["result"], 14);
}

// Cars left alone ride their lanes; the robot walking into one holds it and is stopped by it,
// a car thrown up lands on the road, and both ride their lanes again once left alone.
TEST_F(CityCarsConsole, CarsLeftAloneRideTheirLanesAndWhatMeetsThemSetsThemFree) {
  Ok("advance 5");
  std::vector<std::string> carried;
  for (const Car& c : Cars())
    if (Ok("call " + c.path + " CityCar carried")["result"].get<bool>() && c.state == "driving")
      carried.push_back(c.path);
  ASSERT_GE(carried.size(), 6u);
  auto pos = [&](const std::string& path) { return Ok("obj " + path)["position"]; };
  auto isCarried = [&](const std::string& path) { return Ok("call " + path + " CityCar carried")["result"].get<bool>(); };

  // The robot steps into the road just ahead of a car, too near for it to stop.
  const std::string& met = carried[0];
  Json at = pos(met);
  double yaw = Ok("obj " + met)["euler"][1].get<double>() * 3.14159265358979 / 180.0;
  double hx = std::sin(yaw), hz = std::cos(yaw);
  double rx = at[0].get<double>() + hx * 4, rz = at[2].get<double>() + hz * 4;
  Ok("place /PlayerForms/TrainRobot " + std::to_string(rx) + " 0 " + std::to_string(rz));
  Ok("advance 1");
  EXPECT_FALSE(isCarried(met));
  EXPECT_EQ(Ok("call " + met + " CityCar state")["result"], "held");
  Json robot = pos("/PlayerForms/TrainRobot");
  Json car = pos(met);
  double ahead = (robot[0].get<double>() - car[0].get<double>()) * hx + (robot[2].get<double>() - car[2].get<double>()) * hz;
  EXPECT_GT(ahead, 2.0);  // still in front of the car's middle: it did not go through
  Ok("place /PlayerForms/TrainRobot " + std::to_string(rx + 30 * hz) + " 0 " + std::to_string(rz - 30 * hx));

  // Another is thrown up: free while in the air, then back on the road.
  const std::string& thrown = carried[1];
  Ok("set " + thrown + " Rigidbody velocity [0,6,0]");
  Ok("advance 0.3");
  EXPECT_FALSE(isCarried(thrown));
  EXPECT_GT(pos(thrown)[1].get<double>(), 0.5);
  Ok("advance 4");
  EXPECT_NEAR(pos(thrown)[1].get<double>(), -0.1, 0.02);
  EXPECT_TRUE(isCarried(thrown));
  EXPECT_TRUE(isCarried(met));
}

}  // namespace
