// Sword dice and shields are wound down after the fight.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class SwordsDeactivationPhase : public Phase, public virtual ISwordsDeactivationPhase {
  public:
    float deactivationDelay = 0.0f;

    float DeactivationDelay() const override { return deactivationDelay; }
};

class ShieldsDeactivationPhase : public Phase, public virtual IShieldsDeactivationPhase {
  public:
    float deactivationDelay = 0.0f;

    float DeactivationDelay() const override { return deactivationDelay; }
};

}  // namespace Harrowdel
