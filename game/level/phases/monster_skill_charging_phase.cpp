/*
 * Walks the visible monsters that have a skill and makes at most one change to each counter per
 * pass: switch it on, switch it off, refill it or take one off. Intercept counts the turns, which
 * hold back the countdown on the first one. The Should methods choose the change and the countdown
 * effect times it, so a number may still change after the routine has ended. A countdown at or
 * below the skill phase's limit pulses as due and is refilled when a later pass finds it there.
 */
#include "game/level/phases/monster_skill_charging_phase.h"

#include "framework/util/tween_lib.h"
#include "game/effects/effector.h"
#include "game/level/core/occupant_view.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(MonsterSkillChargingPhase, Phase, countdownEffect);

namespace {

// Null when there is no frame, so callers need just one check for a missing frame or counter.
plat::Ref<IOccupantCounter> CounterOf(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IOccupantFrame> frame = occupant->OccupantFrame();
    return frame ? frame->Counter() : plat::Ref<IOccupantCounter>();
}

}  // namespace

bool MonsterSkillChargingPhaseExecutor::Intercept() {
    // Counts up whatever the answer is, so a second call in the same turn would let the countdown
    // start early.
    ++turns_;
    std::vector<plat::Ref<ITileOccupantView>> visible;
    // This test is wider than GetOccupantsWithSkills: it lets skills that activate on destroy
    // through, so the phase can start and find nothing to change.
    gridController->GetVisibleOccupants<ITileOccupantView>(
        visible, [](const plat::Ref<ITileOccupantView>& o) { return o->Attached() && o->Skill() && !o->Silenced(); });
    return !visible.empty();
}

void MonsterSkillChargingPhaseExecutor::GetOccupantsWithSkills(std::vector<plat::Ref<ITileOccupantView>>& result) {
    gridController->GetOccupants<ITileOccupantView>(result, [this](const plat::Ref<ITileOccupantView>& o) {
        plat::Ref<MonsterSkill> skill = o->Skill();
        return o->Attached() && skill && gridController->IsVisible(o->Location(), false) && !o->Silenced() &&
               !skill->ActivateOnDestroy();
    });
}

bool MonsterSkillChargingPhaseExecutor::ShouldEnableSkill(const plat::Ref<ITileOccupantView>& occupant,
                                                          IMonsterSkillExecutor& executor) {
    plat::Ref<IOccupantCounter> counter = CounterOf(occupant);
    plat::Ref<MonsterSkill> skill = occupant->Skill();
    if (!counter || !executor.Enableable() || counter->Enabled()) return false;
    // A ground-zero skill waits for the front row; any other just has to be visible.
    if (skill->CountDownInGroundZero()) return gridController->IsOnFrontRow(occupant);
    return gridController->IsVisible(occupant->Location(), false);
}

bool MonsterSkillChargingPhaseExecutor::ShouldDisableSkill(const plat::Ref<ITileOccupantView>& occupant,
                                                           IMonsterSkillExecutor& executor) {
    plat::Ref<IOccupantCounter> counter = CounterOf(occupant);
    if (counter && counter->Enabled() && !executor.Enableable()) return true;
    // Leaving the front row switches a ground-zero skill off even if its executor could still be
    // enabled.
    return occupant->Skill()->CountDownInGroundZero() && !gridController->IsOnFrontRow(occupant);
}

bool MonsterSkillChargingPhaseExecutor::ShouldResetSkill(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IOccupantCounter> counter = CounterOf(occupant);
    return counter && counter->Enabled() && Threshold() >= counter->CountDown();
}

bool MonsterSkillChargingPhaseExecutor::ShouldCountdown(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IOccupantCounter> counter = CounterOf(occupant);
    // The first turn takes nothing off, and a counter that is already due is left to the refill.
    if (turns_ <= 1 || !counter || !counter->Enabled() || Threshold() >= counter->CountDown()) return false;
    return !occupant->Skill()->CountDownInGroundZero() || gridController->IsOnFrontRow(occupant);
}

// Has to run after the countdown has changed: with a limit of 0, going from 1 to 0 pulses and
// going from 3 to 2 does not.
void MonsterSkillChargingPhaseExecutor::Pulse(const plat::Ref<ITileOccupantView>& occupant) {
    if (!occupant || Threshold() < occupant->SkillCountDown()) return;
    if (plat::Ref<IOccupantCounter> counter = CounterOf(occupant)) counter->Pulser().Pulse(counter->GameObject());
}

plat::Routine MonsterSkillChargingPhaseExecutor::DoStart(plat::Ref<IMonsterSkillChargingPhase> phase) {
    std::vector<plat::Ref<ITileOccupantView>> occupants;
    GetOccupantsWithSkills(occupants);
    plat::Ref<MonsterSkillChargingPhaseExecutor> self(this);
    for (const auto& occupant : occupants) {
        if (occupant->Silenced()) continue;
        plat::Ref<MonsterSkill> skill = occupant->Skill();
        plat::Ref<IMonsterSkillExecutor> executor = monsterSkillProvider->Executor(plat::Ref<IMonsterSkill>(skill));
        plat::Ref<IOccupantCounter> counter = CounterOf(occupant);
        if (!executor || !counter) continue;
        // The executor learns its occupant before the checks below ask it whether the skill can be
        // enabled.
        executor->SetOccupant(occupant);
        plat::Ref<IEffect> effect = phase->CountDownEffect();
        // Plays the countdown effect on the counter: the change shows at ReturnStart, the pulse follows the effect.
        auto play = [&](auto atReturn) {
            counter->Pulser().Cancel(counter->GameObject());
            if (!effect) {
                atReturn();
                Pulse(occupant);
                return;
            }
            // These callbacks can run after this loop step, and after the routine itself, so they
            // hold their own Refs to the occupant, the counter and the executor.
            plat::Ref<IEffector> effector = effect->Play(GameObjectRef(&counter->GameObject()));
            effector->When(EffectLifecycle::ReturnStart).Once(this, atReturn);
            effector->OnComplete(this, [self, occupant] { self->Pulse(occupant); });
        };
        // The first match decides, so a counter switched on in this pass is not also counted down,
        // and a due one is refilled rather than lowered further. With a limit of 0 and a duration
        // of 3, the passes go 3, 2, 1, 0 and then back to 3.
        if (ShouldEnableSkill(occupant, *executor)) {
            play([occupant, counter, skill] {
                counter->SetEnabled(true);
                // A counter marked as executed gets at least a full duration: 0 left and a
                // duration of 3 give 3, while 5 left stays 5.
                if (counter->Executed())
                    occupant->SetSkillCountDown(std::max(occupant->SkillCountDown(), skill->Duration()));
                counter->SetExecuted(false);
            });
        } else if (ShouldDisableSkill(occupant, *executor)) {
            counter->SetEnabled(false);
        } else if (ShouldResetSkill(occupant)) {
            counter->DeactivateIndicator();
            play([occupant, skill] { occupant->SetSkillCountDown(skill->Duration()); });
        } else if (ShouldCountdown(occupant)) {
            play([occupant, counter] {
                counter->SetExecuted(false);
                occupant->SetSkillCountDown(occupant->SkillCountDown() - 1);
            });
        }
    }
    co_return;
}

}  // namespace Harrowdel
