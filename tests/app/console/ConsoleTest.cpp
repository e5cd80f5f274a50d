/*
 * Drives the console with the text lines a person would type, then checks the JSON answers and,
 * where it matters, the engine state behind them. The fixtures give each test its own Host and
 * Console. Run parses one answer, and Ok and Error build on it by demanding success or failure.
 * Lines of one test share that host, so each command sees what the earlier ones left and their
 * order matters. The token and command table tests need no host, and the stored preferences test
 * builds two in turn over one folder.
 */
#include <unistd.h>

#include "app/console/Console.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/ToastSink.h"
#include "tests/app/support/Gadget.h"

using namespace ish;
using namespace ish::console;

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  // The asset folder is a parameter so that a derived fixture can run the same helpers on other
  // data.
  explicit ConsoleTest(std::filesystem::path assets = ISH_APP_FIXTURES)
      : host(HostOptions{.saveDir = {}, .assets = std::move(assets)}), console(host) {}

  // Runs a line and returns its answer, which must be one JSON object on one line.
  Json Run(const std::string& line) {
    std::optional<std::string> answer = console.Execute(line);
    EXPECT_TRUE(answer.has_value()) << line;
    // EXPECT_TRUE does not end the function, so this return keeps the lines below from reading an
    // empty optional.
    if (!answer) return Json();
    EXPECT_EQ(answer->find('\n'), std::string::npos) << *answer;
    // Parsing with exceptions off turns bad JSON into a discarded value, which then fails the
    // is_object check and shows the answer instead of throwing.
    Json j = Json::parse(*answer, nullptr, false);
    EXPECT_TRUE(j.is_object() && j.contains("ok")) << *answer;
    return j;
  }
  Json Ok(const std::string& line) {
    Json j = Run(line);
    // The fallback is the opposite of what is wanted, here and in Error, so an answer without "ok"
    // fails both helpers.
    EXPECT_EQ(j.value("ok", false), true) << line << " -> " << j.dump();
    return j;
  }
  std::string Error(const std::string& line) {
    Json j = Run(line);
    EXPECT_EQ(j.value("ok", true), false) << line << " -> " << j.dump();
    return j.value("error", "");
  }
  // Looked up afresh on each call, so no reference outlives a scene load. Nothing is checked for
  // null: call it only while a scene with /Gadget is loaded.
  test::Gadget& Gadget() { return *host.engine().FindPath("/Gadget")->GetComponent<test::Gadget>(); }

  // Must stay above `console`, which is built from it: members are constructed in this order and
  // destroyed in reverse.
  Host host;
  Console console;
};

class PanelConsole : public ConsoleTest {
 protected:
  // Loads through the console itself, so a failing load command shows up in each test of this
  // fixture.
  void SetUp() override { Ok("load Panel"); }
};

// For the tests that load the Sandbox and GamePlay scenes rather than Panel.
class GameDataConsole : public ConsoleTest {
 protected:
  GameDataConsole() : ConsoleTest(std::filesystem::path{}) {}
};

}  // namespace

TEST(ConsoleTokens, BlanksSeparateAndQuotesHoldBlanksAndEscapes) {
  struct Case {
    std::string line;
    std::vector<std::string> tokens;
  } cases[] = {
      {"  step   3 ", {"step", "3"}},
      {"set /A T text \"hello world\"", {"set", "/A", "T", "text", "hello world"}},
      {R"(call /A T Rename "say \"hi\" \\ ok")", {"call", "/A", "T", "Rename", R"(say "hi" \ ok)"}},
      {"call /A T Rename \"\"", {"call", "/A", "T", "Rename", ""}},
      {"\tpref\ttotalGolds\r", {"pref", "totalGolds"}},
  };
  for (const Case& c : cases) {
    std::vector<Token> got;
    std::string err;
    ASSERT_TRUE(Tokenize(c.line, got, err)) << c.line;
    // Only the texts are compared, so the cases need not state what else a Token holds.
    std::vector<std::string> texts;
    for (const Token& t : got) texts.push_back(t.text);
    EXPECT_EQ(texts, c.tokens) << c.line;
  }
  std::vector<Token> got;
  std::string err;
  // Columns count from 1: "load " fills five, so the quote left open stands at column 6, and the
  // error points there rather than at the end of the line.
  EXPECT_FALSE(Tokenize("load \"Sand box", got, err));
  EXPECT_NE(err.find("column 6"), std::string::npos) << err;
}

TEST(ConsoleTable, EveryCommandIsRegisteredOnceWithItsUsage) {
  EXPECT_TRUE(CommandTable::Get().clashes().empty());
  for (const char* name : {"load", "step", "advance", "advance-real", "pref", "obj", "get", "set", "call", "press",
                           "find", "which", "log", "toasts", "events", "quit", "help"}) {
    const Command* c = CommandTable::Get().Find(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_TRUE(c->usage.starts_with(name)) << c->usage;
    EXPECT_FALSE(c->summary.empty()) << name;
  }
  // A name already taken is refused. This try comes after the clash check above, which has to see
  // the table as the commands themselves filled it.
  EXPECT_FALSE(CommandTable::Get().Add({.name = "load", .usage = "load", .summary = "again", .run = {}}));
}

TEST_F(ConsoleTest, BadLinesAreAnsweredWithAnErrorNeverACrash) {
  // The numbers sit just outside what is allowed: 4294967296 is 2 to the power 32, which would
  // turn into 0 if it were cut to 32 bits instead of refused.
  struct Case {
    std::string line;
    std::string errorHas;
  } cases[] = {
      {"fly", "unknown command \"fly\""},
      {"load", "load takes 1 argument"},
      {"load Panel extra", "load takes 1 argument"},
      {"load Nowhere", "no scene named \"Nowhere\""},
      {"load ../../etc/passwd", "is not a scene name"},
      {"load \"open", "unterminated quote"},
      {"step -1", "whole number"},
      {"step 1.5", "whole number"},
      {"step 99999999999", "whole number"},
      {"advance soon", "SECONDS is a number"},
      {"advance nan", "SECONDS is a number"},
      {"advance-real 1e9", "SECONDS is a number"},
      {"pref totalGolds lots", "32-bit whole number"},
      {"pref totalGolds 4294967296", "32-bit whole number"},
      {"obj Gadget", "is not a path"},
      {"obj /Nobody", "no object at /Nobody"},
      {"which Nothing", "unknown component type \"Nothing\""},
      {"press /Nobody", "no object at /Nobody"},
      {std::string("find \xff\xfe"), ""},
  };
  for (const Case& c : cases) {
    Json j = Run(c.line);
    // The bytes FF and FE never occur in valid UTF-8, so an answer that echoed them raw would not
    // parse. Run has already checked that by now, and whether the command succeeds is left open.
    if (c.errorHas.empty()) continue;  // only that the answer is valid JSON
    EXPECT_EQ(j.value("ok", true), false) << c.line;
    EXPECT_NE(j.value("error", "").find(c.errorHas), std::string::npos) << c.line << " -> " << j.dump();
  }
  // Blank and comment lines give no answer at all, so these go to Execute directly; Run would
  // count the missing answer as a failure.
  EXPECT_FALSE(console.Execute("   ").has_value());
  EXPECT_FALSE(console.Execute("# a comment").has_value());
}

TEST_F(ConsoleTest, RunReadsLinesUntilQuitAndAnswersEachOnItsOwnLine) {
  // Six lines, three answers: "step 2" reports frame 2, the blank line and the note stay silent,
  // "bogus" gives an error, "quit" gives a bare ok, and "step 5" is not read as a command. The
  // frame count therefore ends at 2, not 7.
  std::istringstream in("step 2\n\n# note\nbogus\nquit\nstep 5\n");
  std::ostringstream out;
  EXPECT_EQ(console.Run(in, out), 0);
  std::istringstream lines(out.str());
  std::vector<Json> answers;
  for (std::string l; std::getline(lines, l);) answers.push_back(Json::parse(l));
  ASSERT_EQ(answers.size(), 3u) << out.str();
  EXPECT_EQ(answers[0]["frame"], 2);
  EXPECT_EQ(answers[1]["ok"], false);
  EXPECT_EQ(answers[2], Json({{"ok", true}}));
  EXPECT_EQ(host.engine().time().frameCount, 2u) << "nothing runs after quit";
}

TEST_F(GameDataConsole, SandboxWalletWritesTheStoredCoins) {
  Ok("load Sandbox");
  // A method that returns nothing answers with a null result. The call adds to the stored coins
  // despite its name: twice 500 makes the 1000 read back below, both from the preference and from
  // the wallet.
  EXPECT_EQ(Ok("call /PlayerWallet PlayerWallet SetTotalGolds 500")["result"], nullptr);
  Ok("call /PlayerWallet PlayerWallet SetTotalGolds 500");
  EXPECT_EQ(Ok("pref totalGolds")["value"], 1000);
  EXPECT_EQ(Ok("call /PlayerWallet PlayerWallet GetTotalGolds")["result"], 1000);
  EXPECT_EQ(Ok("pref totalPlatinum")["value"], 0) << "an absent key reads 0";
}

TEST(ConsolePrefs, AWrittenValueIsOnDiskBeforeTheAnswer) {
  auto dir = std::filesystem::temp_directory_path() / ("ish_console_prefs_" + std::to_string(::getpid()));
  // Keys left in a folder of the same name would break the exact comparison of all preferences
  // below.
  std::filesystem::remove_all(dir);
  {
    Host host(HostOptions{.saveDir = dir, .assets = ISH_APP_FIXTURES});
    Console c(host);
    EXPECT_EQ(Json::parse(*c.Execute("pref mode 3"))["value"], 3);
    Prefs reread(dir);  // what a killed process would find
    EXPECT_EQ(reread.GetInt("mode"), 3);
  }
  // The first host is gone by the end of the block above, so what this one reports can only have
  // come from the folder.
  Host again(HostOptions{.saveDir = dir, .assets = ISH_APP_FIXTURES});
  Console c(again);
  Json all = Json::parse(*c.Execute("pref"));
  EXPECT_EQ(all["prefs"], Json({{"mode", 3}}));
  std::filesystem::remove_all(dir);
}

TEST_F(PanelConsole, StepAndAdvanceReportTimeAndAFrozenClockRefusesGameTime) {
  Json s = Ok("step 3");
  EXPECT_EQ(s["frame"], 3);
  EXPECT_NEAR(s["time"].get<double>(), 3.0 / 60, 1e-6);
  EXPECT_NEAR(s["realtime"].get<double>(), 3.0 / 60, 1e-6);
  EXPECT_EQ(s["timescale"], 1.0);
  Json a = Ok("advance 1");
  // Time moves in whole frames of 1/60 second, so an advance may miss the asked length by up to
  // one frame.
  EXPECT_NEAR(a["time"].get<double>(), 3.0 / 60 + 1, 1.0 / 60);
  EXPECT_EQ(Ok("step")["frame"], a["frame"].get<int>() + 1);

  Ok("call /Gadget Gadget Freeze");
  // With the time scale at 0 game time stands still and the asked second would never pass, so the
  // command must refuse instead of stepping on.
  EXPECT_NE(Error("advance 1").find("time scale 0"), std::string::npos);
  double gameBefore = host.engine().time().time;
  Json r = Ok("advance-real 0.5");
  EXPECT_EQ(r["timescale"], 0.0);
  // Real time since `a` is the single step taken above, 1/60 second, plus this half second. Game
  // time is compared exactly on the next line, because a frozen clock may not move at all.
  EXPECT_NEAR(r["realtime"].get<double>(), a["realtime"].get<double>() + 1.0 / 60 + 0.5, 1.0 / 60);
  EXPECT_EQ(r["time"].get<double>(), gameBefore);
}

TEST_F(PanelConsole, ObjShowsWorldPlacementActivityChildrenAndComponents) {
  Json o = Ok("obj /Canvas/Play");
  EXPECT_EQ(o["path"], "/Canvas/Play");
  EXPECT_EQ(o["scene"], "Panel");
  EXPECT_EQ(o["name"], "Play");
  EXPECT_EQ(o["tag"], "Untagged");
  EXPECT_EQ(o["activeSelf"], true);
  EXPECT_EQ(o["activeInHierarchy"], true);
  EXPECT_NEAR(o["position"][0].get<double>(), 11, 1e-4) << "world position adds the parent's";
  EXPECT_NEAR(o["position"][1].get<double>(), 2, 1e-4);
  EXPECT_NEAR(o["euler"][1].get<double>(), 90, 1e-3);
  EXPECT_EQ(o["components"], Json({"Button"}));
  Json canvas = Ok("obj /Canvas");
  EXPECT_EQ(canvas["children"], Json({"Play", "Locked", "Hidden", "Score", "Bar", "Twin", "Twin"}));
  EXPECT_EQ(canvas["components"], Json::array());
  Json hidden = Ok("obj /Canvas/Hidden");
  EXPECT_EQ(hidden["activeSelf"], false);
  EXPECT_EQ(hidden["activeInHierarchy"], false);
  // Siblings may share a name. A path without an index means the first of them, and indexes count
  // from 0, so [1] is the second Twin.
  EXPECT_EQ(Ok("obj /Canvas/Twin[1]")["tag"], "Second");
}

TEST_F(PanelConsole, FindAndWhichListPathsInTreeOrderInactiveIncluded) {
  EXPECT_EQ(Ok("find Twin")["paths"], Json({"/Canvas/Twin", "/Canvas/Twin[1]"}));
  EXPECT_EQ(Ok("find Nobody")["paths"], Json::array());
  // Hidden is inactive and still listed: a search that skipped inactive objects would return only
  // the first two.
  EXPECT_EQ(Ok("which Button")["paths"], Json({"/Canvas/Play", "/Canvas/Locked", "/Canvas/Hidden"}));
  EXPECT_EQ(Ok("which Gadget")["paths"], Json({"/Gadget"}));
}

TEST_F(PanelConsole, PersistentObjectsAreFoundBesideTheScene) {
  GameObject* keep = host.engine().CreateObject("Keeper");
  host.engine().DontDestroyOnLoad(keep);
  // Loading again replaces the scene's objects, so Keeper can be found afterwards only because it
  // was marked to stay.
  Ok("load Panel");
  EXPECT_EQ(Ok("obj /Keeper")["scene"], "DontDestroyOnLoad");
  EXPECT_EQ(Ok("find Keeper")["paths"], Json({"/Keeper"}));
}

TEST_F(PanelConsole, GetReadsValuesReferencesAsPathsAndWidgetsAsTheirContent) {
  EXPECT_EQ(Ok("get /Gadget Gadget count")["value"], 2);
  EXPECT_EQ(Ok("get /Gadget Gadget target")["value"], "/Canvas/Twin[1]");
  // A reference to a widget answers twice: "value" is what the widget shows and "ref" is its path.
  // A reference to a plain object, as in the line above, has its path as the value.
  Json score = Ok("get /Gadget Gadget scoreText");
  EXPECT_EQ(score["value"], "120");
  EXPECT_EQ(score["ref"], "/Canvas/Score");
  // The list keeps its length: the filled bar reads as its fill amount and the empty reference as
  // null.
  EXPECT_EQ(Ok("get /Gadget Gadget bars")["value"], Json({0.25, nullptr}));
  EXPECT_EQ(Ok("get /Canvas/Score Text text")["value"], "120");
  EXPECT_EQ(Ok("get /Canvas/Bar Image fillAmount")["value"], 0.25);
  EXPECT_EQ(Ok("get /Canvas/Locked Button interactable")["value"], false);

  std::string err = Error("get /Gadget Gadget nothing");
  EXPECT_NE(err.find("Gadget has no field \"nothing\""), std::string::npos) << err;
  EXPECT_NE(err.find("scoreText"), std::string::npos) << "the message lists the fields: " << err;
  EXPECT_NE(Error("get /Gadget Text text").find("/Gadget has no Text"), std::string::npos);
}

TEST_F(PanelConsole, SetTakesJsonOrALoneWordAndReportsTheNewValue) {
  EXPECT_EQ(Ok("set /Gadget Gadget spot [1, 2.5, -3]")["value"], Json({1, 2.5, -3}));
  EXPECT_EQ(Ok("set /Gadget Gadget label \"two words\"")["value"], "two words");
  EXPECT_EQ(Ok("set /Gadget Gadget label plain")["value"], "plain");
  EXPECT_EQ(Ok("set /Gadget Gadget target /Canvas/Play")["value"], "/Canvas/Play");
  EXPECT_EQ(Ok("set /Gadget Gadget target null")["value"], nullptr);
  // This points the field at a widget, while the next line changes the widget's own text. Reading
  // the field after that shows the new text, since it goes through the reference.
  EXPECT_EQ(Ok("set /Gadget Gadget scoreText \"/Canvas/Score\"")["ref"], "/Canvas/Score");
  EXPECT_EQ(Ok("set /Canvas/Score Text text \"999 pts\"")["value"], "999 pts");
  EXPECT_EQ(Ok("get /Gadget Gadget scoreText")["value"], "999 pts");
  // Read from the component itself, so a console that merely echoed its input would fail here.
  EXPECT_EQ(Gadget().spot.y, 2.5f);

  struct Case {
    std::string line, errorHas;
  } bad[] = {
      {"set /Gadget Gadget count \"7\"", "Gadget.count:"},
      {"set /Gadget Gadget count 1.5", "Gadget.count:"},
      {"set /Gadget Gadget target /Nobody", "no object at /Nobody"},
      {"set /Gadget Gadget scoreText /Canvas/Bar", "has no Text"},
      {"set /Gadget Gadget spot [1, 2", "not JSON"},
  };
  // The types are strict: "7" in quotes is not taken as a number and 1.5 is not cut down to 1, as
  // the unchanged count of 2 confirms.
  for (const Case& c : bad) EXPECT_NE(Error(c.line).find(c.errorHas), std::string::npos) << c.line;
  EXPECT_EQ(Gadget().count, 2) << "a refused value changes nothing";
}

TEST_F(PanelConsole, CallReadsTheArgumentByItsTextAndTheMethodsParameter) {
  // Each check assumes the count of 2 set before its call: Click leaves 3, Add 5 leaves 7, Add -5
  // leaves -3 and Toggle true leaves 1.
  struct Case {
    std::string line;
    std::function<bool(test::Gadget&)> holds;
  } cases[] = {
      {"call /Gadget Gadget Click", [](test::Gadget& g) { return g.count == 3; }},
      {"call /Gadget Gadget Add 5", [](test::Gadget& g) { return g.count == 7; }},
      {"call /Gadget Gadget Add -5", [](test::Gadget& g) { return g.count == -3; }},
      {"call /Gadget Gadget Toggle true", [](test::Gadget& g) { return g.count == 1; }},
      {"call /Gadget Gadget Rename \"two words\"", [](test::Gadget& g) { return g.label == "two words"; }},
      {"call /Gadget Gadget Rename 42", [](test::Gadget& g) { return g.label == "42"; }},
      {"call /Gadget Gadget Rename /Canvas/Play", [](test::Gadget& g) { return g.label == "/Canvas/Play"; }},
      {"call /Gadget Gadget Aim /Canvas/Locked",
       [](test::Gadget& g) { return g.target && g.target->name == "Locked"; }},
  };
  for (const Case& c : cases) {
    Gadget().count = 2;
    Ok(c.line);
    EXPECT_TRUE(c.holds(Gadget())) << c.line;
  }
  // The factors multiply: 2 * 3 = 6, then 6 * 0.5 = 3.
  Gadget().speed = 2;
  Ok("call /Gadget Gadget Scale 3");  // an int goes to a float parameter
  Ok("call /Gadget Gadget Scale 0.5");
  EXPECT_FLOAT_EQ(Gadget().speed, 3);
  Gadget().count = 21;
  EXPECT_EQ(Ok("call /Gadget Gadget Doubled")["result"], 42);

  // Quotes matter for a number: 5 suits an int parameter, "5" is a string and is refused. A string
  // parameter is more lenient, as Rename 42 above stores the text 42.
  struct Bad {
    std::string line, errorHas;
  } bad[] = {
      {"call /Gadget Gadget Fly", "no bound method \"Fly\""},
      {"call /Gadget Gadget Add", "takes an argument (int)"},
      {"call /Gadget Gadget Add many", "takes int, not many"},
      {"call /Gadget Gadget Add \"5\"", "takes int"},
      {"call /Gadget Gadget Click 1", "takes no argument"},
      {"call /Gadget Gadget Aim /Nobody", "no object at /Nobody"},
  };
  for (const Bad& b : bad) EXPECT_NE(Error(b.line).find(b.errorHas), std::string::npos) << b.line;
}

TEST_F(PanelConsole, PressClicksLikeAPlayerAndSaysWhyARefusedPressFailed) {
  EXPECT_EQ(Ok("press /Canvas/Play")["path"], "/Canvas/Play");
  // The count is 2 when the scene loads, so 3 shows that the press ran the button's click once.
  EXPECT_EQ(Gadget().count, 3);
  struct Case {
    std::string line, errorHas;
  } bad[] = {
      {"press /Canvas/Locked", "not interactable"},
      {"press /Canvas/Hidden", "is inactive"},
      {"press /Canvas/Score", "has no Button"},
  };
  for (const Case& c : bad) EXPECT_NE(Error(c.line).find(c.errorHas), std::string::npos) << c.line;
  // Switching the component off is a third state besides not interactable and inactive, with its
  // own message. It comes after the good press because it uses the same button.
  host.engine().FindPath("/Canvas/Play")->GetComponent<Button>()->SetEnabled(false);
  EXPECT_NE(Error("press /Canvas/Play").find("is disabled"), std::string::npos);
  EXPECT_EQ(Gadget().count, 3) << "refused presses run nothing";
}

TEST_F(PanelConsole, LogToastsAndEventsEachGiveWhatCameSinceTheirLastCall) {
  // Empties the log of whatever loading the scene wrote, so the next call holds the warning alone.
  Ok("log");
  host.engine().log().Warn("Gadget: low fuel");
  Json lines = Ok("log")["lines"];
  EXPECT_EQ(lines, Json::array({{{"level", "warning"}, {"text", "Gadget: low fuel"}}}));
  EXPECT_EQ(Ok("log")["lines"], Json::array());

  Ok("call /Gadget Gadget SayToast \"Ad loaded\"");
  // One toast comes from a component's method and one straight from the host's sink; both must
  // land in the same list, in the order they were sent.
  host.toasts().Push("Offline", false);
  EXPECT_EQ(Ok("toasts")["toasts"],
            Json::array({{{"text", "Ad loaded"}, {"long", true}}, {{"text", "Offline"}, {"long", false}}}));
  EXPECT_EQ(Ok("toasts")["toasts"], Json::array());

  Analytics::Progression(host.engine(), "start", "Level 0 Won");
  EXPECT_EQ(Ok("events")["events"], Json::array({{{"status", "start"}, {"text", "Level 0 Won"}}}));
  EXPECT_EQ(Ok("events")["events"], Json::array());
}

TEST_F(PanelConsole, HelpListsEveryCommand) {
  Json list = Ok("help")["commands"];
  // Compared with the table's own size, so adding a command needs no change here.
  EXPECT_EQ(list.size(), CommandTable::Get().All().size());
  EXPECT_EQ(list[0].value("usage", "").empty(), false);
}

TEST_F(GameDataConsole, CallPassesOneArgumentPerParameter) {
  Ok("load GamePlay");
  Ok("step 2");
  Ok("call /GamePlayResults UIManager AddToReward 500 true");
  EXPECT_EQ(Ok("get /GamePlayResults UIManager currentPoints")["value"], 500);
  // AddToReward takes two arguments. Three are refused for their number, and the pair after it for
  // its type, since "yes" is no number; both errors name the count that was given.
  EXPECT_NE(Error("call /GamePlayResults UIManager AddToReward 500 true 1").find("takes no 3 arguments"),
            std::string::npos);
  EXPECT_NE(Error("call /GamePlayResults UIManager AddToReward yes true").find("takes no 2 arguments"),
            std::string::npos);
  EXPECT_EQ(Ok("get /GamePlayResults UIManager currentPoints")["value"], 500) << "a refused call changes nothing";
}
