/*
 * Fires the monster skills that are due, first by countdown and then by low health and armor.
 * Intercept picks the monsters into two lists that DoStart copies, so it has to run first.
 * CollectExecutors sorts them by priority and groups them under executors, InvokeSkill starts one
 * group, and the effects go into a map by occupant that the final wait reads. Flags on each skill
 * decide how far it holds up the others. The recorder's damage context is swapped while the phase
 * runs.
 */
#include "game/level/phases/monster_skill_phase.h"

#include <algorithm>
#include <typeinfo>

#include "game/data/occupant_effects.h"
#include "game/effects/effector.h"
#include "game/effects/targeting_effect.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/core/occupant_view.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(MonsterSkillPhase, Phase, skillDelay, activationDelay, activateSkillCharge, activateIndicatorEffect);

namespace {

plat::Ref<IOccupantCounter> CounterOf(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IOccupantFrame> frame = occupant->OccupantFrame();
    return frame ? frame->Counter() : plat::Ref<IOccupantCounter>();
}

int PriorityOf(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<MonsterSkill> skill = occupant->Skill();
    return skill ? skill->Priority() : 0;
}

}  // namespace

// The percentages are fractions of the maximum and both limits must be met: 0.5 of 10 health
// passes at 5 but not at 6, and an armor share of 0 asks for no armor left. An invocation the
// monster has already used is refused.
bool MonsterSkillPhaseExecutor::CanInvoke(const plat::Ref<IMonsterView>& monster,
                                          const IHealthSkillInvocation& invocation) {
    if (monster->IsInvoked(&invocation)) return false;
    const float armor = invocation.ArmorPercentage() * static_cast<float>(monster->MaxArmor());
    const float health = invocation.HealthPercentage() * static_cast<float>(monster->MaxHealth());
    return static_cast<float>(monster->Armor()) <= armor && static_cast<float>(monster->Health()) <= health;
}

bool MonsterSkillPhaseExecutor::Intercept() {
    // Both lists are rebuilt on each call, so no monster carries over from an earlier turn.
    activateSkills_.clear();
    activateHealthSkills_.clear();
    const int threshold = Phase()->ActivateSkillCharge();
    std::vector<plat::Ref<ITileOccupantView>> visible;
    gridController->GetVisibleOccupants<ITileOccupantView>(visible);
    std::vector<const IHealthSkillInvocation*> invocations;
    for (const auto& occupant : visible) {
        // This comes before the attached check, so a monster that is not attached can still be
        // listed for a health skill, and one monster can land in both lists.
        if (plat::Ref<IMonsterView> monster = plat::Cast<IMonsterView>(occupant)) {
            monster->GetHealthSkillInvocations(invocations);
            if (std::any_of(invocations.begin(), invocations.end(),
                            [&](const IHealthSkillInvocation* i) { return i && CanInvoke(monster, *i); }))
                activateHealthSkills_.push_back(monster);
        }
        if (!OccupantStateExtensions::IsAttached(occupant->State())) continue;
        plat::Ref<IOccupantCounter> counter = CounterOf(occupant);
        // At or below the limit counts as due, but a disabled counter or a silenced occupant holds
        // the skill back however low the countdown is.
        if (counter && counter->Enabled() && !occupant->Silenced() && occupant->SkillCountDown() <= threshold)
            activateSkills_.push_back(occupant);
    }
    return !activateSkills_.empty() || !activateHealthSkills_.empty();
}

template <class O>
std::vector<MonsterSkillExecution<O>> MonsterSkillPhaseExecutor::CollectExecutors(
    std::vector<plat::Ref<O>>& occupants) {
    // Reorders the caller's list in place, highest priority first. std::sort promises no order
    // among equals, so skills of the same priority may fire in either order.
    std::sort(occupants.begin(), occupants.end(), [](const plat::Ref<O>& a, const plat::Ref<O>& b) {
        return PriorityOf(plat::Ref<ITileOccupantView>(a)) > PriorityOf(plat::Ref<ITileOccupantView>(b));
    });
    std::vector<MonsterSkillExecution<O>> executions;
    for (const auto& occupant : occupants) {
        // Checked again because the state may have moved on since Intercept: the health list is
        // collected after the countdown skills have been played.
        if (Phase()->ActivateSkillCharge() < occupant->SkillCountDown()) continue;
        // A monster with a health invocation need not have a counter at all: then it has no countdown to fire.
        plat::Ref<IOccupantCounter> counter = CounterOf(plat::Ref<ITileOccupantView>(occupant));
        if (!counter || !counter->Enabled()) continue;
        plat::Ref<MonsterSkill> skill = occupant->Skill();
        plat::Ref<IMonsterSkillExecutor> executor =
            skill ? monsterSkillProvider->Executor(plat::Ref<IMonsterSkill>(skill)) : nullptr;
        if (!executor) continue;
        executions.push_back(MonsterSkillExecution<O>{executor, {occupant}});
    }
    // Folds executions with the same kind of executor into one when that executor takes several
    // occupants. For A1, B, A2, where A allows it, A1 takes over A2's monsters and A2 is dropped,
    // which leaves A1 and B.
    std::vector<bool> merged(executions.size(), false);
    for (std::size_t e = 0; e < executions.size(); ++e) {
        if (merged[e] || !executions[e].executor->MultiExecute()) continue;
        const IMonsterSkillExecutor& first = *executions[e].executor;
        for (std::size_t f = 0; f < executions.size(); ++f) {
            if (f == e || merged[f] || executions[f].executor == executions[e].executor) continue;
            const IMonsterSkillExecutor& other = *executions[f].executor;
            // On references to polymorphic objects typeid compares their real classes, not the
            // interface they share.
            if (typeid(first) != typeid(other)) continue;
            auto& into = executions[e].occupants;
            into.insert(into.end(), executions[f].occupants.begin(), executions[f].occupants.end());
            executions[f].occupants.clear();
            merged[f] = true;
        }
    }
    std::vector<MonsterSkillExecution<O>> result;
    for (std::size_t i = 0; i < executions.size(); ++i)
        if (!merged[i]) result.push_back(std::move(executions[i]));
    return result;
}

// The template's body is in this source file, so code elsewhere can link against just these two
// instantiations.
template std::vector<MonsterSkillExecution<ITileOccupantView>> MonsterSkillPhaseExecutor::CollectExecutors(
    std::vector<plat::Ref<ITileOccupantView>>&);
template std::vector<MonsterSkillExecution<IMonsterView>> MonsterSkillPhaseExecutor::CollectExecutors(
    std::vector<plat::Ref<IMonsterView>>&);

// Starts one group and hands the same executor back. All occupants go into its list, but the
// activation effect plays for just the first one that has it, so a merged group shows it once.
template <class O>
plat::Ref<IMonsterSkillExecutor> MonsterSkillPhaseExecutor::InvokeSkill(
    const plat::Ref<IMonsterSkillExecutor>& executor, const std::vector<plat::Ref<O>>& occupants) {
    std::vector<plat::Ref<ITileOccupantView>> list;
    bool played = false;
    for (const auto& occupant : occupants) {
        plat::Ref<ITileOccupantView> view(occupant);
        list.push_back(view);
        if (played) continue;
        plat::Ref<ITileOccupantSettings> settings = view->Settings();
        plat::Ref<OccupantEffects> effects = settings ? settings->Effects() : nullptr;
        if (plat::Ref<IEffect> effect = effects ? effects->SkillActivationEffect() : nullptr) {
            effect->Play(view->Effectee());
            played = true;
        }
    }
    // The occupants are set first, so that Execute runs for this group and not for one set
    // earlier.
    executor->SetOccupants(list);
    executor->SetReady();
    executor->Execute();
    return executor;
}

// Undoes BringToFront. Without an effector the occupant goes back at once; otherwise it stays in
// front until the effect ends, or, for a targeting effect, until its source part ends.
void MonsterSkillPhaseExecutor::ReturnMonsterZ(const plat::Ref<IEffector>& effector,
                                               const plat::Ref<ITileOccupantView>& occupant) {
    if (!effector) {
        occupantSorter->Return(occupant);
        return;
    }
    plat::Ref<MonsterSkill> skill = occupant->Skill();
    plat::Ref<Effect> activate = skill ? skill->ActivateEffect() : nullptr;
    const bool targeting = activate && dynamic_cast<ITargetingEffect*>(activate.Get()) != nullptr;
    // The callback holds its own Refs to the sorter and the occupant, so it does not depend on
    // this executor.
    plat::Ref<IOccupantSorter> sorter = occupantSorter.Get();
    effector->When(EffectLifecycle(targeting ? EffectLifecycle::TargetingSourceEnd : EffectLifecycle::End))
        .Once(this, [sorter, occupant] { sorter->Return(occupant); });
}

// True means keep waiting. An execution is finished when its executor is done and, if its skill
// waits for effects, none of its occupants' effects is playing. With 2 of 3 finished the answer is
// true; with no executions 0 < 0 is false and the wait ends at once.
bool MonsterSkillPhaseExecutor::WaitForEffects(const std::vector<MonsterSkillExecution<ITileOccupantView>>& executions,
                                               const Effectors& effectors) const {
    std::size_t finished = 0;
    for (const auto& execution : executions) {
        if (!execution.executor->Done()) continue;
        plat::Ref<IMonsterSkill> skill = execution.executor->SkillBase();
        bool playing = false;
        if (skill && skill->WaitForEffect())
            for (const auto& occupant : execution.occupants) {
                // The map is keyed by plain pointers; the Refs in the executions keep those
                // occupants alive.
                auto found = effectors.find(occupant.Peek());
                if (found != effectors.end() && found->second && found->second->Playing()) playing = true;
            }
        if (!playing) ++finished;
    }
    return finished < executions.size();
}

plat::Routine MonsterSkillPhaseExecutor::InvokeHealthSkills(MonsterSkillExecution<IMonsterView> execution,
                                                            std::shared_ptr<Effectors> effectors) {
    // The monsters' own skill fires, on the executor the collecting gave them; an invocation only says when, how
    // long to wait and whether the drawing order is touched.
    const plat::Ref<IMonsterSkillExecutor> executor = execution.executor;
    std::vector<const IHealthSkillInvocation*> invocations;
    for (const auto& monster : execution.occupants) {
        monster->GetHealthSkillInvocations(invocations);
        // Tested when the monster's turn comes, since the waits for the monsters before it leave
        // time for its health or armor to change.
        std::erase_if(invocations, [&](const IHealthSkillInvocation* i) { return !i || !CanInvoke(monster, *i); });
        for (const IHealthSkillInvocation* invocation : std::vector(invocations)) {
            plat::Ref<IMonsterSkill> skill = invocation->Skill();
            InvokeSkill(executor, execution.occupants);
            // Marked before the wait, so CanInvoke refuses this invocation from here on.
            monster->Invoke(invocation);
            // The longer delay counts, not the sum: 0.5 and 1.2 wait 1.2.
            const float delay = std::max(Phase()->SkillDelay(), skill ? skill->ActivationEffectDelay() : 0.0f);
            if (delay > 0.0f) co_await plat::WaitSeconds(delay);
            plat::Ref<ITileOccupantView> view(monster);
            plat::Ref<IEffector> effector = executor->PlaySkillEffect(view);
            (*effectors)[view.Peek()] = effector;
            if (!skill || !skill->SkipSort()) ReturnMonsterZ(effector, view);
        }
    }
    co_await plat::WaitUntil(this, [executor] { return executor->Done(); });
}

plat::Routine MonsterSkillPhaseExecutor::DoStart(plat::Ref<IMonsterSkillPhase> phase) {
    // Put back after the last wait, so that skills and effects still running until then work under
    // this phase's context.
    const plat::Ref<IDamageContext> saved = gameRecorder->DamageContext();
    gameRecorder->SetDamageContext(damageContext_);
    auto effectors = std::make_shared<Effectors>();
    // A copy, because CollectExecutors sorts its argument in place.
    std::vector<plat::Ref<ITileOccupantView>> due = activateSkills_;
    const auto executions = CollectExecutors(due);
    plat::Ref<IMonsterSkillExecutor> previous;
    for (const auto& execution : executions) {
        plat::Ref<IMonsterSkill> skill = execution.executor->SkillBase();
        // Without this flag skills can overlap: the next one starts when the delays are over, even
        // if the previous executor is not done.
        if (previous && skill && skill->WaitForPrevious())
            co_await plat::WaitUntil(this, [previous] { return previous->Done(); });
        previous = execution.executor;
        for (const auto& occupant : execution.occupants) {
            // Pairs with ReturnMonsterZ below; both depend on the same SkipSort flag, so an
            // occupant brought to the front is also sent back.
            if (!skill || !skill->SkipSort()) occupantSorter->BringToFront(occupant);
            if (plat::Ref<IOccupantCounter> counter = CounterOf(occupant)) {
                counter->ActivateIndicator(phase->ActivateIndicatorEffect());
                // The charging phase reads this mark when it switches a counter on again and then
                // refills the countdown.
                counter->SetExecuted(true);
            }
        }
        if (phase->ActivationDelay() > 0.0f) co_await plat::WaitSeconds(phase->ActivationDelay());
        InvokeSkill(execution.executor, execution.occupants);
        const float delay = std::max(phase->SkillDelay(), skill ? skill->ActivationEffectDelay() : 0.0f);
        if (delay > 0.0f) co_await plat::WaitSeconds(delay);
        // An entry may be null; ReturnMonsterZ and WaitForEffects both check for that.
        for (const auto& occupant : execution.occupants)
            (*effectors)[occupant.Peek()] = execution.executor->PlaySkillEffect(occupant);
        // Here the running skill holds up whatever comes after it, while WaitForPrevious is the
        // choice of the skill that follows.
        if (skill && skill->BlockOtherSkills()) {
            plat::Ref<IMonsterSkillExecutor> executor = execution.executor;
            co_await plat::WaitUntil(this, [executor] { return executor->Done(); });
        }
        if (!skill || !skill->SkipSort())
            for (const auto& occupant : execution.occupants) ReturnMonsterZ((*effectors)[occupant.Peek()], occupant);
    }
    std::vector<plat::Ref<IMonsterView>> health = activateHealthSkills_;
    std::sort(health.begin(), health.end(), [](const plat::Ref<IMonsterView>& a, const plat::Ref<IMonsterView>& b) {
        return PriorityOf(plat::Ref<ITileOccupantView>(a)) > PriorityOf(plat::Ref<ITileOccupantView>(b));
    });
    // Each health group runs to its end before the next starts. The map is shared, so a monster's
    // health effect replaces its countdown entry and the wait below follows the newer one.
    for (auto& execution : CollectExecutors(health)) co_await InvokeHealthSkills(std::move(execution), effectors);
    // Covers the countdown executions; the health groups have already waited for their own
    // executors.
    co_await plat::WaitWhile(this, [this, executions, effectors] { return WaitForEffects(executions, *effectors); });
    gameRecorder->SetDamageContext(saved);
}

}  // namespace Harrowdel
