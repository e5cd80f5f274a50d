#pragma once
#include <cstdint>
#include <random>

namespace ish {

// The one seedable source every draw comes from, so a run is repeatable.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  // [min, maxExclusive); returns min when the range is empty.
  int Range(int min, int maxExclusive);
  // [min, max] inclusive.
  float Range(float min, float max);
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace ish
