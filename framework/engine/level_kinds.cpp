/*
 * Hands the platform's enum macro the enumerator names of both level enums, in the header's order.
 */
#include "framework/engine/level_kinds.h"

#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_ENUM(ProgressionMode, Normal, Hard, Tutorial);
PLAT_ENUM(LevelType, Tutorial, Sagamap, Tournament, TimeMachine, DailyEvent, SpecialEvent, RecurringEvent, Adventure,
          Titan, Test);

}  // namespace Harrowdel
