// The console's input and place commands, and the enabled switches of `obj`.
#include <gtest/gtest.h>

#include "app/console/Console.h"
#include "platform/controls/TouchInput.h"

using namespace ish;
using namespace ish::console;

namespace {

// GoogleTest builds a new fixture for each test, so held keys, pointers and the loaded scene do
// not carry over from one test to the next. The console keeps working on the host it is given, so
// host is declared first: members are built in that order and destroyed in reverse.
class InputConsole : public ::testing::Test {
 protected:
  // A line that yields no reply becomes an empty object. Ok and Error would both fail on it, since
  // each falls back to the value of "ok" that it does not accept.
  Json Run(const std::string& line) { return Json::parse(console.Execute(line).value_or("{}")); }
  Json Ok(const std::string& line) {
    Json j = Run(line);
    EXPECT_TRUE(j.value("ok", false)) << line << " -> " << j.dump();
    return j;
  }
  std::string Error(const std::string& line) {
    Json j = Run(line);
    EXPECT_FALSE(j.value("ok", true)) << line << " -> " << j.dump();
    return j.value("error", "");
  }
  Host host{HostOptions{.saveDir = {}, .assets = ISH_APP_FIXTURES}};
  Console console{host};
};

TEST_F(InputConsole, DrivesTheSameStateTheWindowDoes) {
  Json j = Ok("input key W down");
  EXPECT_EQ(j["keys"], Json::array({"W"}));
  EXPECT_EQ(j["axes"]["Vertical"], 1.0);
  Ok("input axis Horizontal -0.5");
  Ok("input button FireMachineGuns down");
  const TouchInput& in = InputOf(host.engine());
  // -0.5 has an exact binary form, so plain equality holds here without a tolerance.
  EXPECT_EQ(in.GetAxis("Horizontal"), -0.5f);
  EXPECT_TRUE(in.GetButton("FireMachineGuns"));
  j = Ok("input pointer 3 100 200 down");
  // Comparing the whole object makes a missing or extra member fail too.
  EXPECT_EQ(j["pointers"][0], (Json{{"id", 3}, {"x", 100.0}, {"y", 200.0}, {"widget", nullptr}}));
  Ok("input button FireMachineGuns up");
  EXPECT_FALSE(in.GetButton("FireMachineGuns"));
  // W, the Horizontal axis and pointer 3 are still held at this point, so clear has something of
  // each kind to drop.
  j = Ok("input clear");
  EXPECT_TRUE(j["keys"].empty() && j["axes"].empty() && j["pointers"].empty()) << j.dump();
}

TEST_F(InputConsole, RefusesBadInputAndChangesNothing) {
  // A value other than zero makes a refused line show up in the comparison below even if it only
  // reset the axis.
  Ok("input axis Vertical 0.75");
  const Json before = Ok("input");
  for (const char* line : {"input axis Vertical 1.5", "input axis Vertical -2", "input axis Vertical nan",
                           "input axis Vertical fast", "input key Shift down", "input key W sideways",
                           "input pointer 1 10 10 hover", "input pointer -1 10 10 down", "input pointer 1 10 10 up",
                           "input jump", "input button FireMachineGuns"})
    Error(line);
  EXPECT_EQ(Ok("input"), before);
  EXPECT_NE(Error("input axis Vertical 1.5").find("between -1 and 1"), std::string::npos);
  EXPECT_NE(Error("input key Shift down").find("unknown key \"Shift\""), std::string::npos);
}

TEST_F(InputConsole, PlacePutsABodyDownAtRest) {
  Ok("load Crate");
  Ok("step 30");  // falling
  Json j = Ok("place /Crate 5 2 -3 90");
  EXPECT_EQ(j["position"], Json::array({5.0, 2.0, -3.0}));
  EXPECT_NEAR(j["euler"][1].get<double>(), 90, 1e-3);
  Ok("step 1");
  Json v = Ok("get /Crate Rigidbody velocity");
  // One step of gravity stays above this bound, while speed kept from the 30 steps of falling
  // would not.
  EXPECT_GT(v["value"][1].get<double>(), -0.5) << "it starts from rest: " << v.dump();
  Json o = Ok("obj /Crate");
  EXPECT_NEAR(o["position"][0].get<double>(), 5, 1e-3);
  Ok("place /Crate 0 0.5 0");  // no heading keeps the heading
  EXPECT_NEAR(Ok("obj /Crate")["euler"][1].get<double>(), 90, 1e-3);
  Error("place /Crate 1 2 nope");
  Error("place /Nothing 1 2 3");
}

TEST_F(InputConsole, ObjTellsEachComponentsSwitchInOrder) {
  Ok("load Crate");
  Json o = Ok("obj /Crate");
  EXPECT_EQ(o["components"], Json::array({"BoxCollider", "Rigidbody", "Gadget"}));
  // The list runs parallel to components: the false at index 2 belongs to the Gadget.
  EXPECT_EQ(o["enabled"], Json::array({true, true, false}));
}

}  // namespace
