/*
 * Lights the rolled faces as a coroutine and switches which of the locker, the roller and the
 * examiner may act on the dice. Locking, Rolling and Examining share one pattern: each writes the
 * block flags of all three services, then hands its own service to Route. The last call therefore
 * decides, and flags set by an earlier one do not survive it.
 */
#include "game/level/board/dice/dice_interaction.h"

#include "game/level/core/phase_kinds.h"

namespace Harrowdel {

plat::Routine DiceHighlighter::Highlight() {
    plat::Ref<IDiceHighlightPhase> phase = executionOrder->GetPhase<IDiceHighlightPhase>();
    return Highlight(phase ? phase->HighlightDelay() : 0.0f, 0.0f);
}

// Faces are collected before the first wait, so dice that are cursed, show no face or are already
// lit cost no delay. Three faces at 0.2 s wait twice, 0.4 s in all, before delayAfter.
plat::Routine DiceHighlighter::Highlight(float individualDelay, float delayAfter) {
    plat::Ref<IDiceHighlightPhase> phase = executionOrder->GetPhase<IDiceHighlightPhase>();
    if (phase && audioPlayer)
        if (SoundClipPtr sound = phase->HighlightSound()) audioPlayer->Play(sound->Clip(), "Sfx", 0.0f);
    std::vector<plat::Ref<IFaceView>> faces;
    if (const LevelDiceViews& list = dice.Get())
        for (const auto& die : *list) {
            if (!die || die->Is(DiceState::Cursed)) continue;
            plat::Ref<IFaceView> face = die->ResultFace();
            if (face && !face->Highlight()) faces.push_back(face);
        }
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (faces[i]) faces[i]->SetHighlight(true);
        if (i + 1 < faces.size() && individualDelay > 0.0f) co_await plat::WaitSeconds(individualDelay);
    }
    if (delayAfter > 0.0f) co_await plat::WaitSeconds(delayAfter);
}

void DiceInteraction::Route(plat::Ref<ITouchCallback<IDiceView>> receiver, bool exclusive,
                            const std::vector<plat::Ref<IDiceView>>& dice) {
    if (exclusive) {
        diceTargeter->Add(receiver, dice);
        return;
    }
    for (const auto& die : dice) diceTargeter->Remove(receiver, die);
}

// Locking(true, true, dice) frees the locker and blocks the other two; with exclusive false it
// frees all three; with enabled false only the locker is blocked.
void DiceInteraction::Locking(bool enabled, bool exclusive, const std::vector<plat::Ref<IDiceView>>& dice) {
    locker->SetBlocked(!enabled);
    roller->SetRollBlocked(enabled && exclusive);
    examiner->SetBlocked(enabled && exclusive);
    Route(plat::Cast<ITouchCallback<IDiceView>>(locker.Get()), exclusive, dice);
}

void DiceInteraction::Rolling(bool enabled, bool exclusive, const std::vector<plat::Ref<IDiceView>>& dice) {
    roller->SetRollBlocked(!enabled);
    locker->SetBlocked(enabled && exclusive);
    examiner->SetBlocked(enabled && exclusive);
    Route(plat::Cast<ITouchCallback<IDiceView>>(roller.Get()), exclusive, dice);
}

void DiceInteraction::Examining(bool enabled, bool exclusive, const std::vector<plat::Ref<IDiceView>>& dice) {
    examiner->SetBlocked(!enabled);
    locker->SetBlocked(enabled && exclusive);
    roller->SetRollBlocked(enabled && exclusive);
    Route(plat::Ref<ITouchCallback<IDiceView>>(examiner.Get()), exclusive, dice);
}

}  // namespace Harrowdel
