/*
 * Turns a collecting shard meter and a claimed quest into a dimmed text that a tap dismisses, and
 * ends the journal-button tutorial by giving the player a die. The two text tutorials share one
 * path: the listener tests its own conditions, asks Trigger last, stops listening, raises the text
 * over the dim, shows it and then accepts taps. Dim and text box both report taps, so a member
 * marks the lesson as open and the first tap clears it. The dim fades before HideAndComplete runs.
 */
#include "game/tutorials/meta/shard_tutorial.h"

#include "game/tutorials/meta/meta_tutorial_helpers.h"

namespace Harrowdel {

plat::Routine ShardTutorialExecutor::DoActivate() {
    collectSignal->AddListener(this, &ShardTutorialExecutor::OnCollect);
    co_return;
}

void ShardTutorialExecutor::OnCollect(plat::Ref<ITutorialShardMeter> meter) {
    // A missing meter, another context or a refused Trigger leaves the listener in place for the
    // next collect.
    if (!meter || meter->Context() != ShardMeterContext::Gacha || !Trigger()) return;
    meter_ = meter;
    // Paired with SetInterrupt(false) in OnDimClicked, which comes after the dim has faded;
    // without that call the meter would stay interrupted.
    meter_->SetInterrupt(true);
    collectSignal->RemoveListener(this, &ShardTutorialExecutor::OnCollect);
    Raise(*highlighter, Tutorial()->Dim(), {PopDownObject(*popDownText)})->Then(this, [this] {
        Show(true)->Then(this, [this] {
            highlighter->AddClickListener(this, [this] { OnDimClicked(); });
            popDownText->SetOnClick([self = plat::Ref<ShardTutorialExecutor>(this)] { self->OnDimClicked(); });
        });
    });
}

void ShardTutorialExecutor::OnDimClicked() {
    // meter_ doubles as the open flag: a second tap finds it null. The local copy carries the
    // meter into the fade's callback after the member is cleared.
    if (!meter_) return;
    popDownText->SetOnClick({});
    plat::Ref<ITutorialShardMeter> meter = meter_;
    meter_ = nullptr;
    highlighter->Unhighlight()->Then(this, [this, meter] {
        meter->SetInterrupt(false);
        HideAndComplete();
    });
}

ProgressRequirement SisterDieTutorialExecutor::RequireLevel() {
    return metaSettings.Get() ? metaSettings->SisterDieLevel() : ProgressRequirement{-1, ProgressionMode::Normal};
}

::Harrowdel::RequireProgress SisterDieTutorialExecutor::RequireProgress() const {
    // RequireLevel is not const, so the cast lets this const method use the same level; the call
    // just reads the settings.
    ProgressRequirement level = const_cast<SisterDieTutorialExecutor*>(this)->RequireLevel();
    return ::Harrowdel::RequireProgress(false, level.level, level.mode);
}

plat::Ref<plat::Promise<>> SisterDieTutorialExecutor::Scroll() {
    return metaCanvas->ScrollToPosition(0.0f, plat::Ease::InOutCubic);
}

void SisterDieTutorialExecutor::DoComplete() {
    MetaButtonTutorialExecutor<ISisterDieTutorial>::DoComplete();
    // The gift waits for the player promise, so it may come after the base class has completed the
    // tutorial.
    if (playerPromise.Get()) playerPromise->Then(this, &SisterDieTutorialExecutor::GiveSisterDie);
}

void SisterDieTutorialExecutor::GiveSisterDie(const SyncedPlayer& synced) {
    const std::string& name = availableDice->ZadozevaDiceHandle().DiceName();
    // Repeated completion adds no second die, and an empty name adds none.
    if (!synced || !synced->Data() || name.empty() || synced->Data()->HasDice(name)) return;
    playerModifications->AddDice(name, 1, 0);
    if (socialService.Get()) socialService->UpdateTotalPower();
    questService->Refresh();
}

::Harrowdel::RequireProgress SisterDieShardTutorialExecutor::RequireProgress() const {
    // Same rule as SisterDieTutorialExecutor::RequireLevel; change the two together.
    ProgressRequirement level =
        metaSettings.Get() ? metaSettings->SisterDieLevel() : ProgressRequirement{-1, ProgressionMode::Normal};
    return ::Harrowdel::RequireProgress(false, level.level, level.mode);
}

plat::Routine SisterDieShardTutorialExecutor::DoActivate() {
    changingScene->AddListener(this, &SisterDieShardTutorialExecutor::OnSceneChange);
    questService->QuestClaimed().AddListener(this, &SisterDieShardTutorialExecutor::OnQuestClaimed);
    co_return;
}

void SisterDieShardTutorialExecutor::OnQuestClaimed(const plat::Ref<IQuest>& quest) {
    if (!quest || quest->QuestId() != Tutorial()->QuestId() || !Trigger()) return;
    // Both listeners go before the raise, so another claim cannot start the lesson twice.
    StopListening();
    shown_ = true;
    // The tap ends it once the text is up: raising the dim and showing the text each start with no listeners.
    Raise(*highlighter, Tutorial()->Dim(), {PopDownObject(*popDownText)})->Then(this, [this] {
        Show(true)->Then(this, [this] {
            highlighter->AddClickListener(this, [this] { OnDimClicked(); });
            popDownText->SetOnClick([self = plat::Ref<SisterDieShardTutorialExecutor>(this)] { self->OnDimClicked(); });
        });
    });
}

void SisterDieShardTutorialExecutor::OnSceneChange() {
    StopListening();
}

void SisterDieShardTutorialExecutor::StopListening() {
    changingScene->RemoveListener(this, &SisterDieShardTutorialExecutor::OnSceneChange);
    questService->QuestClaimed().RemoveListener(this, &SisterDieShardTutorialExecutor::OnQuestClaimed);
}

void SisterDieShardTutorialExecutor::OnDimClicked() {
    if (!shown_) return;
    shown_ = false;
    popDownText->SetOnClick({});
    highlighter->Unhighlight()->Then(this, [this] { HideAndComplete(); });
}

}  // namespace Harrowdel
