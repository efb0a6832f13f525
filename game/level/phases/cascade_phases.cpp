/*
 * Runs the board's cascade frame by frame and then collects items from the front row. DoStart
 * keeps calling DoCascade, which subscribes OnState to the occupants that moved. When one stops on
 * the front row and is to be destroyed there, it enters dying_, goes through Collect, and leaves
 * the list in OnDetached. The loop ends only when the cascader is idle, dying_ is empty and
 * nothing is emerging, so that list is what holds the phase open.
 */
#include "game/level/phases/cascade_phases.h"

#include <algorithm>

#include "game/data/occupant_effects.h"
#include "game/effects/effector.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/core/titan_view.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(CascadePhase, Phase, normalEffect, titanEffect);
PLAT_REGISTER(CollectPhase, Phase, collectDelay);

plat::Routine CascadePhaseExecutor::DoStart(plat::Ref<ICascadePhase> phase) {
    dying_.clear();
    auto emerging = [this] { return gridController->Exists(OccupantState::Emerging); };
    while (emerging()) co_await plat::NextFrame();
    // Cleared once per run, not per step: a run plays at most one cascade effect.
    hasPlayedEffect_ = false;
    while (DoCascade(phase) || emerging()) co_await plat::NextFrame();
    isFirstCascade_ = false;
}

bool CascadePhaseExecutor::DoCascade(const plat::Ref<ICascadePhase>& phase) {
    // A non-empty dying_ keeps this returning true after the cascader has stopped, so the cascader
    // is still stepped while the last occupants detach.
    if (!cascader->Cascading() && dying_.empty()) return false;
    // The cascader's own list, valid until its next step: walk a copy, the state callbacks may step it again.
    const ICascader::Occupants movers = cascader->Update();
    PlayEffect(phase, movers);
    for (const auto& mover : movers) {
        if (!mover.IsReadable()) continue;
        mover->OccupantStateChange().AddListener(this, &CascadePhaseExecutor::OnState);
        plat::Ref<IOccupantFrame> frame = mover->OccupantFrame();
        if (frame)
            if (plat::Ref<IEffect> effect = frame->CascadeEffect()) frame->Play(effect, false);
    }
    return true;
}

void CascadePhaseExecutor::PlayEffect(const plat::Ref<ICascadePhase>& phase, const ICascader::Occupants& movers) {
    // The flag is set only when an effect really plays. With neither effect available, each later
    // step tries again.
    if (hasPlayedEffect_) return;
    // After the level's first cascade, a titan that moves shakes the board with its own effect.
    if (!isFirstCascade_)
        if (plat::Ref<IEffect> titanEffect = phase->TitanEffect())
            for (const auto& mover : movers)
                if (mover.IsReadable() && plat::Cast<ITitanView>(mover)) {
                    titanEffect->Play();
                    hasPlayedEffect_ = true;
                    return;
                }
    // Reached in a later cascade too when no titan is among the movers. If a normal effect exists,
    // the first step therefore settles the choice, and a titan that joins in a later step changes
    // nothing.
    if (plat::Ref<IEffect> effect = phase->NormalEffect()) {
        effect->Play();
        hasPlayedEffect_ = true;
    }
}

void CascadePhaseExecutor::OnState(plat::Ref<ITileOccupantView> occupant, OccupantState, OccupantState to) {
    // Only visibility changes here; the listener stays on because the occupant has yet to stop.
    if (to == OccupantState::TileReached) {
        occupant->SetVisibleOnGrid(gridController->IsVisible(occupant, false));
        return;
    }
    if (to != OccupantState::Stopped) return;
    occupant->OccupantStateChange().RemoveListener(this, &CascadePhaseExecutor::OnState);
    plat::Ref<OccupantEffects> effects = occupant->Effects();
    const bool visible = gridController->IsVisible(occupant, true);
    // Stays null when the occupant has no effects, is not visible or has no stop effect;
    // collection then starts at once instead of on completion.
    plat::Ref<IEffector> stop;
    if (effects && visible)
        if (plat::Ref<IEffect> effect = effects->StopEffect()) stop = effect->Play(occupant->Effectee());
    if (effects && visible)
        if (plat::Ref<IEffect> effect = effects->FrameStopEffect())
            if (plat::Ref<IOccupantFrame> frame = occupant->OccupantFrame()) frame->Play(effect, false);
    if (!gridController->IsOnFrontRow(occupant)) return;
    if (occupant->DestroyOnGroundZero()) {
        // Entered before the stop effect finishes, otherwise the phase could end while that effect
        // is still playing. The callback's captured reference keeps the occupant alive until then.
        dying_.push_back(occupant);
        if (stop) {
            stop->OnComplete(this, [this, occupant] { Collect(occupant); });
        } else {
            Collect(occupant);
        }
    } else if (plat::Ref<IMonsterView> monster = plat::Cast<IMonsterView>(occupant)) {
        monster->OnReachedGroundZero();
    }
}

void CascadePhaseExecutor::Collect(const plat::Ref<ITileOccupantView>& occupant) {
    occupantSorter->BringToFront(occupant);
    // Subscribed before the collect call, so a detachment that happens during the call is noticed
    // as well.
    occupant->OccupantStateChange().AddListener(this, &CascadePhaseExecutor::OnDetached);
    gridController->CollectOccupant(occupant);
}

void CascadePhaseExecutor::OnDetached(plat::Ref<ITileOccupantView> occupant, OccupantState, OccupantState to) {
    if (to != OccupantState::Detached) return;
    occupant->OccupantStateChange().RemoveListener(this, &CascadePhaseExecutor::OnDetached);
    auto found = std::find(dying_.begin(), dying_.end(), occupant);
    if (found != dying_.end()) dying_.erase(found);
}

bool CollectPhaseExecutor::Intercept() {
    return gridController->Exists<IItemView>([this](const plat::Ref<IItemView>& item) {
        return gridController->IsOnFrontRow(plat::Ref<ITileOccupantView>(item)) && item->DestroyOnGroundZero() &&
               OccupantStateExtensions::IsStationary(item->State()) && item->Attached();
    });
}

plat::Routine CollectPhaseExecutor::DoStart(plat::Ref<ICollectPhase> phase) {
    std::vector<plat::Ref<IItemView>> items;
    // The list is taken once, so items that arrive on the front row during the waits below are not
    // part of this run.
    gridController->GetFrontRow<IItemView>(
        items, [](const plat::Ref<IItemView>& item) { return item->DestroyOnGroundZero() && item->Attached(); });
    for (std::size_t i = 0; i < items.size(); ++i) {
        plat::Ref<ITileOccupantView> item(items[i]);
        occupantSorter->BringToFront(item);
        gridController->CollectOccupant(item);
        const float delay = phase->CollectDelay();
        // The wait falls between items and not after the last: three items with a delay of 0.5
        // take one second.
        if (i + 1 < items.size() && delay > 0.0f) co_await plat::WaitSeconds(delay);
    }
}

}  // namespace Harrowdel
