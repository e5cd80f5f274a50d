// What an engine holds besides its objects is freed with it, in an order a module can rely on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace ish;

namespace {
// This list is a function-local static that outlives the engines made here, so destructors can
// still write to it during teardown.
std::vector<std::string>& Seen() {
  static std::vector<std::string> seen;
  return seen;
}

struct Early : Module {
  int value = 42;
  ~Early() override;
  Engine* engine = nullptr;
};
struct Late : Module {
  Engine* engine = nullptr;
  ~Late() override {
    // Early was added first and so goes last, which is why this lookup still finds it while Late
    // is being destroyed.
    Early* e = engine->GetModule<Early>();
    Seen().push_back(e ? "late saw early " + std::to_string(e->value) : "late saw no early");
  }
};
// Defined after Late because GetModule needs the type declared. Late is already gone by now, so
// the lookup gives null.
Early::~Early() { Seen().push_back(engine->GetModule<Late>() ? "early saw late" : "early saw no late"); }
}  // namespace

TEST(OwnedState, ModulesGoLastAddedFirstAndNeverAnswerOnceGone) {
  Seen().clear();
  {
    Engine engine{EngineConfig{.echoLog = false}};
    engine.AddModule<Early>().engine = &engine;
    engine.AddModule<Late>().engine = &engine;
  }
  EXPECT_EQ(Seen(), (std::vector<std::string>{"late saw early 42", "early saw no late"}));
}

TEST(OwnedState, MadeOncePerEngineAndFreedWithIt) {
  struct Cache {
    int made = 0;
  };
  // A weak handle does not keep the cache alive, so expired() tells whether the engine has let go
  // of it.
  std::weak_ptr<Cache> kept;
  int calls = 0;
  {
    Engine a{EngineConfig{.echoLog = false}};
    auto make = [&] {
      ++calls;
      auto c = std::make_shared<Cache>();
      kept = c;
      return c;
    };
    Cache& first = a.Owned<Cache>(make);
    first.made = 7;
    // The second request must give back the same object without running make again.
    EXPECT_EQ(&a.Owned<Cache>(make), &first);
    EXPECT_EQ(calls, 1);

    Engine b{EngineConfig{.echoLog = false}};
    EXPECT_EQ(b.Owned<Cache>().made, 0) << "another engine has its own";
    EXPECT_FALSE(kept.expired());
  }
  EXPECT_TRUE(kept.expired()) << "freed with its engine, not kept for the life of the process";
}
