/*
 * Reacts to two level signals by updating what the player sees on the board and the dice. A new
 * target first clears the outlines on the grid, then may draw one around the cells of the new
 * monster. A charge change drives the die's indicator and then switches the die's charged
 * particles. Both handlers return early when there is nothing to show.
 */
#include "game/level/board/target_commands.h"

#include "game/dice/dice_view.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/outline_view.h"
#include "platform/particles/particle_system.h"

namespace Harrowdel {

using kestrel::geom::Coordinate;

void TargetCommand::Execute(const MonsterWrapper& target) {
    // Every outline on the board goes, not only the previous target's.
    std::vector<plat::Ref<IOutlineView>> outlines;
    gridController->Grid()->GetCurrentOutlines(outlines);
    for (const auto& outline : outlines)
        if (outline) outline->Remove();

    // No monster means the target was cleared, so the board is left without outlines.
    const plat::Ref<IMonsterView>& monster = target.Monster();
    if (!monster) return;
    // An automatic target nothing is threatened by is not marked.
    if (!gameRecorder->PlayerTargeted() && battleRules->GetThreatLevel(monster) < 1) return;
    std::vector<Coordinate> cells;
    monster->GetAllLocation(cells);
    plat::Ref<IOutlineView> view = outliner->Outline(TargetColor, false);
    if (!view) return;
    view->Outline(TargetIntensity, false, false, cells);
    // The marking moves with the monster and goes when it goes.
    view->SetParent(monster->Transform(), true);
}

namespace {

void ShowParticles(const plat::Ref<plat::ParticleSystem>& particles, bool show) {
    if (!particles) return;
    particles->GameObject().SetActive(show);
    if (show)
        particles->Play();
    else
        particles->Stop(true, plat::StopBehavior::StopEmittingAndClear);
}

}  // namespace

void SkillChargedCommand::Execute(const SkillChargePayload& payload) {
    const plat::Ref<IDiceView>& die = payload.dice;
    if (!die) return;
    plat::Ref<ISkillChargeIndicator> indicator = chargeIndicators->GetIndicator(die);
    if (!indicator || !indicator->GameObject().ActiveInHierarchy()) return;
    if (payload.execute) {
        // Emptying is not animated: with animate set, a chargeTo of 0 still passes false, while 1
        // passes true.
        plat::Ref<plat::Promise<>> charged = indicator->ChargeTo(payload.chargeTo, chargeIndicators->ChargeNumber(),
                                                                 payload.animate && payload.chargeTo >= 1);
        if (payload.chargePromise && charged) {
            // The callback holds its own reference, since the charge may end after the payload is
            // gone.
            plat::Ref<plat::IPromise<>> promise = payload.chargePromise;
            charged->Then(this, [promise] { promise->Resolve(); });
        }
    }
    // Fullness is judged by the requested amount, so the particles need not wait for the charge
    // animation.
    const bool full = indicator->Charged(payload.chargeTo);
    if (die->Charged() && !full) {
        ShowParticles(die->ChargedParticles(), false);
        return;
    }
    if (payload.activate && !die->Charged() && full && !die->Is(DiceState::Cursed)) {
        // The particles are cloned from the glow once and reused on later charges; a die without a
        // glow shows none.
        if (!die->ChargedParticles()) {
            if (plat::Ref<plat::ParticleSystem> glow = die->GlowParticles(); glow) {
                plat::Ref<plat::GameObject> copy = glow->GameObject().Clone();
                copy->Transform().SetParent(glow->GameObject().Transform().Parent(), false);
                die->SetChargedParticles(copy->GetComponent<plat::ParticleSystem>());
            }
        }
        ShowParticles(die->ChargedParticles(), true);
    }
}

}  // namespace Harrowdel
