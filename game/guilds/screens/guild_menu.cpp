/*
 * Drives the guild entry of the main menu. The mediator waits for the unlock, then for the social
 * service and the banner feature, and hands all of them to Init. From then on the view redraws
 * itself from two observed values, the current guild and the unread chat count. A tap goes through
 * the mediator, which picks a dialog by whether there is a current guild and blocks the button
 * until that dialog closes.
 */
#include "game/guilds/screens/guild_menu.h"

#include "framework/engine/pointer_widgets.h"
#include "game/guilds/screens/guild_banner.h"
#include "game/guilds/screens/guild_dialog.h"
#include "game/guilds/screens/guild_join_dialog.h"
#include "game/social/social_service.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(GuildMenuUI, kestrel::engine::EngineComponent, button, hudNotification, chatText, guildName,
              joinGuildParent, activeGuildParent, guildBanner);
PLAT_REGISTER(GuildMenuUIMediator, plat::Component);

IUnlockableFeature* GuildMenuUI::Unlockable() {
    return GameObject().GetComponentInChildren<UnlockableFeature>().Get();
}

void GuildMenuUI::Init(plat::Ref<IGuildService> guilds, plat::Ref<ISocialService> social,
                       plat::Ref<IBannerFeature> banners) {
    // The references are stored before the listeners are added, because a listener called at once
    // already reads social_ and banners_.
    guilds_ = std::move(guilds);
    social_ = std::move(social);
    banners_ = std::move(banners);
    // Both call the new listener at once when they hold a value.
    guilds_->CurrentGuild().AddListener(this, &GuildMenuUI::OnCurrentGuild);
    social_->UnreadChatMessages().AddListener(this, &GuildMenuUI::SetUnreadChat);
}

void GuildMenuUI::UpdateStatus() {
    if (guilds_ && guilds_->CurrentGuild().HasDispatched()) UpdateStatus(guilds_->CurrentGuild().Data());
}

void GuildMenuUI::OnCurrentGuild(const GuildRef& guild) {
    UpdateStatus(guild);
}

void GuildMenuUI::UpdateStatus(const GuildRef& guild) {
    // Without a guild just the two parents are switched; the name and banner keep their last
    // contents.
    SetJoined(static_cast<bool>(guild));
    if (!guild) return;
    if (social_) SetUnreadChat(social_->UnreadChatMessages().Data());
    // The name is the player's own writing: shown as written, never read as markup.
    if (guildName) {
        guildName->SetRichText(false);
        guildName->SetText(guild->Name());
    }
    if (guildBanner) guildBanner->ShowGuild(banners_.Peek(), guild.Peek());
}

void GuildMenuUI::SetJoined(bool joined) {
    if (activeGuildParent) activeGuildParent->SetActive(joined);
    if (joinGuildParent) joinGuildParent->SetActive(!joined);
}

// A count of 3 shows "3" and raises the notification; 0 hides the label and clears it.
void GuildMenuUI::SetUnreadChat(const int& count) {
    if (chatText) chatText->SetText(std::to_string(count));
    if (chatText) chatText->GameObject().SetActive(count > 0);
    if (hudNotification) hudNotification->Notify(count > 0, count);
}

void GuildMenuUI::OnDestroy() {
    // Both references are still null when the entry was never unlocked, as Init has not run then.
    if (guilds_) guilds_->CurrentGuild().RemoveListener(this, &GuildMenuUI::OnCurrentGuild);
    if (social_) social_->UnreadChatMessages().RemoveListener(this, &GuildMenuUI::SetUnreadChat);
    EngineComponent::OnDestroy();
}

void GuildMenuUIMediator::OnRegister() {
    if (IUnlockableFeature* unlockable = View()->Unlockable()) {
        // Listening comes before the check, so an entry that is already unlocked starts right
        // here; started_ keeps a later signal from starting it twice.
        unlockable->OnUnlocked().AddListener(this, &GuildMenuUIMediator::OnUnlock);
        if (unlockable->Unlocked()) OnUnlock();
    }
    ViewMediator::OnRegister();
}

void GuildMenuUIMediator::OnUnlock() {
    if (started_) return;
    started_ = true;
    // The button listens before the services are ready, so OpenDialog has to cope with an early
    // tap.
    if (View()->button) View()->button->onClick.AddListener(this, &GuildMenuUIMediator::OpenDialog);
    SocialService->Ready()->Then(this, [this] {
        BannerPromise->Then(this, [this](const plat::Ref<IBannerFeature>& banners) {
            if (View()) View()->Init(GuildService.Get(), SocialService.Get(), banners);
        });
    });
}

void GuildMenuUIMediator::OpenDialog() {
    // A tap before the player's guild is known does nothing.
    if (!GuildService->CurrentGuild().HasDispatched()) return;
    const plat::Ref<Button2>& button = View()->button;
    CloseActionPromise closed;
    if (GuildService->CurrentGuild().Data()) {
        if (!GuildDialog) return;
        closed = GuildDialog->DirectOpen(GuildTab::Chat);
    } else {
        if (!GuildJoinDialog) return;
        closed = GuildJoinDialog->DirectOpen();
    }
    // Blocked only once a dialog has really been opened: the returns above leave the button
    // usable. Finally frees it however the dialog ends, provided the view still exists.
    if (button) button->SetInteractable(false);
    closed->Finally(this, [this] {
        if (View() && View()->button) View()->button->SetInteractable(true);
    });
}

}  // namespace Harrowdel
