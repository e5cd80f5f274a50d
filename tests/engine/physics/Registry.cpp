/*
 * Runs the ISH_COMPONENT macro on ContactLog inside the test namespace.
 */
#include "PhysicsFixture.h"

namespace ish::test {
ISH_COMPONENT(ContactLog)
}
