// Another player's public profile: name, avatar and its frame, level, power, guild and the time since the player
// was last seen, with the report, kick and remove-friend actions, each asked first. Rows of any list open it with
// DirectOpen() and then SetProfile(profile). Also the row that shows one profile in a list and opens it.
#pragma once

#include <functional>
#include <string>

#include "framework/backend/identity/server_time.h"
#include "game/data/feature_records.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/guilds/guild_service.h"
#include "game/social/profile/profile_guild_links.h"
#include "game/social/social_service.h"
#include "platform/render/sprite_library.h"

namespace plat {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace plat

namespace Harrowdel {

class IFriendListItem {
  public:
    virtual ~IFriendListItem() = default;
    virtual void Init(ProfileRef profile, std::function<void(const ProfileRef&)> openProfile) = 0;
    virtual void SetAsRemoved(bool removed) = 0;
    virtual void SetActive(bool active) = 0;
    virtual const ProfileRef& Profile() const = 0;
};

// One profile in a list: its avatar and name; a tap opens it.
class FriendListItem : public kestrel::engine::EngineComponent, public IFriendListItem {
  public:
    // Optional: dims a removed row.
    plat::Ref<plat::CanvasGroup> canvasGroup;
    plat::Ref<plat::Image> avatar;
    plat::Ref<plat::Text> playerName;
    plat::Ref<plat::Button> button;

    void Init(ProfileRef profile, std::function<void(const ProfileRef&)> openProfile) override;
    void SetAsRemoved(bool removed) override;
    void SetActive(bool active) override;
    const ProfileRef& Profile() const override { return profile_; }
    void OpenProfile();

  protected:
    void OnDestroy() override;

  private:
    void OnAvatarChanged(ISocialProfile* changed);
    void Unfollow();

    ProfileRef profile_;
    std::function<void(const ProfileRef&)> openProfile_;
};

class IOtherPlayerProfileDialog : public virtual IDirectOpenDialog<> {
  public:
    virtual void SetProfile(ProfileRef profile) = 0;
};

class OtherPlayerProfileDialog : public DirectOpenDialog<>, public IOtherPlayerProfileDialog {
  public:
    plat::Ref<plat::Text> playerNameUI;
    plat::Ref<plat::Image> playerAvatar;
    plat::Ref<plat::Image> avatarFrame;
    plat::render::SpriteRef defaultAvatarFrame;
    plat::render::SpriteRef patronAvatarFrame;
    plat::Ref<plat::Text> levelText;
    plat::Ref<plat::Text> powerText;
    // The whole guild block, and its parts.
    plat::Ref<plat::GameObject> guildRoot;
    plat::Ref<plat::GameObject> guildInfoContainer;
    plat::Ref<plat::GameObject> guildLoadingSpinner;
    plat::Ref<plat::Button> guildButton;
    // Carries the guild screens' banner component.
    plat::Ref<plat::GameObject> guildBanner;
    plat::Ref<plat::Text> guildName;
    plat::Ref<plat::Text> guildOpenClosed;
    plat::Ref<plat::Text> lastLogin;
    plat::Ref<plat::Button> reportButton;
    // Their parents are what shows or hides.
    plat::Ref<plat::Button> kickButton;
    plat::Ref<plat::Button> removeFriendButton;

    void SetProfile(ProfileRef profile) override;
    const ProfileRef& ShownProfile() const { return profile_; }
    // Fills the content; an empty last-activity text hides its line. The guild block shows while the player's guild
    // loads and once it has, and hides when it cannot be had; `showBanner` draws its banner.
    void UpdateContent(const GuildPromise& guild, const std::string& lastActivity, bool kickable, bool isFriend,
                       std::function<void(plat::GameObject&, const GuildRef&)> showBanner);
    const GuildRef& ShownGuild() const { return guild_; }
    void SetAsFriend(bool isFriend);

    plat::Event<const ProfileRef&> ProfileSet;
    plat::Event<const GuildRef&> GuildClicked;
    plat::Event<const ProfileRef&> ReportClicked;
    plat::Event<const ProfileRef&> KickClicked;
    plat::Event<const ProfileRef&> RemoveFriendClicked;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnAvatarChanged(ISocialProfile* changed);
    void Unfollow();

    ProfileRef profile_;
    GuildRef guild_;
    // The guild asked for last: the answer of an earlier profile's guild is not shown.
    GuildPromise guildPromise_;
};

class OtherPlayerProfileDialogMediator : public DialogMediator<OtherPlayerProfileDialog> {
  public:
    plat::Inject<ISocialService> SocialService;
    plat::Inject<IPromptDialog> PromptDialog;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<IGuildService> GuildService;
    // Bound by the guild screens in the meta scene.
    plat::InjectOptional<IProfileGuildLinks> GuildLinks;
    plat::InjectOptional<plat::Promise<plat::Ref<IGuildFeature>>> GuildFeaturePromise;
    plat::InjectOptional<kestrel::network::IServerTime> ServerTime;

    void OnRegister() override;

    // A member of the guild that the local player leads, and not the local player.
    static bool Kickable(const GuildRef& guild, const ProfileRef& local, const ProfileRef& profile);

  private:
    void OnProfileSet(const ProfileRef& profile);
    void OnGuildClicked(const GuildRef& guild);
    void ReportPlayer(const ProfileRef& profile);
    // Asks, kicks, and refreshes the guild's members; the guild screens follow the current guild.
    void KickPlayer(const ProfileRef& profile);
    void RemoveFriend(const ProfileRef& profile);
    // Asks with the title and body; only the primary button's "0" runs the action.
    void Confirm(const std::string& title, const std::string& body, std::function<void()> action);

    plat::Ref<IGuildFeature> guildFeature_;
};

class OtherPlayerProfileDialogProxy : public DialogProxyOf<OtherPlayerProfileDialog>, public IOtherPlayerProfileDialog {
  public:
    void SetProfile(ProfileRef profile) override {
        if (auto dialog = this->Instance()) dialog->SetProfile(std::move(profile));
    }
};

}  // namespace Harrowdel
