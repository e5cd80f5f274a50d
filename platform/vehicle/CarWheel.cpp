/*
 * Ties a wheel's members to the field names that reflection uses, so a renamed member can keep its
 * name in data.
 */
#include "platform/vehicle/CarWheel.h"

#include "engine/core/GameObject.h"

namespace ish {

void CarWheel::Fields(StructBuilder<CarWheel>& b) {
  b.Field("model", &CarWheel::model)
      .Field("position", &CarWheel::position)
      .Field("radius", &CarWheel::radius)
      .Field("steer", &CarWheel::steer)
      .Field("drive", &CarWheel::drive)
      .Field("rear", &CarWheel::rear)
      .Field("modelOffset", &CarWheel::modelOffset);
}

}  // namespace ish
