// The ironshift executable: console (automation driver), validate (data checks), run
// (headless play with a summary), play (the game in a window).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/bot/BotRun.h"
#include "app/bot/RunMap.h"
#include "app/console/Console.h"
#include "app/host/Host.h"
#include "app/host/Runner.h"
#include "app/host/Validator.h"
#include "app/play/Play.h"

namespace {

using ish::HostOptions;

// CLI11 keeps references to these variables and fills them while parsing, so they must live until
// then. The two folders are read as strings, where empty means not given, and become paths in
// Resolve.
void AddCommonOptions(CLI::App& cmd, HostOptions& o, std::string& saveDir, std::string& assets) {
  cmd.add_option("--data-dir", saveDir, "save folder (default $XDG_DATA_HOME/ironshift or ~/.local/share/ironshift)");
  cmd.add_option("--assets", assets, "folder holding scenes/ and templates/ (default: the game's data folder)");
  cmd.add_option("--seed", o.seed, "seed of the random source (default 1)");
  cmd.add_option("--frame-dt", o.frameDt, "real seconds per frame (default 1/60)")->check(CLI::Range(1e-4, 1.0));
}

// The game never counts more than maximumDeltaTime of one frame (a stall must not explode the
// steps), so a longer headless frame would leave game time behind real time unnoticed.
void ClampFrameDt(HostOptions& o, const char* command) {
  const float longest = ish::Time{}.maximumDeltaTime;
  if (o.frameDt <= longest) return;
  std::fprintf(stderr, "ironshift %s: --frame-dt %g is above the longest frame the game counts (%g s); using %g\n",
               command, static_cast<double>(o.frameDt), static_cast<double>(longest), static_cast<double>(longest));
  o.frameDt = longest;
}

// Fills in the folders after parsing. A missing save folder becomes the default one, so these
// commands keep their settings on disk; missing assets stay empty, which makes Host choose the
// default data root.
void Resolve(HostOptions& o, const std::string& saveDir, const std::string& assets) {
  o.saveDir = saveDir.empty() ? ish::DefaultSaveDir() : std::filesystem::path(saveDir);
  if (!assets.empty()) o.assets = assets;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Ironshift: a giant robot that transforms into vehicles. The game in a window, and its headless tools."};
  // Exactly one subcommand must be given. The code below tests for the others in turn and treats
  // what is left as run.
  app.require_subcommand(1);

  // Each subcommand writes to its own variables, so a value given to one cannot reach another.
  HostOptions consoleOpts, runOpts, validateOpts;
  std::string consoleSave, consoleAssets, runSave, runAssets, validateAssets;
  double seconds = 10;
  std::vector<std::string> files;

  CLI::App* console = app.add_subcommand(
      "console", "Automation driver: one command per line on stdin, one JSON answer per line on stdout "
                 "(see docs/console.md; the command help lists them)");
  AddCommonOptions(*console, consoleOpts, consoleSave, consoleAssets);

  CLI::App* validate = app.add_subcommand(
      "validate", "Checks data files: scenes, templates and asset lists (a folder: every .json below it); the "
                  "first error of each file names the file, object path and field; exits 1 when any is bad");
  validate->add_option("FILES", files, "files or folders to check")->required();
  validate->add_option("--assets", validateAssets, "folder whose templates/ instances resolve against "
                                                   "(default: the game's data folder)");

  CLI::App* run = app.add_subcommand(
      "run", "Plays the game headless from its first scene and prints a summary; exits 1 when a scene fails to load. "
                 "With --bot a bot plays the chosen levels through the menus and exits 1 unless it won them all");
  run->add_option("--seconds", seconds, "seconds of game time to play (default 10)")->check(CLI::Range(0.0, 86400.0));
  AddCommonOptions(*run, runOpts, runSave, runAssets);
  bool bot = false;
  // These stay strings until a run needs them: the mode is parsed by ParseFamily and the levels by
  // sscanf below, each with its own usage error.
  std::string botMode = "classic", botLevels, botRecord, botReplay, botSummary;
  int botLevel = 1;
  ish::BotPlan plan;
  run->add_flag("--bot", bot, "a bot plays from the main menu through the real menus and levels");
  run->add_option("--mode", botMode, "with --bot: classic, tank, open, advanced, free or air (or 0 to 5; default classic)");
  run->add_option("--level", botLevel, "with --bot: the one level (task) to play, from 1")->check(CLI::Range(1, 999));
  run->add_option("--levels", botLevels, "with --bot: levels A-B to play one after another (e.g. 1-20)");
  run->add_option("--tier", plan.tier, "with --bot --mode advanced: the tier, 0 to 2")->check(CLI::Range(0, 2));
  run->add_option("--card", plan.card, "with --bot --mode air: the air card, 0 to 2")->check(CLI::Range(0, 2));
  run->add_option("--record", botRecord, "with --bot: write every input change to FILE, to replay the run");
  run->add_option("--replay", botReplay, "plays a recorded run again and checks it ends in the same state");
  run->add_option("--summary", botSummary, "with --bot: write the run's summary and tracks as JSON (for `ironshift map`)");

  std::string mapRun, mapOut, mapAssets;
  ish::MapOptions mapOpts;
  CLI::App* map = app.add_subcommand("map", "Draws a bot run (its --summary file) over a top-down picture of the level");
  map->add_option("RUN", mapRun, "the run's summary JSON")->required();
  map->add_option("--out", mapOut, "the PNG to write")->required();
  map->add_option("--size", mapOpts.size, "pixels along the longer side (default 1024)")->check(CLI::Range(64, 8192));
  map->add_option("--level", mapOpts.level, "draw only this entry of the run's levels (from 0; default all)");
  map->add_option("--assets", mapAssets, "folder holding scenes/ and templates/ (default: the game's data folder)");

  HostOptions playOpts;
  std::string playSave, playAssets, screenshot;
  ish::PlayOptions play;
  CLI::App* playCmd = app.add_subcommand(
      "play", "Plays the game in a window from its first scene: click buttons with the mouse, Escape goes back "
              "or pauses, closing the window quits; exits 1 when there is no display or a scene fails to load");
  playCmd->add_option("--data-dir", playSave, "save folder (default $XDG_DATA_HOME/ironshift or ~/.local/share/ironshift)");
  playCmd->add_option("--assets", playAssets, "folder holding scenes/ and templates/ (default: the game's data folder)");
  playCmd->add_option("--seed", playOpts.seed, "seed of the random source (default 1)");
  playCmd->add_option("--frames", play.frames, "stop after N frames (default: play until quit)")->check(CLI::NonNegativeNumber);
  playCmd->add_option("--screenshot", screenshot, "write the last frame as a PNG (needs --frames)");
  playCmd->add_option("--width", play.width, "window width in pixels (default 1280)")->check(CLI::Range(64, 16384));
  playCmd->add_option("--height", play.height, "window height in pixels (default 720)")->check(CLI::Range(64, 16384));
  playCmd->add_option("--script", play.script, "console commands (docs/console.md) run after the first scene loads");
  // The leading ! makes the flag store false, so --no-vsync switches play.vsync off.
  playCmd->add_flag("!--no-vsync", play.vsync, "draw frames as fast as they come instead of at the display's rate");
  playCmd->add_flag("--readout", play.readout, "start with the frame readout shown (F3 toggles it)");
  playCmd->add_option("--frame-dt", play.fixedDt, "fixed real seconds per frame instead of the measured frame time")
      ->check(CLI::Range(1e-4, 1.0));

  // On bad arguments or --help this macro prints the message and returns from main with CLI11's
  // exit code; nothing after it runs.
  CLI11_PARSE(app, argc, argv);

  if (*playCmd) {
    // Without a frame count the game plays until quit, so there is no fixed last frame to write.
    // Wrong usage exits with 2, a failure while running with 1.
    if (!screenshot.empty() && play.frames <= 0) {
      std::fprintf(stderr, "ironshift play: --screenshot needs --frames N\n");
      return 2;
    }
    // Asked before Host is built, so a missing display ends the command before any game data is
    // loaded.
    if (const char* why = ish::NoWindowReason()) {
      std::fprintf(stderr, "ironshift play: %s\n", why);
      return 1;
    }
    Resolve(playOpts, playSave, playAssets);
    play.screenshot = screenshot;
    ish::Host host(playOpts);
    return ish::Play(host, play);
  }

  if (*console) {
    Resolve(consoleOpts, consoleSave, consoleAssets);
    // Resolve and the clamp come first because Host takes its own copy of the options.
    ClampFrameDt(consoleOpts, "console");
    ish::Host host(consoleOpts);
    ish::console::Console c(host);
    std::ios::sync_with_stdio(false);
    return c.Run(std::cin, std::cout);
  }
  if (*validate) {
    if (!validateAssets.empty()) validateOpts.assets = validateAssets;
    ish::Host host(validateOpts);  // settings in memory: checking touches no save
    std::vector<std::filesystem::path> paths(files.begin(), files.end());
    ish::ValidationReport r = ish::ValidatePaths(host, paths);
    // Warnings and errors go to stderr, apart from the summary line on stdout. Warnings leave the
    // exit status alone: a build list naming an unwritten scene still gives 0.
    for (const std::string& w : r.warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
    for (const std::string& e : r.errors) std::fprintf(stderr, "%s\n", e.c_str());
    // The second number counts errors, so it includes paths that could not be found and are absent
    // from the first: one good file and one missing path print 1 checked, 1 bad.
    std::printf("validate: %zu file(s) checked, %zu bad\n", r.filesChecked, r.errors.size());
    return r.ok() ? 0 : 1;
  }
  if (*map) {
    std::ifstream in(mapRun);
    // The null callback and the false turn parse exceptions off: broken JSON gives a discarded
    // value, which is tested below.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ish::RunSummary summary;
    std::string err = !in ? mapRun + ": cannot open" : j.is_discarded() ? mapRun + ": not JSON" : ish::RunSummary::FromJson(j, summary);
    // Puts the file name in front of a message unless it is already there, so it does not appear
    // twice.
    if (!err.empty() && err.find(mapRun) == std::string::npos) err = mapRun + ": " + err;
    if (err.empty()) {
      // saveDir stays empty here, so settings are held in memory and the player's save folder is
      // not used for a map.
      HostOptions o;
      if (!mapAssets.empty()) o.assets = mapAssets;
      ish::Host host(o);
      err = ish::DrawRunMap(host, summary, mapOut, mapOpts);
    }
    if (!err.empty()) {
      std::fprintf(stderr, "ironshift map: %s\n", err.c_str());
      return 1;
    }
    std::printf("map: wrote %s\n", mapOut.c_str());
    return 0;
  }
  // Replay is tested first and returns, so --bot, --seconds, --seed and the other run options have
  // no effect with it; only --assets is used.
  if (!botReplay.empty()) {
    ish::RunRecord rec;
    if (std::string err = ish::RunRecord::Load(botReplay, rec); !err.empty()) {
      std::fprintf(stderr, "ironshift run --replay: %s\n", err.c_str());
      return 1;
    }
    HostOptions o;  // settings in memory: the recording carries the ones it started from
    if (!runAssets.empty()) o.assets = runAssets;
    ish::ReplayResult r = ish::Replay(rec, o);
    if (!r.error.empty()) {
      std::fprintf(stderr, "ironshift run --replay: %s\n", r.error.c_str());
      return 1;
    }
    std::printf("replay: %llu frames, end state %s (%s)\n", static_cast<unsigned long long>(rec.frames),
                r.end.digest.c_str(), r.same ? "the same as recorded" : ("recorded " + r.expected).c_str());
    // A replay that runs to the end but reaches another state is a failure as well, so a script
    // can compare runs by the exit status.
    return r.same ? 0 : 1;
  }
  // From here on the run uses the player's save folder, bot or not, unless --data-dir names
  // another.
  Resolve(runOpts, runSave, runAssets);
  ClampFrameDt(runOpts, "run");
  ish::Host host(runOpts);
  if (bot) {
    if (!ish::ParseFamily(botMode, plan.family)) {
      std::fprintf(stderr, "ironshift run: --mode must be classic, tank, open, advanced, free or air (or 0 to 5), not \"%s\"\n",
                   botMode.c_str());
      return 2;
    }
    // One level is a range with equal ends: --level 4 gives 4 to 4. If --levels is present it
    // replaces this.
    plan.first = plan.last = botLevel;
    if (!botLevels.empty()) {
      int a = 0, b = 0;
      char dash = 0, extra = 0;
      // The fourth conversion catches trailing text, so exactly three must succeed. "1-20" gives
      // 1, '-' and 20; "5" stops after one, "1-20x" reaches four, and "7-3" fails on b < a.
      if (std::sscanf(botLevels.c_str(), "%d%c%d%c", &a, &dash, &b, &extra) != 3 || dash != '-' || a < 1 || b < a || b > 999) {
        std::fprintf(stderr, "ironshift run: --levels must be A-B with 1 <= A <= B, not \"%s\"\n", botLevels.c_str());
        return 2;
      }
      plan.first = a, plan.last = b;
    }
    // The plan gets the seed the host was built with, so engine and bot agree on it.
    plan.seed = runOpts.seed;
    ish::BotRunOptions bo;
    bo.plan = plan;
    // count tells whether the option was typed. Left out, the bot gets 0 instead of the 10 that
    // seconds starts with, which applies to plain runs.
    bo.seconds = run->count("--seconds") ? seconds : 0;
    bo.record = botRecord;
    bo.summary = botSummary;
    ish::BotRunResult r = ish::RunBot(host, bo);
    std::fputs(r.summary.Format().c_str(), stdout);
    if (!r.error.empty()) {
      std::fprintf(stderr, "ironshift run --bot: %s\n", r.error.c_str());
      return 1;
    }
    // Playing through without an error is not enough: one level not won gives 1.
    return r.summary.AllWon() ? 0 : 1;
  }
  ish::RunReport r = ish::RunHeadless(host, seconds);
  std::fputs(ish::FormatReport(r).c_str(), stdout);
  // Only failed scene loads give 1; other logged errors appear in the report without changing the
  // status.
  return r.ok() ? 0 : 1;
}
