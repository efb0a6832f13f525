// Each turn grants locks and skill charge.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class LocksPhase : public Phase, public virtual ILocksPhase {
  public:
    std::int32_t locksToGive = 0;
    std::int32_t chargeToGive = 0;

    std::int32_t LocksToGive() const override { return locksToGive; }
    std::int32_t ChargeToGive() const override { return chargeToGive; }
};

}  // namespace Harrowdel
