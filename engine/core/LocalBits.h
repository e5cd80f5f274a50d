#pragma once
// The 40 bytes of an object's local values (position, rotation, scale, packed as in a Transform
// and a Transform::Pose) compared bit for bit: -0 and 0 differ, a NaN equals itself.
#include <cstdint>
#include <cstring>

namespace ish {

// Nonzero where the two differ. In the compiler's own 16-byte vectors, two blocks and one word:
// a plain copy of the five words went through the stack first.
inline uint64_t LocalsDiffer(const void* x, const void* y) {
  using Block = uint64_t __attribute__((vector_size(16)));
  const auto* a = static_cast<const unsigned char*>(x);
  const auto* b = static_cast<const unsigned char*>(y);
  Block a0, a1, b0, b1;
  uint64_t a2, b2;
  std::memcpy(&a0, a, 16);
  std::memcpy(&a1, a + 16, 16);
  std::memcpy(&a2, a + 32, 8);
  std::memcpy(&b0, b, 16);
  std::memcpy(&b1, b + 16, 16);
  std::memcpy(&b2, b + 32, 8);
  const Block d = (a0 ^ b0) | (a1 ^ b1);
  return d[0] | d[1] | (a2 ^ b2);
}

}  // namespace ish
