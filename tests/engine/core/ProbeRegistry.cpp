/*
 * Expands ISH_COMPONENT for Probe once, outside the header that several tests include.
 */
#include "Probe.h"

namespace ish::test {
ISH_COMPONENT(Probe)
}
