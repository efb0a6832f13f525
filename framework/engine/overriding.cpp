/*
 * Registers five overriding kinds as records, each with its flag first and then its value under
 * the kind's own field name.
 */
#include "framework/engine/overriding.h"

#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace kestrel::engine {

PLAT_RECORD(OverridingBool, overriding, boolean);
PLAT_RECORD(OverridingInt, overriding, number);
PLAT_RECORD(OverridingFloat, overriding, number);
PLAT_RECORD(OverridingColor, overriding, color);
PLAT_RECORD(OverridingVector3, overriding, value);

}  // namespace kestrel::engine
