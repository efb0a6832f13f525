// Due monster skills fire in priority order.
#pragma once

#include <cstdint>
#include <string>

#include <map>
#include <vector>

#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/monster_skill.h"
#include "game/level/core/occupant_creator.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/phases/monster_skill_charging_phase.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

// The data half of the phase: plain fields hold the settings, and the getters show them read-only
// through IMonsterSkillPhase, the one view of them that MonsterSkillPhaseExecutor is written
// against. Virtual inheritance keeps a single IMonsterSkillPhase base however many paths lead to
// it.
class MonsterSkillPhase : public Phase, public virtual IMonsterSkillPhase {
  public:
    float skillDelay = 0.0f;
    float activationDelay = 0.0f;
    std::int32_t activateSkillCharge = 0;
    EffectHandle activateIndicatorEffect;

    float SkillDelay() const override { return skillDelay; }
    float ActivationDelay() const override { return activationDelay; }
    std::int32_t ActivateSkillCharge() const override { return activateSkillCharge; }
    // Empty when the handle holds no effect, so a caller has to test the result before playing it.
    plat::Ref<IEffect> ActivateIndicatorEffect() const override { return RefOf(activateIndicatorEffect); }
};

class IEffector;

// One executor and the occupants it fires for.
template <class O>
struct MonsterSkillExecution {
    plat::Ref<IMonsterSkillExecutor> executor;
    std::vector<plat::Ref<O>> occupants;

    // Both getters return references into this struct, so it must outlive their use. A routine
    // that waits needs a copy of its own, as InvokeHealthSkills has by taking its execution by
    // value.
    const plat::Ref<IMonsterSkillExecutor>& Executor() const { return executor; }
    const std::vector<plat::Ref<O>>& Occupants() const { return occupants; }
};

// Fires the due monster skills, highest priority first, then the health invocations that are due.
class MonsterSkillPhaseExecutor : public PhaseExecutor<IMonsterSkillPhase> {
  public:
    using Effectors = std::map<const ITileOccupantView*, plat::Ref<IEffector>>;

    plat::Inject<IGameRecorder> gameRecorder;
    plat::Inject<IGridController> gridController;
    plat::Inject<IOccupantSorter> occupantSorter;
    plat::Inject<MonsterSkillExecutorProvider> monsterSkillProvider;

    // PhaseSwitcher asks this just before Start; on false the phase is passed over, with no start
    // or end signal.
    bool Intercept() override;
    static bool CanInvoke(const plat::Ref<IMonsterView>& monster, const IHealthSkillInvocation& invocation);

    template <class O>
    std::vector<MonsterSkillExecution<O>> CollectExecutors(std::vector<plat::Ref<O>>& occupants);

  protected:
    plat::Routine DoStart(plat::Ref<IMonsterSkillPhase> phase) override;

  private:
    template <class O>
    plat::Ref<IMonsterSkillExecutor> InvokeSkill(const plat::Ref<IMonsterSkillExecutor>& executor,
                                                 const std::vector<plat::Ref<O>>& occupants);
    // The shared_ptr keeps the effector map alive while the routine is suspended, and lets several
    // routines work on one map.
    plat::Routine InvokeHealthSkills(MonsterSkillExecution<IMonsterView> execution,
                                     std::shared_ptr<Effectors> effectors);
    void ReturnMonsterZ(const plat::Ref<IEffector>& effector, const plat::Ref<ITileOccupantView>& occupant);
    // The map's keys are raw pointers, which keep no occupant alive.
    bool WaitForEffects(const std::vector<MonsterSkillExecution<ITileOccupantView>>& executions,
                        const Effectors& effectors) const;

    std::vector<plat::Ref<ITileOccupantView>> activateSkills_;
    std::vector<plat::Ref<IMonsterView>> activateHealthSkills_;
    // Made once with the executor and reused by its later runs; the dice reference it is given is
    // empty.
    plat::Ref<IDamageContext> damageContext_ = plat::New<DamageContext>(plat::Ref<IDiceView>(), true);
};

}  // namespace Harrowdel
