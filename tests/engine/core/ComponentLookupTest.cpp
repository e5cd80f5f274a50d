// GetComponent keeps what a cast found for each concrete type; the answers must stay those of
// dynamic_cast however the types interleave, for bases, for types reached through a second base
// (at an offset in the object), and for types the component is not.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Engine.h"

using namespace ish;

namespace {

struct Shape : Component {
  int sides = 0;
};
struct Box : Shape {};
struct Hurtable {
  virtual ~Hurtable() = default;
  int health = 7;
};
struct Crate : Box, Hurtable {};
struct Barrel : Component, Hurtable {};

// More concrete types than the kept answers have room for, so they push each other out.
template <int N>
struct Filler : Component {};
// In runs of 100: a longer fold is deeper than clang allows by default.
template <int From, int... N>
void AddFillerRun(GameObject& g, std::integer_sequence<int, N...>) {
  (g.AddComponent<Filler<From + N>>(), ...);
}
void AddFillers(GameObject& g) {
  AddFillerRun<0>(g, std::make_integer_sequence<int, 100>{});
  AddFillerRun<100>(g, std::make_integer_sequence<int, 100>{});
  AddFillerRun<200>(g, std::make_integer_sequence<int, 100>{});
}

template <class T>
T* Cast(const GameObject& g) {
  for (auto& c : g.components())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

}  // namespace

TEST(ComponentLookup, AnswersAreThoseOfTheCastHoweverTypesInterleave) {
  Engine e{EngineConfig{.echoLog = false}};
  std::vector<GameObject*> objects;
  for (int i = 0; i < 6; ++i) objects.push_back(e.CreateObject("O" + std::to_string(i)));
  AddFillers(*objects[0]);
  objects[0]->AddComponent<Crate>();
  objects[1]->AddComponent<Barrel>()->health = 3;
  objects[2]->AddComponent<Box>();
  objects[3]->AddComponent<Shape>();
  objects[4]->AddComponent<Crate>()->health = 11;
  AddFillers(*objects[5]);

  for (int round = 0; round < 3; ++round) {
    for (GameObject* g : objects) {
      SCOPED_TRACE(g->name);
      EXPECT_EQ(g->GetComponent<Hurtable>(), Cast<Hurtable>(*g));
      EXPECT_EQ(g->GetComponent<Shape>(), Cast<Shape>(*g));
      EXPECT_EQ(g->GetComponent<Box>(), Cast<Box>(*g));
      EXPECT_EQ(g->GetComponent<Crate>(), Cast<Crate>(*g));
      EXPECT_EQ(g->GetComponent<Barrel>(), Cast<Barrel>(*g));
      EXPECT_EQ(g->GetComponent<Filler<299>>(), Cast<Filler<299>>(*g));
      EXPECT_EQ(g->GetComponents<Hurtable>().size(), Cast<Hurtable>(*g) ? 1u : 0u);
    }
  }
  // Through the second base the object is reached at its offset, not at the component's address.
  ASSERT_NE(objects[4]->GetComponent<Hurtable>(), nullptr);
  EXPECT_EQ(objects[4]->GetComponent<Hurtable>()->health, 11);
  EXPECT_EQ(objects[1]->GetComponent<Hurtable>()->health, 3);
  EXPECT_EQ(objects[0]->GetComponent<Component>(), objects[0]->components().front().get());
}
