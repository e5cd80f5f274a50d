/*
 * Draws ranged numbers from the generator; an empty range returns min without drawing.
 */
#include "engine/core/Random.h"

namespace ish {

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // This distribution includes both ends, hence the minus one.
  std::uniform_int_distribution<int> d(min, maxExclusive - 1);
  return d(gen_);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  float v = d(gen_);
  return v > max ? max : v;
}

}  // namespace ish
