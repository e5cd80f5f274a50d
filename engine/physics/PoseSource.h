#pragma once
// Private to the physics module: what an object's world pose was last made from.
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
  struct Level {
    const Transform* transform;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  std::vector<Level> levels_;
};

}  // namespace ish
