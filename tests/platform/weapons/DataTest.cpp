/*
 * Puts one weapon, projectile or tween field out of bounds at a time and expects a message for
 * each; rates and lifetimes must exceed 0, while spread and blast radius may be 0.
 */
#include "tests/platform/FieldRefusals.h"

namespace ish::test {
namespace {

TEST(WeaponData, OutOfRangeNumbersAreRefusedNamingFileObjectAndField) {
  // Values are written as JSON text, so the two names carry their own quotes.
  ExpectFieldRefusals("template", "BadGun", "Robot", "GunA",
                      {
                          {"ProjectileWeapon", "rate", "-2", "must be above 0"},
                          {"RayWeapon", "rate", "0", "must be above 0"},
                          {"Projectile", "lifetime", "0", "must be above 0"},
                          {"RayWeapon", "spread", "-1", "must be 0 or more"},
                          {"Projectile", "blastRadius", "-3", "must be 0 or more"},
                          {"ScaleTween", "easetype", "\"wobbly\"", "unknown ease type"},
                          {"ScaleTween", "loopType", "\"bounce\"", "unknown loop type"},
                      });
}

}  // namespace
}  // namespace ish::test
