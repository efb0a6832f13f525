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

// Starts the in-level tutorial that is due at this point of the turn.
// TODO(tutorials): the in-level tutorials (their data, executors and provider) come with their own area; until then
// no tutorial is ever due.
class TutorialPhaseExecutor : public PhaseExecutor<ITutorialPhase> {
  public:
    bool Intercept() override { return false; }

  protected:
    plat::Routine DoStart(plat::Ref<ITutorialPhase>) override { co_return; }
};

}  // namespace Harrowdel
