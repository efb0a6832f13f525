// The in-level tutorials start between the phases that they name.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class TutorialPhase : public Phase, public virtual ITutorialPhase {
  public:
};

}  // namespace Harrowdel
