/*
 * Decides whether a pressed map level leads to the challenge question, and runs that question in
 * two steps. Each opening starts at the first step; its yes fades the content out, swaps in the
 * second question and fades back in, while its no stores a refusal. Only the second yes stores the
 * consent. One flag, set for the length of the fade, keeps the answers out until the buttons work
 * again.
 */
#include "game/meta/challenge/challenge_mode_prompt.h"

#include "framework/engine/toucher.h"
#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(ChallengeModePromptDialog, Dialog, bodyText, yesButton, yesButtonLabel, noButton, noButtonLabel,
              changeTime);
PLAT_REGISTER(ChallengeModePromptDialogMediator, plat::Component);

ChallengeOffer OfferFor(ChallengeModeState state, LevelType type, bool hardMode, int normalProgress, int sagaMapNumber,
                        int challengeStartLevel) {
    if (type != LevelType::Sagamap || hardMode) return ChallengeOffer::Plain;
    // With progress 24 and start level 20, level 25 passes (24 + 1 = 25, and 25 is not below 20)
    // and the state decides; levels 24 and 26 open plainly.
    if (normalProgress + 1 != sagaMapNumber || sagaMapNumber < challengeStartLevel) return ChallengeOffer::Plain;
    switch (state) {
        case ChallengeModeState::Query:
            return ChallengeOffer::Ask;
        case ChallengeModeState::Enabled:
            return ChallengeOffer::Challenge;
        default:
            return ChallengeOffer::Plain;
    }
}

// Undoes whatever an earlier showing left behind, such as a fade cut short with the content dim
// and the buttons off.
void ChallengeModePromptDialog::DoDirectOpen() {
    changing_ = false;
    SetContentAlpha(1.0f);
    SetButtonsInteractable(true);
    SetQueryPhase1();
}

void ChallengeModePromptDialog::SetQueryPhase1() {
    phase_ = 1;
    if (Lang) {
        SetTitle(Lang->ChallengeModeModal1Title());
        if (bodyText) bodyText->SetText(Lang->ChallengeModeModal1Description());
        if (yesButtonLabel) yesButtonLabel->SetText(Lang->ChallengeModeModal1ButtonYes());
        if (noButtonLabel) noButtonLabel->SetText(Lang->ChallengeModeModal1ButtonNo());
    }
    if (yesButton) {
        // Both questions share the buttons: without the removal, the first yes after a reopening
        // could also run the second question's handler and store the consent.
        yesButton->onClick.RemoveAllListeners();
        yesButton->onClick.AddListener(this, [this] { AnimateQueryChange(); });
    }
    if (noButton) {
        noButton->onClick.RemoveAllListeners();
        noButton->onClick.AddListener(this, [this] { DisableChallengeMode(); });
    }
}

void ChallengeModePromptDialog::SetQueryPhase2() {
    phase_ = 2;
    if (Lang) {
        SetTitle(Lang->ChallengeModeModal2Title());
        if (bodyText) bodyText->SetText(Lang->ChallengeModeModal2Description());
        if (yesButtonLabel) yesButtonLabel->SetText(Lang->ChallengeModeModal2ButtonYes());
        if (noButtonLabel) noButtonLabel->SetText(Lang->ChallengeModeModal2ButtonNo());
    }
    if (yesButton) {
        yesButton->onClick.RemoveAllListeners();
        yesButton->onClick.AddListener(this, [this] { EnableChallengeMode(); });
    }
    if (noButton) {
        noButton->onClick.RemoveAllListeners();
        // No answer: the question stays for the next time.
        noButton->onClick.AddListener(this, [this] { CloseWith(std::string()); });
    }
}

void ChallengeModePromptDialog::CloseWith(const std::string& action) {
    if (IDialogMediator* mediator = Mediator())
        mediator->Close(action);
    else
        CloseImmediately(action);
}

void ChallengeModePromptDialog::SetButtonsInteractable(bool interactable) {
    if (yesButton) yesButton->SetInteractable(interactable);
    if (noButton) noButton->SetInteractable(interactable);
    if (auto close = CloseDialogButton()) close->SetInteractable(interactable);
}

void ChallengeModePromptDialog::SetContentAlpha(float alpha) {
    plat::Ref<plat::RectTransform> content = Content();
    if (!content) return;
    // Without a canvas group the questions still change, just without a visible fade.
    if (auto group = content->GameObject().GetComponent<plat::CanvasGroup>()) group->SetAlpha(alpha);
}

void ChallengeModePromptDialog::AnimateQueryChange() {
    if (changing_) return;
    changing_ = true;
    SetButtonsInteractable(false);
    // Copied into the completion handler below, since this local is gone by the time the first
    // fade ends.
    auto fade = [this](float alpha) { SetContentAlpha(alpha); };
    plat::tween::Value(plat::Tweens(), this, 1.0f, 0.0f, changeTime, fade)
        .SetOwner(&GameObject())
        .OnComplete(this, [this, fade] {
            // The texts change at alpha 0, out of sight. At 0.18 seconds for each half the whole
            // change takes 0.36 seconds.
            SetQueryPhase2();
            plat::tween::Value(plat::Tweens(), this, 0.0f, 1.0f, changeTime, fade)
                .SetOwner(&GameObject())
                .OnComplete(this, [this] {
                    changing_ = false;
                    SetButtonsInteractable(true);
                });
        });
}

void ChallengeModePromptDialog::EnableChallengeMode() {
    if (changing_) return;
    // Stored before the close, so whoever reacts to the closing finds the new state. Without a
    // player record the dialog still closes with the same action.
    if (Player && Player->Data()) Player->Data()->challengeModeState = ChallengeModeState::Enabled;
    CloseWith(kEnabled);
}

void ChallengeModePromptDialog::DisableChallengeMode() {
    if (changing_) return;
    if (Player && Player->Data()) Player->Data()->challengeModeState = ChallengeModeState::Disabled;
    CloseWith(kDisabled);
}

}  // namespace Harrowdel
