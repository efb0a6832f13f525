/*
 * Winds down the turn's defences and attacks: sword dice lose their attacks and go to rest one at
 * a time, and the health bar's shields are reset unless the level stacks armor.
 */
#include "game/level/phases/deactivation_phases.h"

#include "game/data/level_meta.h"
#include "game/dice/dice_view.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(SwordsDeactivationPhase, Phase, deactivationDelay);
PLAT_REGISTER(ShieldsDeactivationPhase, Phase, deactivationDelay);

plat::Routine SwordsDeactivationPhaseExecutor::DoStart(plat::Ref<ISwordsDeactivationPhase> phase) {
    // Chosen before the first wait, so a die that changes during the waits is still put to rest.
    // Cursed dice are left out and keep their state.
    std::vector<plat::Ref<IDiceView>> swords;
    if (dice.Get())
        for (const auto& die : *dice.Get())
            if (die && die->Is(std::vector<FaceType>{FaceType::Sword}) && die->State() != DiceState::Cursed)
                swords.push_back(die);
    for (std::size_t i = 0; i < swords.size(); ++i) {
        const auto& die = swords[i];
        die->SetAttacks(0);
        die->SetState(DiceState::Resting);
        if (plat::Ref<IFaceView> face = die->ResultFace()) face->SetHighlight(false);
        if (die->DoubleSword()) die->SetDoubleSword({});
        if (i + 1 < swords.size() && phase->DeactivationDelay() > 0.0f)
            co_await plat::WaitSeconds(phase->DeactivationDelay());
    }
}

plat::Routine ShieldsDeactivationPhaseExecutor::DoStart(plat::Ref<IShieldsDeactivationPhase>) {
    plat::Ref<LevelMeta> level = gameRecorder->Level();
    // A missing level counts as one that does not stack armor.
    if (!level || !level->StackPlayerArmor()) healthBar->ResetShields(false);
    co_return;
}

}  // namespace Harrowdel
