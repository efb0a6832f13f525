/*
 * Runs the player's own profile screen and the buttons that open it. The mediator initialises the
 * view once the social service and the avatar feature are both ready, and from then on the view
 * keeps the edited avatar id and name to itself. Closing the dialog sends both values to the
 * social service, and a successful reply saves the player record. Name editing is polled in
 * Update, because the input field's outcome is read as a status and not received as an event.
 */
#include "game/social/profile/player_profile_dialog.h"

#include "game/meta/prelevel/prelevel_dialog.h"

#include <fmt/format.h>

#include "framework/core/log.h"
#include "game/data/game_settings.h"
#include "game/dialogs/dialog_stack.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(PlayerProfileDialog, Dialog, playerNameUI, nameInput, avatarFrame, defaultAvatarFrame, patronAvatarFrame,
              playerAvatar, levelText, powerText, changeAvatarButton, editNameButton, inviteButton, loginGroup,
              friendsList, avatarModal, scrollRect, leaveGuildButton, playerNameKeyboardPrompt, friendElements);
PLAT_REGISTER(PlayerProfileDialogMediator, plat::Component);
PLAT_REGISTER(PlayerProfileMenuButton, BlurAware, button, unlockable);
PLAT_REGISTER(PlayerProfileMenuButtonMediator, plat::Component);
PLAT_REGISTER(PlayerProfileButton, kestrel::engine::EngineComponent, button);
PLAT_REGISTER(PlayerProfileButtonMediator, plat::Component);

// --- The view ------------------------------------------------------------------------------------------------------

void PlayerProfileDialog::Init(ProfileRef profile, std::function<void()> invite,
                               const plat::Ref<IAvatarFeature>& avatars, std::function<void()> leaveGuild,
                               plat::Ref<ICensorHelper> censor) {
    profile_ = std::move(profile);
    censor_ = std::move(censor);
    invite_ = std::move(invite);
    leaveGuild_ = std::move(leaveGuild);
    // Needs profile_ set above, and fills avatarId_, which the picker's marking below looks up.
    UpdateProfile();
    if (editNameButton) editNameButton->onClick.AddListener(this, &PlayerProfileDialog::EditName);
    if (inviteButton)
        inviteButton->onClick.AddListener(this, [this] {
            if (invite_) invite_();
        });
    if (leaveGuildButton)
        leaveGuildButton->onClick.AddListener(this, [this] {
            if (leaveGuild_) leaveGuild_();
        });
    // Settled at compile time: only a build with IsChina set switches these elements off.
    if constexpr (GameSettings::IsChina) {
        for (auto& element : friendElements)
            if (element) element->SetActive(false);
    }
    // The entries must exist before an avatar can be marked; without an avatar feature the picker
    // gets an empty list.
    if (avatarModal) avatarModal->Init(avatars ? avatars->Avatars() : std::vector<Avatar>{});
    // No social-media account is logged in to in this edition, so no picture of one joins the picker.
    if (loginGroup) loginGroup->SetActive(false);
    if (avatarModal) {
        // Marked before the picker is heard, so that the current avatar does not count as a choice.
        avatarModal->SelectAvatar(avatarId_);
        if (changeAvatarButton) changeAvatarButton->onClick.AddListener(avatarModal.Get(), &AvatarModal::OpenModal);
        avatarModal->OnClose.AddListener(this, &PlayerProfileDialog::UpdateAvatar);
    }
    OnClose().AddListener(this, &PlayerProfileDialog::OnDialogClosed);
}

// Reads everything afresh from the profile and so overwrites an avatar or name chosen but not yet
// saved. Before Init has run profile_ is null and only the friends list is refreshed.
void PlayerProfileDialog::UpdateProfile() {
    if (profile_) {
        avatarId_ = profile_->AvatarId();
        name_ = profile_->Name();
        if (playerNameUI) plat::SetPlainText(*playerNameUI, name_);
        if (levelText) levelText->SetText(Lang ? Lang->ProfileLevel(profile_->PlayerLevel()) : "");
        if (powerText) powerText->SetText(std::to_string(profile_->TotalPower()));
        if (playerAvatar) playerAvatar->SetSprite(profile_->Avatar());
        if (avatarFrame) avatarFrame->SetSprite(profile_->Patron() ? patronAvatarFrame : defaultAvatarFrame);
    }
    RefreshFriendsVisibility();
}

void PlayerProfileDialog::UpdateAvatar(const Avatar& avatar) {
    // A close of the picker with nothing marked reports no avatar: the one shown stays, rather than a blank.
    if (avatar.Id().empty()) return;
    // Only the view changes here; the profile learns of the choice when the dialog closes.
    avatarId_ = avatar.Id();
    if (playerAvatar) playerAvatar->SetSprite(avatar.Sprite());
}

void PlayerProfileDialog::LeaveButtonVisible(bool visible) {
    if (leaveGuildButton) leaveGuildButton->GameObject().Transform().Parent()->GameObject().SetActive(visible);
}

bool PlayerProfileDialog::HasVisibleFriends() const {
    if (!friendsList) return false;
    // RefreshFriendsVisibility switches the list itself off, so the test has to go by each child's
    // own flag; a flag that depended on the list would keep it hidden for good.
    for (plat::Transform* child : friendsList->Children())
        if (child->GameObject().ActiveSelf()) return true;
    return false;
}

void PlayerProfileDialog::RefreshFriendsVisibility() {
    if (friendsList) friendsList->GameObject().SetActive(HasVisibleFriends());
}

std::string PlayerProfileDialog::PlayerName() const {
    return playerNameUI ? name_ : std::string();
}

bool PlayerProfileDialog::IsEditingName() const {
    return keyboardOpen_;
}

// Puts the input field in the label's place and hands over to Update, which watches keyboardOpen_.
// Starting the previous status at Visible matters: a name confirmed before the first poll would
// otherwise not count as a change from Visible to Done and would be lost.
void PlayerProfileDialog::EditName() {
    if (!nameInput) return;
    nameInput->SetCharacterLimit(kNameLimit);
    nameInput->SetValue(PlayerName());
    if (plat::Text* placeholder = nameInput->Placeholder(); placeholder && Lang)
        placeholder->SetText(Lang->Get(playerNameKeyboardPrompt));
    nameInput->GameObject().SetActive(true);
    if (playerNameUI) playerNameUI->SetEnabled(false);
    nameInput->ActivateInputField();
    // The old name stands marked: typing replaces it, and the arrow keys keep it to edit.
    nameInput->SelectAll();
    keyboardOpen_ = true;
    keyboardPrevStatus_ = KeyboardStatus::Visible;
}

// Done and Cancelled are asked before Visible, so a finished edit reports its outcome even if the
// field is still showing. A missing field counts as lost focus, which makes Update end the edit.
PlayerProfileDialog::KeyboardStatus PlayerProfileDialog::CurrentKeyboardStatus() const {
    if (!nameInput) return KeyboardStatus::LostFocus;
    if (nameInput->Done()) return KeyboardStatus::Done;
    if (nameInput->Cancelled()) return KeyboardStatus::Cancelled;
    return nameInput->Visible() ? KeyboardStatus::Visible : KeyboardStatus::LostFocus;
}

void PlayerProfileDialog::Update() {
    Dialog::Update();
    if (!keyboardOpen_) return;
    const KeyboardStatus status = CurrentKeyboardStatus();
    // Visible to Done is the one change that takes the typed name. Visible to Cancelled or
    // LostFocus goes on to CloseKeyboard with name_ untouched, and Visible to Visible keeps the
    // edit running.
    if (keyboardPrevStatus_ == KeyboardStatus::Visible && status == KeyboardStatus::Done) {
        std::string validated;
        // The check shows its own prompt for a name it had to change; the old name stays then.
        if (censor_ && censor_->Validate(nameInput->Value(), validated, true) && playerNameUI) {
            name_ = validated;
            plat::SetPlainText(*playerNameUI, name_);
        }
    }
    keyboardPrevStatus_ = status;
    if (status != KeyboardStatus::Visible) CloseKeyboard();
}

// Drops whatever the field holds; Update has already copied an accepted name by then. When the
// dialog closes in mid-edit, the old name therefore stays.
void PlayerProfileDialog::CloseKeyboard() {
    keyboardOpen_ = false;
    if (nameInput) {
        nameInput->DeactivateInputField();
        nameInput->GameObject().SetActive(false);
    }
    if (playerNameUI) playerNameUI->SetEnabled(true);
}

// Sets the top again on each frame of the opening, so a layout change during it cannot leave the
// content scrolled; in other states the player's scrolling is left alone.
void PlayerProfileDialog::LateUpdate() {
    if (State() == DialogState::Opening && scrollRect) scrollRect->SetVerticalNormalizedPosition(1.0f);
}

void PlayerProfileDialog::OnDialogClosed() {
    if (keyboardOpen_) CloseKeyboard();
}

// --- The mediator --------------------------------------------------------------------------------------------------

void PlayerProfileDialogMediator::OnRegister() {
    // The two waits are nested, so Init runs with the service ready and the avatars at hand. The
    // view may be gone by then, hence the check.
    SocialService->Ready()->Then(this, [this] {
        AvatarPromise->Then(this, [this](const plat::Ref<IAvatarFeature>& avatars) {
            if (!view) return;
            view->Init(
                SocialService->PlayerProfile().Data(), [this] { InviteFriends(); }, avatars,
                [this] { OnLeaveButton(); }, plat::Ref<ICensorHelper>(CensorHelper.Get()));
            // No friends list is built in this edition: its friends come from the social network, which is off.
        });
    });
    // Attached without waiting for the above; UpdatePlayerProfile itself turns back a close that
    // comes while the view is not initialised.
    view->OnClose().AddListener(this, &PlayerProfileDialogMediator::UpdatePlayerProfile);
    DialogMediator::OnRegister();
}

plat::Ref<plat::Promise<>> PlayerProfileDialogMediator::OnPreOpen(bool reshow) {
    SocialService->RefreshFriends();
    // Shown again over a prompt of the name check, the dialog keeps the name and avatar chosen and not yet saved.
    if (!reshow) view->UpdateProfile();
    // Shown while the player has a guild; the edition's service never holds one.
    view->LeaveButtonVisible(GuildService && GuildService->CurrentGuild().HasDispatched() &&
                             GuildService->CurrentGuild().Data());
    return DialogMediator::OnPreOpen(reshow);
}

void PlayerProfileDialogMediator::UpdatePlayerProfile() {
    // A view that was never filled would send an empty avatar id and name over the stored ones.
    if (!SocialService->IsReady() || !view || !view->Initialized()) return;
    const std::string avatarId = view->AvatarID();
    const std::string name = view->PlayerName();
    // Sent on each such close, changed or not. The record is saved only after success; a failure
    // is logged as a warning and saves nothing.
    SocialService->SetUserInfo(avatarId, name)
        ->Then(this,
               [this] {
                   // The profile writes the name and avatar into the record; keeping them is the caller's part.
                   if (PlayerRecord) PlayerRecord->Save(nullptr);
               })
        .Fail(this, [](const plat::Error& error) {
            kestrel::debug::Log::Warning(fmt::format("The profile kept its name and avatar: {}", error.What()));
        });
}

void PlayerProfileDialogMediator::OnLeaveButton() {
    // Without the guild service, the prompt or the texts the button does nothing.
    if (!GuildService || !PromptDialog || !Lang) return;
    PromptDialogArgs args;
    args.title = Lang->LeaveGuildTitle();
    args.body = Lang->LeaveGuildConfirmText();
    args.primary = Lang->Yes();
    args.secondary = Lang->Cancel();
    args.defaultOption = PromptOption::Secondary;
    args.doNotShowResources = true;
    PromptDialog->DirectOpen(args)->Then(this, [this](const std::string& action) {
        if (action != PromptResult::PRIMARY) return;
        // A failed leave changes nothing: the button stays.
        GuildService->LeaveGuild()->Then(this, [this] {
            if (view) view->LeaveButtonVisible(false);
        });
    });
}

void PlayerProfileDialogMediator::InviteFriends() {
    SocialService->Ready()->Then(this, [this] { SocialService->SendInvite(); });
}

// --- The buttons that open it --------------------------------------------------------------------------------------

void PlayerProfileMenuButtonMediator::OnRegister() {
    if (View()->button) View()->button->onClick.AddListener(this, &PlayerProfileMenuButtonMediator::OpenDialog);
    ViewMediator::OnRegister();
}

void PlayerProfileMenuButtonMediator::OpenDialog() {
    // Locked until the opening promise settles, so repeated taps cannot open the dialog twice.
    // Finally runs on failure too, which keeps the button from staying locked.
    if (View()->button) View()->button->SetInteractable(false);
    PlayerProfileDialog->DirectOpen()->Finally(this, [this] {
        if (View() && View()->button) View()->button->SetInteractable(true);
    });
}

void PlayerProfileButtonMediator::OnRegister() {
    if (View()->button) View()->button->onClick.AddListener(this, &PlayerProfileButtonMediator::OpenDialog);
    ViewMediator::OnRegister();
}

void PlayerProfileButtonMediator::OpenDialog() {
    // Not over a titan fight's team, chosen from the guild dialog.
    if (GuildLinks && GuildLinks->GuildDialogOpen() && DialogStack->IsOpen<IPrelevelDialog>()) return;
    // The tap is ignored, without a message, until the player record is there and its first-time
    // flow is completed.
    if (!PlayerRecord->Data() || !PlayerRecord->Data()->progression.FirstTimeFlowCompleted) return;
    if (View()->button) View()->button->SetInteractable(false);
    PlayerProfileDialog->DirectOpen()->Finally(this, [this] {
        if (View() && View()->button) View()->button->SetInteractable(true);
    });
}

}  // namespace Harrowdel
