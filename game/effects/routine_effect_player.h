// The base of the kinds that run a play as a routine on the injected starter.
#pragma once

#include "framework/core/coroutine_starter.h"
#include "game/effects/effect_player.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

// A stop ends the routine of the current play; a kind with more to undo calls StopRoutine first.
template <class E>
class RoutineEffectPlayer : public SingleEffectPlayer<E> {
  public:
    plat::Inject<kestrel::context::ICoroutineStarter> coroutineStarter;

  protected:
    void DoStop() override { StopRoutine(); }
    void StopRoutine() {
        if (routine) coroutineStarter->Stop(routine);
        routine.Reset();
    }

    // The routine of the current play, empty when none runs.
    plat::RoutineHandle routine;
};

}  // namespace Harrowdel
