// The turn's bindings in the level scene: the execution order, the phase signals and their hub, the shared start
// blockers, the executor provider, each kind of phase with its executor, and the switcher made at launch.
#pragma once

#include "framework/core/game_context.h"
#include "game/data/executor.h"
#include "game/level/core/phase.h"

namespace Harrowdel {

using PhaseExecutorProvider = IExecutorProvider<IPhaseExecutor, IPhase>;

// Binds one kind of phase: the executor class E serves the data class P; I (the kind's interface) is bound to the
// order's phase of that class, and E to the very executor the switcher uses. A kind that the order does not hold is
// bound to nothing.
template <class I, class P, class E>
void BindPhase(plat::InjectionBinder& binder, IExecutionOrder& order,
               const plat::Ref<PhaseExecutorProvider>& provider) {
    plat::Ref<P> phase = order.GetPhase<P>();
    if (!phase) return;
    binder.Bind(typeid(P)).template To<E>();
    binder.Bind<I>().ToValue(plat::Ref<I>(phase));
    binder.Bind<E>().ToProvider(
        [provider, phase] { return provider->template ExecutorAs<E>(plat::Ref<IPhase>(phase)); });
}

// Everything the turn needs, bound in the level's context. Call once the battle services are bound; nothing is made
// before launch but the provider.
void BindPhases(kestrel::context::GameContext& context, const plat::Ref<ExecutionOrder>& order);

}  // namespace Harrowdel
