// The designer's tuning of rolling and auto play in a level, one asset for the whole game.
#pragma once

#include "platform/core/object.h"

namespace Harrowdel {

class DiceRollSettings : public plat::Object {
  public:
    // The path the finger must travel, in the toucher's screen units, for a release to roll.
    float swipeThreshold = 100.0f;
    // The finger must leave its die within this many seconds of move reports.
    float pressTimeThreshold = 0.2f;
    // Auto play starts its turn this long after the roll phase began.
    float autoPlayDelay = 0.1f;
    // The chance that an auto-played turn locks dice.
    float autoLockChance = 0.25f;
    // How long auto play holds its aim on a target before it lets go.
    float autoAimHoldTime = 1.0f;
    // Random draws auto play makes for a die that a dice skill may aim at.
    int autoDiceTargetDraws = 10;
};

}  // namespace Harrowdel
