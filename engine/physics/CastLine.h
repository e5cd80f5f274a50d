#pragma once
#include <cstdint>

namespace ish {

// Kept by a caller that casts along nearly the same line step after step (a driver looking down
// its lane, a camera held behind a player standing still): the world's still shapes near a
// stretch of that line, so a cast lying within the stretch need not walk their tree. The
// answers are the same as without it. Plain data, copied with its owner; what it holds is the
// physics module's own.
struct CastLine {
  float reach = 2;          // how many of a cast's lengths the stretch goes on past its end; below 0:
                            // the stretch goes as far as the cast needed to look (to what it struck)
  uint64_t stamp = 0;       // the still shapes it was gathered from (0: nothing gathered)
  float radius = 0;         // of the casts it was gathered for
  float lo[3]{}, hi[3]{};   // a cast lying within this box is answered from `near`
  int count = 0;            // boxes in `near`; -1: too many there to keep
  const void* near[12]{};
};

}  // namespace ish
