#pragma once
// Four-wide float lanes over Bullet's vectors, in the compiler's own vector types so any
// processor with four-wide instructions uses them. Bullet's pools do not keep 16-byte
// alignment in this build, so vectors are copied in and out, never cast.
#include <LinearMath/btVector3.h>

#include <cstring>

namespace ish::lanes {

using F4 = float __attribute__((vector_size(16)));
using I4 = int __attribute__((vector_size(16)));
static_assert(sizeof(btVector3) == sizeof(F4));

inline F4 Load(const btVector3& v) {
  F4 out;
  std::memcpy(&out, &v, sizeof out);
  return out;
}
// All four lanes as they are, the fourth included.
inline void Store(btVector3& v, F4 x) { std::memcpy(v.m_floats, &x, sizeof x); }

}  // namespace ish::lanes
