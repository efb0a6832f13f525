// Bringing the dice to the player: readied one after another, then the wait for a real roll.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class ReadyDicePhase : public Phase, public virtual IReadyDicePhase {
  public:
    kestrel::util::Range readyDelay;

    const kestrel::util::Range& ReadyDelay() const override { return readyDelay; }
};

class RollPhase : public Phase, public virtual IRollPhase {
  public:
};

}  // namespace Harrowdel
