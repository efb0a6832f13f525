/*
 * Leads the player from the opened guild dialog to the titan tab and then to a closing message.
 * Activation loads the dialog and listens for its opening; that handler finds the tab, raises it
 * above the dim and waits for a click on it. The click starts a coroutine that lets the slide
 * finish before the message is shown. Listeners are removed as their step ends, so the steps run
 * in one direction.
 */
#include "game/titans/screens/titan_battle_tutorial.h"

#include "game/tutorials/meta/meta_tutorial_helpers.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_engine.h"

namespace Harrowdel {

namespace {

// The tab the lesson points at: the guild's titan.
constexpr int kTitanTab = 1;

}  // namespace

::Harrowdel::RequireProgress TitanBattleMetaTutorialExecutor::RequireProgress() const {
    // The settings are optional; without them the requirement falls back to level -1 in Normal
    // mode.
    ProgressRequirement level =
        metaSettings.Get() ? metaSettings->GuildLevel() : ProgressRequirement{-1, ProgressionMode::Normal};
    return ::Harrowdel::RequireProgress(false, level.level, level.mode);
}

plat::Routine TitanBattleMetaTutorialExecutor::DoActivate() {
    // The listener is added only once the load has succeeded, while the routine itself returns
    // without waiting for it.
    guildDialog->LoadDialog(true)->Then(
        this, [this] { guildDialog->OnOpen().AddListener(this, &TitanBattleMetaTutorialExecutor::OnGuildDialogOpen); });
    co_return;
}

void TitanBattleMetaTutorialExecutor::OnGuildDialogOpen() {
    // Another lesson on the screen: the next opening of the dialog asks again.
    if (!Trigger()) return;
    guildDialog->OnOpen().RemoveListener(this, &TitanBattleMetaTutorialExecutor::OnGuildDialogOpen);
    tabs_ = guildDialog->TabButtons();
    // A missing tab bar, button root or parent ends the lesson here, before anything is
    // highlighted.
    plat::Ref<plat::GameObject> root = tabs_ ? tabs_->GetButtonRoot(kTitanTab) : nullptr;
    plat::Transform* parent = root ? root->Transform().Parent() : nullptr;
    if (!parent) {
        HideAndComplete();
        return;
    }
    handTarget_ = ObjectRef(&parent->GameObject());
    mask_ = handTarget_->GetComponent<plat::Mask>();
    SetMaskEnabled(true);
    Raise(*highlighter, Tutorial()->Dim(), {handTarget_, PopDownObject(*popDownText)})->Then(this, [this] {
        Show(true)->Then(this, [this] {
            if (tabs_) tabs_->TabClicked().AddListener(this, &TitanBattleMetaTutorialExecutor::OnTabClicked);
        });
    });
}

void TitanBattleMetaTutorialExecutor::OnTabClicked(int index) {
    if (index != kTitanTab) return;
    SetMaskEnabled(false);
    if (tabs_) tabs_->TabClicked().RemoveListener(this, &TitanBattleMetaTutorialExecutor::OnTabClicked);
    highlighter->Unhighlight(0.0f)->Then(this, [this] {
        HideTutorial(false);
        coroutineStarter->Start(ShowMessageWhenSettled());
    });
}

plat::Routine TitanBattleMetaTutorialExecutor::ShowMessageWhenSettled() {
    // Never in the frame of the click: the slide to the tab starts with it.
    co_await plat::NextFrame();
    // The content is fetched afresh on each pass, so a dialog that loses it ends the wait instead
    // of looping on.
    for (;;) {
        plat::Ref<plat::RectTransform> content = guildDialog->ContentRect();
        if (!content || !plat::Tweens().IsTweening(&content->GameObject())) break;
        co_await plat::NextFrame();
    }
    Raise(*highlighter, Tutorial()->Dim(), {PopDownObject(*popDownText)})->Then(this, [this] {
        // The message points at nothing: the hand goes with the tab's text.
        handTarget_.Reset();
        ClearHand();
        Show(Tutorial()->TitanBattleMessage(), Tutorial()->TitanBattleMessageLocation(), nullptr);
        messageShown_ = true;
        highlighter->AddClickListener(this, [this] { OnDimClicked(); });
        // The captured reference keeps the executor alive for as long as the text holds this
        // callback; OnDimClicked clears it.
        popDownText->SetOnClick([self = plat::Ref<TitanBattleMetaTutorialExecutor>(this)] { self->OnDimClicked(); });
    });
}

void TitanBattleMetaTutorialExecutor::OnDimClicked() {
    // The dim and the text both lead here, so the flag lets only the first tap finish the lesson.
    if (!messageShown_) return;
    messageShown_ = false;
    popDownText->SetOnClick({});
    highlighter->Unhighlight(0.0f)->Then(this, [this] { HideAndComplete(); });
}

void TitanBattleMetaTutorialExecutor::SetMaskEnabled(bool enabled) {
    if (mask_) mask_->SetEnabled(enabled);
}

}  // namespace Harrowdel
