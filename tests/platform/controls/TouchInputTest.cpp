/*
 * Checks the input layer from keys and console values up to on-screen controls. Each source feeds
 * the same named axes and buttons, and the tests look at how sources combine, who lets go of what,
 * and when edges expire. The InputBindings tests load the key table from files, while the Widgets
 * tests send finger events to the controls of a small scene. Calls that can be refused return an
 * error text, empty on success.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/render/Screen.h"
#include "platform/controls/HoldButton.h"
#include "platform/controls/TouchInput.h"
#include "platform/controls/VirtualJoystick.h"

using namespace ish;

namespace {

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size is set first, because finger positions are given in pixels of this screen.
    Screen::Set(engine, 1920, 1080);
    in = &InputOf(engine);
  }
  Engine engine{EngineConfig{.echoLog = false}};
  TouchInput* in = nullptr;
};

TEST_F(Input, KeysStandForAxesAndButtonsAndAreReportedAsKeys) {
  ASSERT_EQ(in->SetKey("w", true), "");  // any case
  EXPECT_TRUE(in->GetKey("W"));
  EXPECT_TRUE(in->GetKeyDown("W"));
  EXPECT_EQ(in->GetAxis("Vertical"), 1.0f);
  EXPECT_EQ(in->GetAxis("Horizontal"), 0.0f);
  // Opposite keys cancel; a key and the console on one axis add up and stay within 1.
  in->SetKey("Down", true);
  // W gives +1 and Down gives -1.
  EXPECT_EQ(in->GetAxis("Vertical"), 0.0f);
  in->SetKey("Down", false);
  in->SetAxis("Vertical", 0.5f);
  // The key's 1 and the console's 0.5 would make 1.5, which is held to 1. Once the key is
  // released, the 0.5 is still there.
  EXPECT_EQ(in->GetAxis("Vertical"), 1.0f);
  in->SetKey("W", false);
  EXPECT_EQ(in->GetAxis("Vertical"), 0.5f);

  in->SetKey("F", true);
  in->SetKey("LeftCtrl", true);
  EXPECT_TRUE(in->GetButton("FireMachineGuns"));
  in->SetKey("F", false);
  EXPECT_TRUE(in->GetButton("FireMachineGuns")) << "the other key still holds it";
  in->SetKey("LeftCtrl", false);
  EXPECT_FALSE(in->GetButton("FireMachineGuns"));
  EXPECT_TRUE(in->GetButtonUp("FireMachineGuns"));

  engine.Frame();  // edges last until the end of the frame they were seen in
  EXPECT_FALSE(in->GetKeyDown("W"));
  EXPECT_FALSE(in->GetButtonUp("FireMachineGuns"));
}

TEST_F(Input, BadValuesAreRefusedAndChangeNothing) {
  in->SetAxis("Horizontal", 0.25f);
  // NaN fails every comparison, so a check written as "below -1 or above 1" would let it through.
  for (float bad : {1.5f, -1.01f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_NE(in->SetAxis("Horizontal", bad), "") << bad;
  EXPECT_EQ(in->GetAxis("Horizontal"), 0.25f);
  EXPECT_NE(in->SetKey("Shift", true).find("unknown key"), std::string::npos);
  EXPECT_EQ(in->State()["keys"].size(), 0u);
  // A finger has to go down before it can move, and the refused move must not register it: the
  // Down that follows succeeds.
  EXPECT_NE(in->Pointer(engine, 4, {10, 10}, PointerPhase::Move), "");
  EXPECT_EQ(in->Pointer(engine, 4, {10, 10}, PointerPhase::Down), "");
  EXPECT_NE(in->Pointer(engine, 4, {10, 10}, PointerPhase::Down), "") << "already down";
}

TEST_F(Input, ClearLetsGoOfEverything) {
  in->SetKey("Space", true);
  in->SetButton("FireMachineGuns", true);
  in->SetAxis("Vertical", -1);
  in->Pointer(engine, 1, {5, 5}, PointerPhase::Down);
  in->Clear();
  auto s = in->State();
  EXPECT_TRUE(s["keys"].empty() && s["buttons"].empty() && s["axes"].empty() && s["pointers"].empty()) << s.dump();
  // Clear counts as a release, so code waiting for the up edge still sees it.
  EXPECT_TRUE(in->GetButtonUp("FireMachineGuns"));
  EXPECT_TRUE(in->GetButtonUp("Jump")) << "Space held Jump";
}

struct BadFile {
  const char* name;
  const char* text;
  const char* says;  // part of the error
};

TEST(InputBindings, ABadFileIsRefusedWithFileAndPlaceNamed) {
  const BadFile cases[] = {
      {"unknown key", R"({"buttons": {"Fire": ["Shift"]}})", "buttons.Fire[0]: unknown key name \"Shift\""},
      {"duplicate binding", R"({"axes": {"Vertical": {"positive": ["W"]}}, "buttons": {"Fire": ["w"]}})",
       "buttons.Fire[0]: key \"W\" is already bound at axes.Vertical.positive[0]"},
      {"name written twice", R"({"buttons": {"Fire": ["F"], "Fire": ["G"]}})", "\"Fire\" is written twice"},
      {"unknown side", R"({"axes": {"Vertical": {"up": ["W"]}}})", "axes.Vertical.up: unknown field"},
      {"not a list", R"({"buttons": {"Fire": "F"}})", "buttons.Fire: expected a list"},
      {"unknown section", R"({"keys": {}})", "keys: unknown field"},
  };
  // The process id keeps test runs that go on at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("ish_input_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const BadFile& c : cases) {
    const auto file = dir / "input.json";
    std::ofstream(file) << c.text;
    // Starts from the full default table, so that a partly applied file would show.
    InputBindings b = DefaultBindings();
    std::string err = InputBindings::Load(file, b);
    EXPECT_NE(err.find(file.string()), std::string::npos) << c.name << ": " << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.name << ": " << err;
    // This counts the axes only: the two defaults must still be there after the refusal.
    EXPECT_EQ(b.axes.size(), 2u) << c.name << ": a refused file changes nothing";
  }
  std::filesystem::remove_all(dir);
}

// Keeps the data file and the table in code in step, so a key changed in one has to be changed in
// the other.
TEST(InputBindings, TheShippedFileMatchesTheBuiltInBindings) {
  InputBindings b;
  ASSERT_EQ(InputBindings::Load(std::filesystem::path(ISH_SOURCE_DIR) / "data/input.json", b), "");
  const InputBindings d = DefaultBindings();
  EXPECT_EQ(b.buttons, d.buttons);
  // Equal sizes come first: the loop walks only the defaults and would not notice an extra axis in
  // the file.
  ASSERT_EQ(b.axes.size(), d.axes.size());
  for (auto& [name, a] : d.axes) {
    EXPECT_EQ(b.axes[name].positive, a.positive) << name;
    EXPECT_EQ(b.axes[name].negative, a.negative) << name;
  }
}

class Widgets : public Input {
 protected:
  void SetUp() override {
    // The base sets the screen size and the input pointer. Both are needed before the scene's
    // controls take touches.
    Input::SetUp();
    ASSERT_EQ(store.Attach(engine), "");
    ASSERT_EQ(engine.LoadSceneNow("Pad"), "");
  }
  std::string Touch(int id, Vec2 p, PointerPhase ph) { return in->Pointer(engine, id, p, ph); }
  DataStore store{ISH_FIXTURES};
};

TEST_F(Widgets, OneFingerSteersWhileAnotherFires) {
  // Stick centred at (200, 200), 100 px of full push; fire button at (1720, 200).
  ASSERT_EQ(Touch(1, {200, 200}, PointerPhase::Down), "");
  ASSERT_EQ(Touch(1, {250, 300}, PointerPhase::Move), "");
  // The finger is (50, 100) px from the centre, which is (0.5, 1) of full push with length 1.118.
  // Divided by that length it becomes (0.447, 0.894).
  EXPECT_NEAR(in->GetAxis("Horizontal"), 0.447f, 0.01f) << "a round stick: pushed past its edge it stays at length 1";
  EXPECT_NEAR(in->GetAxis("Vertical"), 0.894f, 0.01f);
  ASSERT_EQ(Touch(2, {1720, 210}, PointerPhase::Down), "");
  EXPECT_TRUE(in->GetButton("FireMachineGuns"));
  EXPECT_NEAR(in->GetAxis("Vertical"), 0.894f, 0.01f) << "the second finger leaves the stick alone";
  // Sliding off the button lets it go; coming back does not press it again.
  Touch(2, {1400, 210}, PointerPhase::Move);
  // The finger is still down here, only off the button. A press has to begin on the button, so
  // sliding back does not count.
  EXPECT_FALSE(in->GetButton("FireMachineGuns"));
  Touch(2, {1720, 210}, PointerPhase::Move);
  EXPECT_FALSE(in->GetButton("FireMachineGuns"));
  Touch(1, {250, 300}, PointerPhase::Up);
  EXPECT_EQ(in->GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(in->GetAxis("Vertical"), 0.0f);
  // The stick's own value must return to zero too, not just the axes it feeds.
  EXPECT_EQ(engine.FindPath("/Controls/Stick")->GetComponent<VirtualJoystick>()->value, Vec2{});
}

TEST_F(Widgets, AHiddenControlLetsGoAndTakesNoTouch) {
  Touch(1, {1720, 500}, PointerPhase::Down);  // the climb key
  EXPECT_TRUE(in->GetKey("Space"));
  EXPECT_TRUE(in->GetButton("Jump")) << "a key held by a widget stands for its button too";
  Touch(2, {200, 200}, PointerPhase::Down);
  Touch(2, {300, 200}, PointerPhase::Move);
  // Hides the parent while both fingers are down, so the climb key and the stick must each let go
  // without an Up event.
  engine.FindPath("/Controls")->SetActive(false);
  EXPECT_FALSE(in->GetKey("Space"));
  EXPECT_EQ(in->GetAxis("Horizontal"), 0.0f);
  Touch(1, {1720, 500}, PointerPhase::Up);
  Touch(3, {1720, 500}, PointerPhase::Down);
  EXPECT_FALSE(in->GetKey("Space"));
  // Finger 1 has been lifted, which leaves 2 and 3, so the new finger is at index 1. It is still
  // tracked, but no widget owns it.
  EXPECT_EQ(in->State()["pointers"][1]["id"], 3);
  EXPECT_TRUE(in->State()["pointers"][1]["widget"].is_null());
}

TEST_F(Widgets, ThePadTurnsTheViewByTheDragOfTheFrame) {
  Touch(1, {1400, 600}, PointerPhase::Down);
  Touch(1, {1440, 590}, PointerPhase::Move);
  Touch(1, {1460, 590}, PointerPhase::Move);
  // The two moves of one frame add up: x goes from 1400 to 1460 and y from 600 to 590, and half of
  // that is (30, -5).
  EXPECT_EQ(in->look(), (Vec2{30, -5}));  // 60 px right, 10 down, at sensitivity 0.5
  engine.Frame();
  // The look is a movement per frame, so with no new drag it falls back to zero although the
  // finger is still down.
  EXPECT_EQ(in->look(), Vec2{});
  // The fire button lies over the pad's half: a touch there fires instead of looking.
  Touch(2, {1720, 200}, PointerPhase::Down);
  EXPECT_TRUE(in->GetButton("FireMachineGuns"));
}

TEST_F(Widgets, CodeHoldsAButtonBesideFingers) {
  auto* fire = engine.FindPath("/Controls/Fire")->GetComponent<HoldButton>();
  // A press from code is held apart from the fingers, and the button is released only when neither
  // holds it.
  fire->SetPressed(true);
  EXPECT_TRUE(in->GetButton("FireMachineGuns"));
  Touch(1, {1720, 200}, PointerPhase::Down);
  Touch(1, {1720, 200}, PointerPhase::Up);
  EXPECT_TRUE(in->GetButton("FireMachineGuns")) << "a finger lifting does not undo what code holds";
  fire->SetPressed(false);
  EXPECT_FALSE(in->GetButton("FireMachineGuns"));
}

}  // namespace
