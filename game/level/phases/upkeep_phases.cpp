#include "game/level/phases/upkeep_phases.h"

#include "game/dice/dice_view.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(HealthPhase, Phase);
PLAT_REGISTER(SkillActivationPhase, Phase);
PLAT_REGISTER(TitanPhase, Phase);

std::vector<SkillActivationPhaseExecutor::PendingActivation> SkillActivationPhaseExecutor::Pending() {
    std::vector<PendingActivation> pending;
    // The indicators stand in the order of the dice.
    if (dice.Get())
        for (const auto& die : *dice.Get()) {
            if (!die) continue;
            plat::Ref<ISkillChargeIndicator> indicator = indicators->GetIndicator(die);
            if (indicator && die->Unique() && die->Skill() && !die->Charged() && indicator->Full())
                pending.push_back(PendingActivation{die, indicator->Max()});
        }
    return pending;
}

plat::Routine SkillActivationPhaseExecutor::DoStart(plat::Ref<ISkillActivationPhase>) {
    for (const auto& activation : Pending())
        skillCharged->Dispatch(SkillChargePayload{activation.dice, false, activation.charge, true, false, {}});
    co_return;
}

}  // namespace Harrowdel
