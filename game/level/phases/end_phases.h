// The ends of a level: the win and the loss.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class WinPhase : public Phase, public virtual IWinPhase {
  public:
    float victoryDelay = 0.0f;

    float VictoryDelay() const override { return victoryDelay; }
};

class LosePhase : public Phase, public virtual ILosePhase {
  public:
    float defeatDelay = 0.0f;

    float DefeatDelay() const override { return defeatDelay; }
};

}  // namespace Harrowdel
