// The monsters that can attack strike the player one by one.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class DefendPhase : public Phase, public virtual IDefendPhase {
  public:
    float monsterAttackDelay = 0.0f;

    float MonsterAttackDelay() const override { return monsterAttackDelay; }
};

}  // namespace Harrowdel
