// Looping clips and sounds wrap their time by LoopRemainder, which must be fmod to the bit: at
// and beside whole loops, far into a long state, and for lengths with no exact double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Math.h"

using namespace ish;

TEST(LoopRemainder, IsFmodToTheBit) {
  std::vector<double> times = {0.0, -0.0, 0.25, 1.0, 2.0, 3.0, 1e-300, 5e9, 1e300, -1.5};
  for (double t = 0; t < 400; t += 1.0 / 60.0) times.push_back(t);
  for (int k = 1; k < 2000; k += 37) {
    times.push_back(std::nextafter(k * 0.7, 0.0));
    times.push_back(k * static_cast<double>(0.7f));
    times.push_back(std::nextafter(k * static_cast<double>(0.7f), 1e9));
  }
  for (float len : {1.0f, 0.7f, 0.6f, 2.6f, 1.0f / 3.0f, 1e-4f, 123456.7f}) {
    for (double t : times) {
      const double want = std::fmod(t, static_cast<double>(len)), got = LoopRemainder(t, len);
      ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << t << " in loops of " << len;
    }
  }
}

// The kept count of whole loops is carried through every time and length in turn: forward a
// frame at a time, back to the start, far ahead, negative, and on to another length.
TEST(LoopRemainder, AKeptLoopCountFromAnyTimeBeforeStillGivesFmodToTheBit) {
  std::vector<double> times = {0.0, 2.5, 0.1, -0.0, 7e8, 3.0, -1.5, 1e300, 4.0};
  for (double t = 0; t < 90; t += 1.0 / 60.0) times.push_back(t);
  for (int k = 1; k < 200; k += 7) times.push_back(std::nextafter(k * static_cast<double>(0.7f), k < 100 ? 0.0 : 1e9));
  double loops = 0;
  for (float len : {1.0f, 0.7f, 2.6f, 1.0f / 3.0f, 123456.7f, 0.7f}) {
    for (double t : times) {
      const double want = std::fmod(t, static_cast<double>(len)), got = LoopRemainder(t, len, loops);
      ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << t << " in loops of " << len << " after " << loops;
    }
  }
}
