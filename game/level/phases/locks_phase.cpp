#include "game/level/phases/locks_phase.h"

#include <algorithm>

#include "game/data/level_meta.h"
#include "game/dice/dice_view.h"
#include "game/level/core/recipe_display.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(LocksPhase, Phase, locksToGive, chargeToGive);

namespace {

std::vector<plat::Ref<IDiceView>> UnchargedUnique(const LevelDiceViews& dice) {
    std::vector<plat::Ref<IDiceView>> result;
    if (dice)
        for (const auto& die : *dice)
            if (die && die->Unique() && !die->Charged()) result.push_back(die);
    return result;
}

}  // namespace

int LocksPhaseExecutor::LocksToGive() const {
    plat::Ref<LevelMeta> level = gameRecorder->Level();
    const int fallback = Phase()->LocksToGive();
    return level ? level->LocksPerTurn().GetValue(fallback) : fallback;
}

bool LocksPhaseExecutor::Intercept() {
    if (gameRecorder->Locks() < gameRecorder->MaxLocks()) return true;
    if (Phase()->ChargeToGive() < 1) return false;
    return !UnchargedUnique(dice.Get()).empty();
}

plat::Routine LocksPhaseExecutor::DoStart(plat::Ref<ILocksPhase> phase) {
    // The turn's locks fill up to the maximum. A grant the maximum would refuse whole gave nothing and floated "+0"
    // by the counter at every turn a die was still charging; a full counter now gets no grant and no number.
    const int room = std::max(gameRecorder->MaxLocks() - gameRecorder->Locks(), 0);
    const int give = std::min(LocksToGive(), room);
    if (give > 0) gameRecorder->UseLocks(-give, true, false);
    for (const auto& die : UnchargedUnique(dice.Get())) {
        plat::Ref<ISkillChargeIndicator> indicator = skillChargeIndicators->GetIndicator(die);
        if (!indicator) continue;
        const int chargeTo =
            indicator->Value() + std::min(indicator->Max() - indicator->Value(), phase->ChargeToGive());
        skillChargedSignal->Dispatch(SkillChargePayload{die, true, chargeTo, true, false, {}});
        // The ingredient flashes its match without keeping it.
        if (plat::Ref<IIngredient> ingredient = indicator->Ingredient()) {
            const bool matched = ingredient->Matched();
            ingredient->Match({});
            ingredient->SetMatched(matched);
        }
    }
    co_return;
}

}  // namespace Harrowdel
