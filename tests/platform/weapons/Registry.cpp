#include "WeaponsFixture.h"

namespace ish::test {
ISH_COMPONENT(DamageLog)
}  // namespace ish::test
