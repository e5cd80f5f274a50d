// Every player form of the gameplay scene answers the same inputs once it is shown, and its
// camera follows it: the robot at the start, the others after a transformation, and the
// boarded ones (switched on as boarding does, with their camera).
#include <gtest/gtest.h>

#include "app/console/Console.h"
#include "app/host/Host.h"
#include "engine/core/Math.h"

using namespace ish;

namespace {

class Forms : public ::testing::Test {
 protected:
  // Sends one console line and returns its answer. Parsing with exceptions off makes malformed
  // text a non-object, which fails the expectation just as a missing answer or a false ok does.
  // The test still runs on, and an empty object comes back so that looking up a key stays valid.
  Json Ok(const std::string& line) {
    std::optional<std::string> answer = console.Execute(line);
    Json j = answer ? Json::parse(*answer, nullptr, false) : Json();
    EXPECT_TRUE(j.is_object() && j.value("ok", false)) << line << " -> " << (answer ? *answer : "(none)");
    return j.is_object() ? j : Json::object();
  }
  // A missing or misshapen position gives the zero vector, so a failed lookup shows up in the
  // distance checks.
  Vec3 Position(const std::string& path) {
    const Json p = Ok("obj " + path)["position"];
    return p.is_array() && p.size() == 3 ? Vec3{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()} : Vec3{};
  }
  Vec3 Forward(const std::string& path) {
    const Json e = Ok("obj " + path)["euler"];
    if (!e.is_array() || e.size() != 3) return {};
    return Quat::Euler(e[0].get<float>(), e[1].get<float>(), e[2].get<float>()) * Vec3::Forward();
  }
  // Both preferences are set before the scene loads, so they are in place when it starts. The
  // robot is placed only after two steps, once its object exists, and then gets half a second to
  // settle.
  void Play(int robotChoice) {
    Ok("pref mode 4");
    Ok("pref VehicleIndex " + std::to_string(robotChoice));
    Ok("load GamePlay");
    Ok("step 2");
    Ok("place /PlayerForms/TrainRobot 0 0.1 -60 0");  // an open street
    Ok("advance 0.5");
  }
  // Holds forward (and the climb key, for flyers) and checks the form went forward and the camera came along.
  void DrivesAndIsFollowed(const std::string& form, const std::string& camera, float atLeast, const char* climb = nullptr) {
    SCOPED_TRACE(form);
    // A failed ASSERT leaves only this helper, not the test that called it, so a loop over forms
    // still runs its return steps and goes on to the next form.
    ASSERT_TRUE(Ok("obj " + form)["activeInHierarchy"].get<bool>());
    ASSERT_TRUE(Ok("obj " + camera)["activeInHierarchy"].get<bool>());
    const Vec3 start = Position(form), heading = Forward(form);
    Ok("input axis Vertical 1");
    if (climb) Ok(std::string("input key ") + climb + " down");
    Ok("advance 3");
    Ok("input clear");
    const Vec3 moved = Position(form) - start;
    // Height is dropped from both vectors and the heading is normalised, so the result is metres
    // along the ground and a climb cannot pass for driving. An atLeast of 10 over the three
    // seconds asks for an average above 3.3 m/s.
    EXPECT_GT(Dot(Vec3{moved.x, 0, moved.z}, Vec3{heading.x, 0, heading.z}.Normalized()), atLeast);
    if (climb) EXPECT_GT(moved.y, 2.0f);
    const Vec3 toForm = Position(form) - Position(camera);
    EXPECT_LT(toForm.Magnitude(), 25.0f) << "the camera stays with the form";
    // A cosine above 0.9 keeps the form within about 26 degrees of the middle of the camera's
    // view.
    EXPECT_GT(Dot(toForm.Normalized(), Forward(camera)), 0.9f) << "and looks at it";
  }

  // Declared before the console, which is built from it: members are constructed in this order and
  // destroyed in reverse.
  Host host{HostOptions{.saveDir = {}, .assets = {}}};
  console::Console console{host};
};

TEST_F(Forms, TheRobotAndEachFormOfATransformationMoveAndAreFollowed) {
  Play(0);
  // Walking tells the robot's animation how fast it goes and that it is on the ground.
  Ok("input axis Vertical 1");
  Ok("advance 0.5");
  EXPECT_GT(Ok("call /PlayerForms/TrainRobot Animator GetFloat Speed")["result"].get<float>(), 5.0f);
  EXPECT_TRUE(Ok("call /PlayerForms/TrainRobot Animator GetBool Grounded")["result"].get<bool>());
  Ok("input clear");
  Ok("advance 0.5");
  EXPECT_LT(Ok("call /PlayerForms/TrainRobot Animator GetFloat Speed")["result"].get<float>(), 0.5f);
  // The walk above moved the robot, so it goes back to the open street before its drive is
  // measured.
  Ok("place /PlayerForms/TrainRobot 0 0.1 -60 0");
  Ok("advance 0.3");
  DrivesAndIsFollowed("/PlayerForms/TrainRobot", "/Cameras/MainCamera", 10);
  // The numbers to and back are the Transformation arguments that enter the form and return to the
  // robot; climb is null for forms that stay on the ground.
  struct Case {
    int to, back;
    const char* form;
    const char* camera;
    float atLeast;
    const char* climb;
  };
  for (const Case& c : {Case{0, 1, "/PlayerForms/Car", "/Cameras/VehicleCamera", 8, nullptr},
                        Case{2, 3, "/PlayerForms/Ufo", "/Cameras/UfoCamera", 4, "R"},  // the climb button's key
                        Case{4, 5, "/PlayerForms/Elephant", "/Cameras/ElephantCamera", 8, nullptr},
                        Case{7, 8, "/PlayerForms/Bike", "/Cameras/BikeCamera", 8, nullptr},
                        Case{9, 10, "/PlayerForms/Train0", "/Cameras/VehicleCamera", 5, nullptr}}) {
    Ok("place /PlayerForms/TrainRobot 0 0.1 -60 0");
    Ok("advance 0.2");
    Ok("call /GameManager GameManager Transformation " + std::to_string(c.to));
    // The change gets two seconds to finish, as the drive check first demands that the form and
    // its camera are active.
    Ok("advance 2");
    DrivesAndIsFollowed(c.form, c.camera, c.atLeast, c.climb);
    Ok("call /GameManager GameManager Transformation " + std::to_string(c.back));
    Ok("advance 2");
    // Checked each round, because the next one places and transforms the robot again.
    EXPECT_TRUE(Ok("obj /PlayerForms/TrainRobot")["activeInHierarchy"].get<bool>()) << c.form;
  }
}

TEST_F(Forms, TheOtherRobotsRoadVehicleAndTrainsToo) {
  // With robot choice 2 the same arguments 0 and 9 lead to Truck and Train2, where choice 0 gave
  // Car and Train0.
  Play(2);
  Ok("call /GameManager GameManager Transformation 0");
  Ok("advance 2");
  DrivesAndIsFollowed("/PlayerForms/Truck", "/Cameras/VehicleCamera", 6);
  Ok("call /GameManager GameManager Transformation 1");
  Ok("advance 2");
  Ok("call /GameManager GameManager Transformation 9");
  Ok("advance 2");
  DrivesAndIsFollowed("/PlayerForms/Train2", "/Cameras/VehicleCamera", 5);
}

TEST_F(Forms, BoardedFormsMoveWithTheirCameras) {
  Play(0);
  struct Case {
    const char* form;
    const char* camera;
    float atLeast;
    const char* climb;
  };
  for (const Case& c : {Case{"/PlayerForms/Wolf", "/Cameras/WolfCamera", 10, nullptr},
                        Case{"/PlayerForms/Lion", "/Cameras/LionCamera", 10, nullptr},
                        Case{"/PlayerForms/Horse", "/Cameras/HorseCamera", 10, nullptr},
                        Case{"/PlayerForms/OneTyreBike", "/Cameras/OneTyreBikeCamera", 8, nullptr},
                        Case{"/PlayerForms/Jet", "/Cameras/JetCamera", 8, "Space"}}) {
    // The form takes over the robot's x and z at height 0.1, heading 0. The robot and its camera
    // go off before the form and its own camera come on, so two players never answer the same
    // input.
    const Vec3 at = Position("/PlayerForms/TrainRobot");
    Ok("active /PlayerForms/TrainRobot off");
    Ok("active /Cameras/MainCamera off");
    Ok(std::string("place ") + c.form + " " + std::to_string(at.x) + " 0.1 " + std::to_string(at.z) + " 0");
    Ok(std::string("active ") + c.form + " on");
    Ok(std::string("active ") + c.camera + " on");
    Ok("advance 1");
    DrivesAndIsFollowed(c.form, c.camera, c.atLeast, c.climb);
    // Undoes the boarding and puts the robot back at the start, since the next round reads its
    // place from there.
    Ok(std::string("active ") + c.form + " off");
    Ok(std::string("active ") + c.camera + " off");
    Ok("place /PlayerForms/TrainRobot 0 0.1 -60 0");
    Ok("active /PlayerForms/TrainRobot on");
    Ok("active /Cameras/MainCamera on");
  }
}

}  // namespace
