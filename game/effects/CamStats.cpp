/*
 * Binds the follow-camera numbers to scene data; the code here only exposes them and does not act
 * on them.
 */
#include "game/effects/CamStats.h"

namespace ish {

ISH_COMPONENT(CamStats)

void CamStats::Bind(TypeBuilder<CamStats>& b) {
  b.Field("distance", &CamStats::distance)
      .Field("height", &CamStats::height)
      .Field("rotationDamping", &CamStats::rotationDamping)
      .Field("heightDamping", &CamStats::heightDamping);
}

}  // namespace ish
