/*
 * Shows one other player's profile and carries out what the local player does to it. SetProfile
 * clears the state of the previous profile and raises ProfileSet; the mediator answers by
 * collecting the guild promise, the activity text and the permissions and hands them back through
 * UpdateContent. The guild part is filled later, when its promise settles. Button taps travel the
 * other way as events, and the mediator puts a prompt before kicking, reporting or removing. The
 * list row is independent of the dialog and only calls the callback it was given.
 */
#include "game/social/profile/other_player_profile_dialog.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(FriendListItem, kestrel::engine::EngineComponent, canvasGroup, avatar, playerName, button);
PLAT_REGISTER(OtherPlayerProfileDialog, Dialog, playerNameUI, playerAvatar, avatarFrame, defaultAvatarFrame,
              patronAvatarFrame, levelText, powerText, guildRoot, guildInfoContainer, guildLoadingSpinner, guildButton,
              guildBanner, guildName, guildOpenClosed, lastLogin, reportButton, kickButton, removeFriendButton);
PLAT_REGISTER(OtherPlayerProfileDialogMediator, plat::Component);

namespace {
// Switches the button's parent, so that whatever surrounds the button goes with it; a button with
// no parent is switched itself.
void SetParentActive(const plat::Ref<plat::Button>& button, bool active) {
    if (!button) return;
    plat::Transform* parent = button->GameObject().Transform().Parent();
    (parent ? parent->GameObject() : button->GameObject()).SetActive(active);
}
}  // namespace

// --- The row -------------------------------------------------------------------------------------------------------

void FriendListItem::Init(ProfileRef profile, std::function<void(const ProfileRef&)> openProfile) {
    // Must come before profile_ is replaced, or the row would stay subscribed to the old profile.
    // Init may therefore be called again on a row to give it another profile.
    Unfollow();
    GameObject().SetActive(true);
    if (avatar) avatar->SetSprite(profile ? profile->Avatar() : plat::render::SpriteRef{});
    if (playerName) plat::SetPlainText(*playerName, profile ? profile->Name() : std::string());
    profile_ = std::move(profile);
    openProfile_ = std::move(openProfile);
    if (button && !button->onClick.HasListener(this, &FriendListItem::OpenProfile))
        button->onClick.AddListener(this, &FriendListItem::OpenProfile);
    if (canvasGroup) canvasGroup->SetAlpha(1.0f);
    if (profile_) profile_->AvatarChanged().AddListener(this, &FriendListItem::OnAvatarChanged);
}

// A removed row stays in place at half opacity; taking the removal back also switches on a row
// that was hidden in between.
void FriendListItem::SetAsRemoved(bool removed) {
    if (canvasGroup) canvasGroup->SetAlpha(removed ? 0.5f : 1.0f);
    if (!removed) GameObject().SetActive(true);
}

void FriendListItem::SetActive(bool active) {
    GameObject().SetActive(active);
}

void FriendListItem::OpenProfile() {
    if (openProfile_) openProfile_(profile_);
}

void FriendListItem::OnAvatarChanged(ISocialProfile* changed) {
    if (avatar && profile_ && changed == profile_.Peek()) avatar->SetSprite(changed->Avatar());
}

void FriendListItem::Unfollow() {
    if (profile_.IsReadable()) profile_->AvatarChanged().RemoveListener(this, &FriendListItem::OnAvatarChanged);
}

void FriendListItem::OnDestroy() {
    // The profile is a cached object of the service and can outlive the row, so its event must not
    // keep pointing here.
    Unfollow();
    EngineComponent::OnDestroy();
}

// --- The view ------------------------------------------------------------------------------------------------------

void OtherPlayerProfileDialog::Start() {
    DirectOpenDialog::Start();
    // These handlers read profile_ and guild_ when the tap comes, so a single registration serves
    // every profile set later. A guild tap before the guild has loaded sends null, which the
    // mediator ignores.
    if (reportButton) reportButton->onClick.AddListener(this, [this] { ReportClicked.Dispatch(profile_); });
    if (kickButton) kickButton->onClick.AddListener(this, [this] { KickClicked.Dispatch(profile_); });
    if (removeFriendButton)
        removeFriendButton->onClick.AddListener(this, [this] { RemoveFriendClicked.Dispatch(profile_); });
    if (guildButton) guildButton->onClick.AddListener(this, [this] { GuildClicked.Dispatch(guild_); });
}

void OtherPlayerProfileDialog::SetProfile(ProfileRef profile) {
    Unfollow();
    profile_ = std::move(profile);
    // Cleared before the dispatch, because the mediator's answer runs UpdateContent, which stores
    // a new guildPromise_; clearing afterwards would make that guild's reply look outdated.
    guild_ = nullptr;
    guildPromise_ = nullptr;
    ProfileSet.Dispatch(profile_);
    if (profile_) profile_->AvatarChanged().AddListener(this, &OtherPlayerProfileDialog::OnAvatarChanged);
}

void OtherPlayerProfileDialog::UpdateContent(const GuildPromise& guild, const std::string& lastActivity, bool kickable,
                                             bool isFriend,
                                             std::function<void(plat::GameObject&, const GuildRef&)> showBanner) {
    if (!profile_) return;
    if (playerNameUI) plat::SetPlainText(*playerNameUI, profile_->Name());
    if (playerAvatar) playerAvatar->SetSprite(profile_->Avatar());
    // Levels and powers below 1 show a dash: power 0 gives "-", power 1 gives "1". Level 7 is
    // worded by Lang, and without Lang the text is empty.
    if (levelText)
        levelText->SetText(profile_->PlayerLevel() < 1 ? "-"
                                                       : (Lang ? Lang->ProfileLevel(profile_->PlayerLevel()) : ""));
    if (powerText) powerText->SetText(profile_->TotalPower() < 1 ? "-" : std::to_string(profile_->TotalPower()));
    if (avatarFrame) avatarFrame->SetSprite(profile_->Patron() ? patronAvatarFrame : defaultAvatarFrame);
    // The placeholder guild service of this edition fetches no guild, so the block hides again at once.
    if (guildRoot) guildRoot->SetActive(false);
    // Stored before the handlers are attached, so they find it even if an already settled promise
    // calls them at once.
    guildPromise_ = guild;
    if (guild && profile_->Guild() && !profile_->Guild()->empty()) {
        // Details go off and the spinner on before the block itself appears, so the previous
        // guild's name and banner are not seen under the new player.
        if (guildInfoContainer) guildInfoContainer->SetActive(false);
        if (guildLoadingSpinner) guildLoadingSpinner->SetActive(true);
        if (guildRoot) guildRoot->SetActive(true);
        guild->Then(this, [this, guild, showBanner](const GuildRef& loaded) {
            // Suppose guild A is still loading when another profile is set: guildPromise_ is now
            // null or guild B's promise, so A's answer stops here and touches nothing.
            if (guild != guildPromise_) return;
            if (!loaded) {
                if (guildRoot) guildRoot->SetActive(false);
                return;
            }
            guild_ = loaded;
            if (guildBanner && showBanner) showBanner(*guildBanner, loaded);
            if (guildName) guildName->SetText(loaded->Name());
            if (guildOpenClosed && Lang)
                guildOpenClosed->SetText(loaded->Closed() ? Lang->GuildTypeClosed() : Lang->GuildTypeOpen());
            if (guildLoadingSpinner) guildLoadingSpinner->SetActive(false);
            if (guildInfoContainer) guildInfoContainer->SetActive(true);
        });
        // The same comparison guards the failure: a late error of an earlier fetch must not hide
        // the block of the current one.
        guild->Fail(this, [this, guild](const plat::Error&) {
            if (guild == guildPromise_ && guildRoot) guildRoot->SetActive(false);
        });
    }
    if (lastLogin) {
        lastLogin->GameObject().SetActive(!lastActivity.empty());
        lastLogin->SetText((Lang ? Lang->LastLogin() : std::string()) + ": " + lastActivity);
    }
    SetParentActive(kickButton, kickable);
    SetAsFriend(isFriend);
}

// Hides the button through its parent and also locks it. RemoveFriend uses this in both
// directions, off when the request starts and on again when it fails.
void OtherPlayerProfileDialog::SetAsFriend(bool isFriend) {
    SetParentActive(removeFriendButton, isFriend);
    if (removeFriendButton) removeFriendButton->SetInteractable(isFriend);
}

void OtherPlayerProfileDialog::OnAvatarChanged(ISocialProfile* changed) {
    if (playerAvatar && profile_ && changed == profile_.Peek()) playerAvatar->SetSprite(changed->Avatar());
}

void OtherPlayerProfileDialog::Unfollow() {
    if (profile_.IsReadable())
        profile_->AvatarChanged().RemoveListener(this, &OtherPlayerProfileDialog::OnAvatarChanged);
}

void OtherPlayerProfileDialog::OnDestroy() {
    Unfollow();
    DirectOpenDialog::OnDestroy();
}

// --- The mediator --------------------------------------------------------------------------------------------------

void OtherPlayerProfileDialogMediator::OnRegister() {
    // Until this promise resolves guildFeature_ is null, the activity text stays empty and the
    // last-login line is hidden.
    if (GuildFeaturePromise)
        GuildFeaturePromise->Then(this, [this](const plat::Ref<IGuildFeature>& feature) { guildFeature_ = feature; });
    view->ProfileSet.AddListener(this, &OtherPlayerProfileDialogMediator::OnProfileSet);
    view->GuildClicked.AddListener(this, &OtherPlayerProfileDialogMediator::OnGuildClicked);
    view->ReportClicked.AddListener(this, &OtherPlayerProfileDialogMediator::ReportPlayer);
    view->KickClicked.AddListener(this, &OtherPlayerProfileDialogMediator::KickPlayer);
    view->RemoveFriendClicked.AddListener(this, &OtherPlayerProfileDialogMediator::RemoveFriend);
    DialogMediator::OnRegister();
}

void OtherPlayerProfileDialogMediator::OnProfileSet(const ProfileRef& profile) {
    if (!profile) return;
    // The placeholder service fails the fetch, which hides the guild block.
    const GuildPromise shown = GuildService && profile->Guild() && !profile->Guild()->empty()
                                   ? GuildService->FetchGuildById(*profile->Guild())
                                   : GuildPromise();
    std::string activity;
    if (guildFeature_ && Lang && ServerTime)
        activity = guildFeature_->GetInactivityText(profile->LastActivity(), ServerTime->CurrentTime(), *Lang);
    // Data() is read only after a first dispatch; before that the guild counts as null, which
    // makes Kickable answer false.
    const GuildRef guild =
        GuildService && GuildService->CurrentGuild().HasDispatched() ? GuildService->CurrentGuild().Data() : nullptr;
    // The banner callback can run after this method has returned, once the guild has loaded, so it
    // carries its own reference to the mediator.
    plat::Ref<OtherPlayerProfileDialogMediator> self(this);
    view->UpdateContent(shown, activity, Kickable(guild, SocialService->PlayerProfile().Data(), profile),
                        SocialService->IsFriend(profile), [self](plat::GameObject& banner, const GuildRef& shownGuild) {
                            if (self->GuildLinks) self->GuildLinks->ShowBanner(banner, shownGuild);
                        });
}

void OtherPlayerProfileDialogMediator::OnGuildClicked(const GuildRef& guild) {
    if (!guild || !GuildLinks) return;
    // Come from that guild's profile, the player goes back to it, shown with this guild.
    if (GuildLinks->ShowGuildProfile(guild)) Close();
}

// Three tests in turn: nothing is null and the target is not the local player, the local player
// leads the guild, the target is among its members. A leader gets true for another member and
// false for an outsider; any other role gets false.
bool OtherPlayerProfileDialogMediator::Kickable(const GuildRef& guild, const ProfileRef& local,
                                                const ProfileRef& profile) {
    if (!guild || !local || !profile || profile.Get() == local.Get()) return false;
    if (guild->GetRole(*local) != GuildRole::Leader) return false;
    // Profiles are the service's cached objects: the member is the same object.
    const auto& members = guild->MemberProfiles();
    return std::any_of(members.begin(), members.end(),
                       [&](const ProfileRef& member) { return member.Get() == profile.Get(); });
}

void OtherPlayerProfileDialogMediator::KickPlayer(const ProfileRef& profile) {
    if (!profile || !Lang || !GuildService) return;
    Confirm(Lang->KickProfileTitle(), Lang->KickProfileConfirmText(profile->Name()), [this, profile] {
        // Each step waits for the success of the one before: kick, member refresh, notice to the
        // guild screens, close. When the kick or the refresh fails, the dialog stays open and the
        // guild screens are not told.
        GuildService->KickPlayer(profile->Name(), profile->PlayerId())->Then(this, [this] {
            GuildService->RefreshGuildMembers()->Then(this, [this] {
                if (GuildLinks) GuildLinks->MembersChanged();
                if (view) Close();
            });
        });
    });
}

void OtherPlayerProfileDialogMediator::Confirm(const std::string& title, const std::string& body,
                                               std::function<void()> action) {
    PromptDialogArgs args;
    args.title = title;
    args.body = body;
    args.primary = Lang ? Lang->Yes() : "Yes";
    args.secondary = Lang ? Lang->Cancel() : "Cancel";
    args.defaultOption = PromptOption::Secondary;
    args.doNotShowResources = true;
    // The kick and remove-friend bodies are built with another player's name, and with rich text
    // disabled any markup in it stays plain text.
    args.disableRichText = true;
    PromptDialog->DirectOpen(args)->Then(this, [action](const std::string& closeAction) {
        if (closeAction == PromptResult::PRIMARY) action();
    });
}

void OtherPlayerProfileDialogMediator::ReportPlayer(const ProfileRef& profile) {
    if (!profile || !Lang) return;
    Confirm(Lang->ReportProfileTitle(), Lang->ReportProfileConfirmText(),
            [this, profile] { SocialService->ReportProfile(profile); });
}

void OtherPlayerProfileDialogMediator::RemoveFriend(const ProfileRef& profile) {
    if (!profile || !Lang) return;
    Confirm(Lang->RemoveFriendTitle(), Lang->RemoveFriendText(profile->Name()), [this, profile] {
        // The button goes before the service has answered; a failure brings it back, provided the
        // view still exists by then.
        view->SetAsFriend(false);
        SocialService->RemoveFriend(profile)->Fail(this, [this](const plat::Error&) {
            if (view) view->SetAsFriend(true);
        });
    });
}

}  // namespace Harrowdel
