/*
 * Registers the two manual effect kinds together with their fields.
 */
#include "effect_fixture.h"

namespace Harrowdel::testing {
PLAT_REGISTER(ManualEffectInline, EffectInline, duration, instant, failInPlay);
PLAT_REGISTER(ManualEffect, Effect, manualEffect);
}  // namespace Harrowdel::testing
