// The guild entry of the main menu: without a guild it invites the player to join one, with one it shows the guild's
// name and the unread chat messages. A tap opens the guild dialog on its chat for a member, else the join dialog.
// The entry lives only with the full guild services; otherwise it keeps its lock and takes no taps.
#pragma once

#include "framework/engine/view_mediator.h"
#include "game/guilds/guild_service.h"
#include "game/guilds/screens/guild_dialog.h"
#include "game/guilds/screens/guild_join_dialog.h"
#include "game/meta/core/main_menu.h"

namespace plat {
class GameObject;
class Text;
}  // namespace plat

namespace Harrowdel {

class Button2;
class GuildBanner;
class IBannerFeature;

class IGuildMenuUI : public virtual IMainMenuElement {
  public:
    virtual plat::Ref<Button2> Button() const = 0;
    // Redraws the guild part from the current guild, after the leader changed it.
    virtual void UpdateStatus() = 0;
};

class GuildMenuUI : public kestrel::engine::EngineComponent, public IGuildMenuUI {
  public:
    plat::Ref<Button2> button;
    plat::Ref<HudNotification> hudNotification;
    plat::Ref<plat::Text> chatText;
    plat::Ref<plat::Text> guildName;
    plat::Ref<plat::GameObject> joinGuildParent;
    plat::Ref<plat::GameObject> activeGuildParent;
    plat::Ref<GuildBanner> guildBanner;

    IUnlockableFeature* Unlockable() override;
    plat::Ref<Button2> Button() const override { return button; }
    void UpdateStatus() override;

    void Init(plat::Ref<IGuildService> guilds, plat::Ref<ISocialService> social, plat::Ref<IBannerFeature> banners);
    void UpdateStatus(const GuildRef& guild);
    void SetJoined(bool joined);
    void SetUnreadChat(const int& count);

  protected:
    void OnDestroy() override;

  private:
    void OnCurrentGuild(const GuildRef& guild);

    plat::Ref<IGuildService> guilds_;
    plat::Ref<ISocialService> social_;
    plat::Ref<IBannerFeature> banners_;
};

class GuildMenuUIMediator : public ViewMediator<GuildMenuUI> {
  public:
    plat::InjectOptional<IGuildDialog> GuildDialog;
    plat::InjectOptional<IGuildJoinDialog> GuildJoinDialog;
    plat::Inject<IGuildService> GuildService;
    plat::Inject<ISocialService> SocialService;
    plat::Inject<plat::Promise<plat::Ref<IBannerFeature>>> BannerPromise;

    void OnRegister() override;

  private:
    void OnUnlock();
    void OpenDialog();

    bool started_ = false;
};

}  // namespace Harrowdel
