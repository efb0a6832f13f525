/*
 * Registers the dice roll tuning type and its six fields with the platform's reflection.
 */
#include "game/level/board/dice/dice_roll_settings.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(DiceRollSettings, plat::Object, swipeThreshold, pressTimeThreshold, autoPlayDelay, autoLockChance,
              autoAimHoldTime, autoDiceTargetDraws);

}  // namespace Harrowdel
