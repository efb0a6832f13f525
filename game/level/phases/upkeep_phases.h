// Small phases of the turn: the health bar catches up, full skill dice light up, a titan takes its turn.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class HealthPhase : public Phase, public virtual IHealthPhase {
  public:
};

class SkillActivationPhase : public Phase, public virtual ISkillActivationPhase {
  public:
};

class TitanPhase : public Phase, public virtual ITitanPhase {
  public:
};

}  // namespace Harrowdel
