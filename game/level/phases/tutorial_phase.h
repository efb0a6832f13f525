// The in-level tutorials start between the phases that they name.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"
#include "game/tutorials/level/level_tutorials.h"

namespace Harrowdel {

class TutorialPhase : public Phase, public virtual ITutorialPhase {
  public:
};

// Starts the in-level tutorial that is due at this point of the turn, and records the one that has finished.
class TutorialPhaseExecutor : public PhaseExecutor<ITutorialPhase> {
  public:
    plat::InjectOptional<LevelTutorials> tutorials;

    bool Intercept() override { return tutorials.Get() && tutorials->Intercept(); }
    void OnLevelStart() override {
        if (tutorials.Get()) tutorials->OnLevelStart();
    }

  protected:
    plat::Routine DoStart(plat::Ref<ITutorialPhase>) override {
        if (tutorials.Get()) co_await tutorials->Start();
    }
};

}  // namespace Harrowdel
