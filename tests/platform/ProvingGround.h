/*
 * Gives each test its own host with the Proving scene loaded, and a set of helpers that send one
 * console line and turn the JSON answer into values. Ok and Error are the two ways in: one expects
 * the command to succeed, the other expects a refusal and returns its text. The remaining helpers
 * go through Ok, so a failed command fails the test wherever it is used.
 */
#pragma once
// The proving-ground scene driven through the automation console, as a tester at a terminal
// would: `load Proving`, `place`, `input`, `advance`, `obj`.
#include <gtest/gtest.h>

#include <string>

#include "app/console/Console.h"
#include "app/host/Host.h"
#include "engine/core/Math.h"

namespace ish::test {

class ProvingGround : public ::testing::Test {
 protected:
  ProvingGround() : host(HostOptions{.saveDir = {}, .assets = {}}), console(host) {}
  void SetUp() override {
    Ok("load Proving");
    Ok("step 2");
  }

  // Parsing does not throw: a broken answer fails the expectation, and the caller gets an empty
  // object that it can still index.
  Json Ok(const std::string& line) {
    std::optional<std::string> answer = console.Execute(line);
    Json j = answer ? Json::parse(*answer, nullptr, false) : Json();
    EXPECT_TRUE(j.is_object() && j.value("ok", false)) << line << " -> " << (answer ? *answer : "(none)");
    return j.is_object() ? j : Json::object();
  }
  std::string Error(const std::string& line) {
    std::optional<std::string> answer = console.Execute(line);
    Json j = answer ? Json::parse(*answer, nullptr, false) : Json();
    // An answer without an "ok" field does not count as a refusal.
    EXPECT_TRUE(j.is_object() && !j.value("ok", true)) << line << " -> " << (answer ? *answer : "(none)");
    return j.is_object() ? j.value("error", "") : "";
  }
  Json Get(const std::string& path, const std::string& comp, const std::string& field) {
    return Ok("get " + path + " " + comp + " " + field)["value"];
  }
  Vec3 Position(const std::string& path) {
    const Json p = Ok("obj " + path)["position"];
    return p.is_array() && p.size() == 3 ? Vec3{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()} : Vec3{};
  }
  Vec3 Forward(const std::string& path) {
    const Json e = Ok("obj " + path)["euler"];
    if (!e.is_array() || e.size() != 3) return {};
    return Quat::Euler(e[0].get<float>(), e[1].get<float>(), e[2].get<float>()) * Vec3::Forward();
  }
  void Advance(double s) { Ok("advance " + std::to_string(s)); }

  // Declared before the console, which is built from it.
  Host host;
  console::Console console;
};

}  // namespace ish::test
