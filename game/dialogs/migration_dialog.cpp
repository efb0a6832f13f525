/*
 * Pages through a list of messages with one bottom button and shows the gold and diamond amounts
 * once the last page is in. DoDirectOpen stores the pages and amounts in the dialog, then the
 * mediator's OnPreOpen resets its position. From then on each click runs NextMessage until
 * Complete sets the completed flag, after which the same button closes the dialog.
 */
#include "game/dialogs/migration_dialog.h"

#include "framework/engine/toucher.h"
#include "game/data/game_settings.h"
#include "game/effects/effector.h"
#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(MigrationDialog, Dialog, migrationTitle, message, goldReward, diamondReward, goldRewardAmount,
              diamondRewardAmount, showMessage, hideMessage, showReward, rewardLayout);

std::string WithClientVersion(std::string text) {
    const std::string marker = "X.Y.Z";
    const std::string version = GameSettings::ShortVersionString();
    // The search goes on behind the inserted version, so inserted text is never scanned again. In
    // "New X.Y.Z" the marker is at 4; with a version of five characters the next search starts at
    // 9.
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + version.size()))
        text.replace(at, marker.size(), version);
    return text;
}

plat::Ref<plat::GameObject> MigrationDialog::MessageContainer() const {
    return message ? plat::Ref<plat::GameObject>(&message->GameObject()) : plat::Ref<plat::GameObject>();
}

void MigrationDialog::SetCurrentMessage(const MigrationMessage& value) {
    // The stored message keeps its marker and only the label gets the version. OnPreOpen passes
    // the stored message itself back in, which this assignment leaves unchanged.
    currentMessage = value;
    if (message) message->SetText(WithClientVersion(value.text));
    SetBottomButtonText(value.buttonText);
}

void MigrationDialog::DoDirectOpen(std::string title, MigrationMessages openMessages, GameResources reward) {
    messages = std::move(openMessages);
    // An empty list shows a blank message, since front() must not be called on an empty vector.
    SetCurrentMessage(messages.empty() ? MigrationMessage() : messages.front());
    if (migrationTitle) migrationTitle->SetText(WithClientVersion(title));
    // Both holders start hidden, whatever an earlier opening left showing; ShowReward turns on
    // those with an amount above zero.
    if (goldReward) goldReward->GameObject().SetActive(false);
    if (goldRewardAmount) goldRewardAmount->SetText(std::to_string(reward.Gold()));
    if (diamondReward) diamondReward->GameObject().SetActive(false);
    if (diamondRewardAmount) diamondRewardAmount->SetText(std::to_string(reward.Diamonds()));
    goldRewardValue = reward.Gold();
    diamondRewardValue = reward.Diamonds();
}

void MigrationDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    // One listener for the bottom button: the next page while pages follow, closing once complete.
    if (auto button = view->BottomButton())
        button->onClick.AddListener(this, [this] {
            if (completed) {
                Close();
            } else {
                NextMessage();
            }
        });
}

// A dialog instance may be opened again: each opening starts at its first page.
void MigrationDialogMediator::Begin() {
    index = 0;
    completed = false;
    // With no page or a single one there is nothing to turn, so the reward shows at once and the
    // first click closes.
    if (view->Messages().size() < 2) Complete();
}

plat::Ref<plat::Promise<>> MigrationDialogMediator::OnPreOpen(bool reshow) {
    // A reshow keeps index and completed, so the dialog goes on at the page it had reached.
    if (!reshow) Begin();
    view->SetCurrentMessage(view->CurrentMessage());
    return DialogMediator::OnPreOpen(reshow);
}

// The step may run inside this call or later, at the effect's end, so callers put whatever must
// follow it into the step itself.
void MigrationDialogMediator::PlayThen(const plat::Ref<Effect>& effect, plat::Ref<plat::GameObject> target,
                                       std::function<void()> then) {
    if (!effect || !target) {
        then();
        return;
    }
    effect->Play(target)->When(EffectLifecycle::End).Do(this, [then] { then(); });
}

void MigrationDialogMediator::NextMessage() {
    auto button = view->BottomButton();
    // Off until the new message is in, so a second click can't advance index in the middle of a
    // change.
    if (button) button->SetInteractable(false);
    ++index;
    if (index >= static_cast<int>(view->Messages().size())) return;
    MigrationMessage next = view->Messages()[static_cast<std::size_t>(index)];
    auto holder = view->MessageContainer();
    PlayThen(view->hideMessage, holder, [this, next, holder, button] {
        view->SetCurrentMessage(next);
        PlayThen(view->showMessage, holder, [this, next, button] {
            // With three different messages the first click brings in index 1 and the second index
            // 2, which completes; the third closes. Completing comes before the button is switched
            // on again, so the next click already finds the flag set.
            if (next == view->Messages().back()) Complete();
            if (button) button->SetInteractable(true);
        });
    });
}

void MigrationDialogMediator::Complete() {
    completed = true;
    ShowReward();
}

void MigrationDialogMediator::ShowReward() {
    auto show = [this](const plat::Ref<plat::RectTransform>& holder) {
        if (!holder) return;
        holder->GameObject().SetActive(true);
        if (view->showReward) view->showReward->Play(plat::Ref<plat::GameObject>(&holder->GameObject()));
    };
    if (view->Diamonds() > 0) show(view->diamondReward);
    if (view->Gold() > 0) show(view->goldReward);
    // Switched off and on last, once the holders that take part in the layout are active.
    if (view->rewardLayout) {
        view->rewardLayout->SetEnabled(false);
        view->rewardLayout->SetEnabled(true);
    }
}

void BindMigrationDialog(DialogBinder& dialogs) {
    dialogs.BindDialog<IMigrationDialog, MigrationDialog, MigrationDialogMediator, MigrationDialogProxy>(
        "Dialogs/Migration/MigrationDialog");
}

}  // namespace Harrowdel
