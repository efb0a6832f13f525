/*
 * Decides when skill dice light up and when a titan acts, and carries both out. Intercept tests
 * whether a phase has work and DoStart does it; each reads the board afresh, so nothing found by
 * the test is handed on. The titan executor's count of Intercept calls is the only state kept
 * here.
 */
#include "game/level/phases/upkeep_phases.h"

#include "framework/util/play_random_weighted.h"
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
    // The list is complete before the first dispatch, so a listener that changes a die's charge
    // cannot alter which dice are lit in this pass.
    for (const auto& activation : Pending())
        skillCharged->Dispatch(SkillChargePayload{activation.dice, false, activation.charge, true, false, {}});
    co_return;
}

plat::Ref<ITitanView> TitanPhaseExecutor::Titan() const {
    return gridController->GetOccupant<ITitanView>();
}

bool TitanPhaseExecutor::Intercept() {
    const bool titan = static_cast<bool>(Titan());
    // The count rises on every call, titan or not, so the first call gives false (0 > 0) even with
    // a titan present. An extra call would use up that free round.
    return round_++ > 0 && titan;
}

plat::Routine TitanPhaseExecutor::DoStart(plat::Ref<ITitanPhase>) {
    using kestrel::geom::Direction;
    plat::Ref<ITitanView> titan = Titan();
    if (!titan) co_return;
    const int width = gridController->Width();
    const int front = gridController->Height() - 1;
    // With a width of 6, a titan at x 0 checks column 5, and one at any other x checks column 0.
    const int farColumn = titan->Location().x == 0 ? width - 1 : 0;
    if (!titan->Stunned() && !gridController->GetOccupant(kestrel::geom::Coordinate{farColumn, front})) {
        titan->Mover().SetMoveDirection(titan->Location().x == 0 ? Direction::Right : Direction::Left);
        cascader->ForceCascade(titan);
        if (plat::Ref<OccupantSpawnSettings> spawn = titan->SpawnSettings()) {
            const kestrel::geom::Coordinate at = titan->Location();
            auto picks = plat::New<kestrel::util::PlayRandomWeighted>();
            spawn->Spawn([this](const TileOccupantSettingsHandle& handle,
                                kestrel::geom::Coordinate coord) { occupantCreator->Create(handle, coord); },
                         *picks, {at.x != 0 ? width - 1 : 0, at.y - 1});
        }
    }
    // A blocked titan still gains damage; a stunned one does not, though its target areas are
    // updated below either way.
    if (!titan->Stunned()) titan->IncreaseDamage(1);
    const float wait = titan->UpdateTargetAreas();
    if (wait > 0.0f) co_await plat::WaitSeconds(wait);
}

}  // namespace Harrowdel
