/*
 * Wires up the turn for one level: the execution order and a single executor provider go in as
 * ready values, then each kind of phase is tied to its data class and executor, and last come the
 * signals and the switcher. The phases of the order decide what is really bound, because a kind
 * the order lacks is passed over without an error. The switcher, its signals, blockers and latch
 * share one instance each, which is how separate parts of the level reach the same turn.
 */
#include "game/level/phases/phase_bindings.h"

#include "game/level/core/level_signals.h"
#include "game/level/phases/attack_phase.h"
#include "game/level/phases/cascade_phases.h"
#include "game/level/phases/combo_phase.h"
#include "game/level/phases/deactivation_phases.h"
#include "game/level/phases/defend_phase.h"
#include "game/level/phases/dice_phases.h"
#include "game/level/phases/end_phases.h"
#include "game/level/phases/highlight_phases.h"
#include "game/level/phases/level_end_latch.h"
#include "game/level/phases/locks_phase.h"
#include "game/level/phases/monster_skill_charging_phase.h"
#include "game/level/phases/monster_skill_phase.h"
#include "game/level/phases/phase_switcher.h"
#include "game/level/phases/recipe_phase.h"
#include "game/level/phases/recipe_refresh_phase.h"
#include "game/level/phases/start_phases.h"
#include "game/level/phases/tutorial_phase.h"
#include "game/level/phases/upkeep_phases.h"

namespace Harrowdel {

void BindPhases(kestrel::context::GameContext& context, const plat::Ref<ExecutionOrder>& order) {
    // Checked before anything is bound, so a failed call leaves the binder as it was. The calls
    // below dereference the order without testing it again.
    if (!order) throw std::invalid_argument("the level has no execution order");
    plat::InjectionBinder& binder = context.Injection();
    binder.Bind<IExecutionOrder>().ToValue(plat::Ref<IExecutionOrder>(order));
    // The provider resolves executors through this same binder, so it finds the bindings made
    // further down when an executor is first asked for.
    auto provider = plat::New<SingletonExecutorProvider<IPhaseExecutor, IPhase>>(plat::Ref(&binder));
    plat::Ref<PhaseExecutorProvider> phases(provider);
    // PhaseSwitcher injects this provider, and the lambdas in BindPhase hold the same one. Code
    // that injects an executor class therefore gets the instance the switcher runs, with the same
    // state; a second provider would break that.
    binder.Bind<PhaseExecutorProvider>().ToValue(phases);

    // In the order the kinds are listed for the level.
    BindPhase<IAttackPhase, AttackPhase, AttackPhaseExecutor>(binder, *order, phases);
    BindPhase<ICascadePhase, CascadePhase, CascadePhaseExecutor>(binder, *order, phases);
    BindPhase<ICollectPhase, CollectPhase, CollectPhaseExecutor>(binder, *order, phases);
    BindPhase<IComboPhase, ComboPhase, ComboPhaseExecutor>(binder, *order, phases);
    // Called whether or not the order holds a combo phase, since BindPhase returns silently when
    // the phase is absent.
    BindComboExecutors(binder);
    BindPhase<IDefendPhase, DefendPhase, DefendPhaseExecutor>(binder, *order, phases);
    BindPhase<IDiceHighlightPhase, DiceHighlightPhase, DiceHighlightPhaseExecutor>(binder, *order, phases);
    BindPhase<IFirstTurnPhase, FirstTurnPhase, FirstTurnPhaseExecutor>(binder, *order, phases);
    BindPhase<IHealthPhase, HealthPhase, HealthPhaseExecutor>(binder, *order, phases);
    BindPhase<ILocksPhase, LocksPhase, LocksPhaseExecutor>(binder, *order, phases);
    BindPhase<IMonsterSkillChargingPhase, MonsterSkillChargingPhase, MonsterSkillChargingPhaseExecutor>(binder, *order,
                                                                                                        phases);
    BindPhase<IMonsterSkillPhase, MonsterSkillPhase, MonsterSkillPhaseExecutor>(binder, *order, phases);
    BindPhase<ILosePhase, LosePhase, LosePhaseExecutor>(binder, *order, phases);
    // The recipe phase runs as the wave, which also feeds the skill charge indicators.
    BindPhase<IRecipePhase, RecipePhase, RecipePhaseWaveExecutor>(binder, *order, phases);
    BindPhase<IRecipeRefreshPhase, RecipeRefreshPhase, RecipeRefreshPhaseExecutor>(binder, *order, phases);
    BindPhase<IRollPhase, RollPhase, RollPhaseExecutor>(binder, *order, phases);
    BindPhase<ISkillActivationPhase, SkillActivationPhase, SkillActivationPhaseExecutor>(binder, *order, phases);
    BindPhase<IShieldsHighlightPhase, ShieldsHighlightPhase, ShieldsHighlightPhaseExecutor>(binder, *order, phases);
    BindPhase<IShieldsDeactivationPhase, ShieldsDeactivationPhase, ShieldsDeactivationPhaseExecutor>(binder, *order,
                                                                                                     phases);
    BindPhase<IStartPhase, StartPhase, StartPhaseExecutor>(binder, *order, phases);
    BindPhase<IReadyDicePhase, ReadyDicePhase, ReadyDicePhaseExecutor>(binder, *order, phases);
    BindPhase<ISwordsDeactivationPhase, SwordsDeactivationPhase, SwordsDeactivationPhaseExecutor>(binder, *order,
                                                                                                  phases);
    BindPhase<ISwordsHighlightPhase, SwordsHighlightPhase, SwordsHighlightPhaseExecutor>(binder, *order, phases);
    BindPhase<IWinPhase, WinPhase, WinPhaseExecutor>(binder, *order, phases);
    BindPhase<ITutorialPhase, TutorialPhase, TutorialPhaseExecutor>(binder, *order, phases);
    BindPhase<ITitanPhase, TitanPhase, TitanPhaseExecutor>(binder, *order, phases);

    // Singletons, because a signal only works when sender and listener hold the same object; with
    // separate instances a dispatch would reach nobody.
    binder.Bind<PhaseStartSignal>().ToSingleton();
    binder.Bind<PhaseEndSignal>().ToSingleton();
    binder.Bind<PhaseYieldSignal>().ToSingleton();
    binder.Bind<PhaseResumeSignal>().ToSingleton();
    binder.Bind<PhaseLifecycleSignal>().ToSingleton();
    binder.Bind<PhaseSignals>().ToSingleton();
    // The switcher waits on this one object before each phase, so whoever wants to hold the turn
    // has to block on the same instance.
    binder.Bind<PhaseStartBlockers>().ToSingleton();
    // The switcher injects the latch as optional: with it bound, the cycle parks once the level
    // has ended.
    binder.Bind<LevelEndLatch>().ToSingleton();
    // The switcher subscribes to the level start in PostConstruct. Made lazily, it could miss that
    // signal and the turn would never begin.
    context.BindEagerSingleton<IPhaseSwitcher, PhaseSwitcher>();
}

}  // namespace Harrowdel
