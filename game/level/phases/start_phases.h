// The start of every turn and the level's first turn.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class StartPhase : public Phase, public virtual IStartPhase {
  public:
};

class FirstTurnPhase : public Phase, public virtual IFirstTurnPhase {
  public:
};

}  // namespace Harrowdel
