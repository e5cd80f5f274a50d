#pragma once
// Private to the physics module: what an object's world pose was last made from.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Math.h"

namespace ish {

class Transform;

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The local values of an object and of each parent up to its root when its pose was last read.
// While they all hold, under the same parents, the pose is the same to the bit, and the step
// need not walk the products again.
class PoseSource {
 public:
  bool Holds(const Transform& t) const;
  void Note(const Transform& t);
  void Forget() { levels_.clear(); }

 private:
  // A Transform's local position, rotation and scale lead it, 40 bytes in a row: a level keeps
  // them as they are and compares them as five words.
  static constexpr size_t kLocalBytes = 40;
  struct Level {
    const Transform* transform;
    uint64_t local[kLocalBytes / 8];
  };
  std::vector<Level> levels_;
};

}  // namespace ish
