// One guild's profile: its banner, name, type, power, description, power requirement and members. A player without a
// guild can join or ask to join from here, a member can leave, and the leader edits the type, the requirement and the
// description, which are sent to the guild server when the dialog closes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "game/data/blacklist_feature.h"
#include "game/data/board_records.h"
#include "game/data/feature_records.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/dialog_stack.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/guilds/guild.h"
#include "game/guilds/guild_service.h"
#include "game/guilds/screens/banner_select.h"
#include "game/guilds/screens/guild_banner.h"
#include "game/guilds/screens/guild_dialog.h"
#include "game/guilds/screens/guild_list_items.h"
#include "game/guilds/screens/text_entry.h"
#include "game/meta/core/main_menu.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/social/profile/other_player_profile_dialog.h"
#include "game/social/profile/player_profile_dialog.h"
#include "game/social/social_service.h"

namespace plat {
class Button;
class GameObject;
class InputField;
class ScrollRect;
class Text;
class Transform;
}  // namespace plat

namespace Harrowdel {

class ILang;

// A member's row: the profile's avatar and name, the leader mark, the time since the member was last seen and the
// member's power when the row was made.
class GuildMemberListItem : public FriendListItem {
  public:
    plat::Ref<plat::GameObject> leaderImage;
    plat::Ref<plat::Text> lastLoginText;
    plat::Ref<plat::Text> powerText;
    // How wide the name may grow.
    plat::Ref<plat::RectTransform> nameWidthReference;

    int Power = 0;

    using FriendListItem::Init;
    // Declaring an Init here would hide the base's, so the using-declaration above keeps both
    // callable. The argument list decides which one runs.
    void Init(ProfileRef profile, GuildRole role, const std::string& lastActivity,
              std::function<void(const ProfileRef&)> openProfile);
    // Callable apart from Init, so a row that already exists can be given a new role.
    void SetRole(GuildRole role);
    // The content cut to the characters that fit the reference's width at the label's font and size, closed with
    // "..."; unchanged when it fits, or without the label, the reference or the font.
    static std::string GetStringWithLimitedWidth(const std::string& content, const plat::Text* label,
                                                 const plat::RectTransform* reference);
};

// What other screens inject to drive the dialog. Both the view and its proxy implement it, so a
// caller need not know whether a dialog exists at the moment. The open and close calls come from
// the base, inherited virtually so that classes reaching it by another virtual path hold it once.
class IGuildProfileDialog : public virtual IDirectOpenDialog<> {
  public:
    // All five arguments are strings, so a swapped pair still compiles. Keep the order pattern,
    // primary colour, secondary colour, icon, icon colour.
    virtual void UpdateBanner(const std::string& pattern, const std::string& primaryColor,
                              const std::string& secondaryColor, const std::string& icon,
                              const std::string& iconColor) = 0;
    // The role is the player's role in their own guild, even when another guild is shown:
    // ProfileGuildLinks reads it from the current guild before passing any guild here. A leader
    // looking at a foreign guild therefore arrives as isOwnGuild false with the leader's role, and
    // the role means something for the shown guild only together with isOwnGuild.
    virtual void SetContent(const GuildRef& guild, bool isOwnGuild, GuildRole role) = 0;
    // ProfileGuildLinks::MembersChanged passes the player's current guild without asking which
    // guild is on screen, so the argument may differ from the one last set.
    virtual void UpdateGuildContent(const GuildRef& guild) = 0;
};

// The view half of the dialog. It has only the language injected; the features, services and
// actions it needs are handed over in Setup, while the mediator holds the injected dialogs and
// services.
class GuildProfileDialog : public DirectOpenDialog<>, public IGuildProfileDialog {
  public:
    static constexpr int kInfoLimit = 280;
    static constexpr const char* kInfoPlaceholder = "***info about your guild***";

    // Optional, so it can be absent and has to be tested before use.
    plat::InjectOptional<ILang> Lang;

    plat::Ref<GuildBanner> guildBanner;
    plat::Ref<plat::Button> editBannerButton;
    plat::Ref<plat::Button> editInfoButton;
    plat::Ref<plat::Button> editTypeButton;
    plat::Ref<plat::Button> editPowerReqButton;
    plat::Ref<plat::Text> guildName;
    plat::Ref<plat::Text> guildType;
    plat::Ref<plat::Text> guildTypeEdit;
    plat::Ref<plat::Text> guildPower;
    plat::Ref<plat::Text> guildInfo;
    plat::Ref<plat::InputField> infoInput;
    plat::Ref<plat::Text> powerRequirementText;
    plat::Ref<plat::Text> memberCount;
    plat::Ref<plat::Transform> memberListParent;
    plat::Ref<GuildMemberListItem> memberProto;
    plat::Ref<GuildProfilePowerModal> editPowerModal;
    plat::Ref<plat::ScrollRect> scrollRect;
    plat::Ref<plat::GameObject> leaveGuildButtonRoot;
    plat::Ref<plat::Button> leaveGuildButton;
    // Red, green, blue and alpha from 0 to 1: a strong, opaque red.
    glm::vec4 joinIssueColor{0.8f, 0.15f, 0.1f, 1.0f};
    plat::Ref<plat::GameObject> joinButtonsRoot;
    plat::Ref<plat::Button> requestToJoinButton;
    plat::Ref<plat::GameObject> requestPendingButton;
    plat::Ref<plat::Button> joinButton;

    // The edit buffer of the shown guild.
    bool IsOwnGuild = false;
    // The guild's type as a flag, in the same sense as the argument of SetType and TypeText. It
    // does not tell whether the dialog is closed.
    bool Closed = false;
    int RequiredPower = 0;
    std::string BannerPattern;
    std::string BannerPrimaryColor;
    std::string BannerSecondaryColor;
    std::string BannerIcon;
    std::string BannerIconColor;
    std::string Info() const;

    // The view's links to the outside, passed by value and kept in setup_. The signatures of the
    // first two callbacks and of join match the mediator's OpenBannerDialog, OpenPlayerProfile and
    // Join. A callback left empty throws std::bad_function_call when it is called.
    struct Setup {
        std::function<void()> openBannerDialog;
        std::function<void(const ProfileRef&)> openPlayerProfile;
        plat::Ref<IBannerFeature> bannerFeature;
        plat::Ref<IGuildFeature> guildFeature;
        plat::Ref<IBlacklistFeature> blacklist;
        plat::Ref<ISocialService> socialService;
        int maxPlayerPower = 0;
        std::function<void(const GuildRef&)> join;
        plat::Ref<kestrel::sync::ISyncable<Player>> player;
        // A function and not a fixed moment, so that each call can read a newer time while the
        // dialog stays open.
        std::function<kestrel::util::DateTime()> now;
    };
    void Init(Setup setup);

    void UpdateBanner(const std::string& pattern, const std::string& primaryColor, const std::string& secondaryColor,
                      const std::string& icon, const std::string& iconColor) override;
    void SetContent(const GuildRef& guild, bool isOwnGuild, GuildRole role) override;
    void UpdateGuildContent(const GuildRef& guild) override;
    void UpdateRequestButtons(const GuildRef& guild);
    void SetType(bool closed);
    void EditType();
    void EditInfo();
    void EditPowerReq();
    void ChangePowerReq(int value);
    // The typed description, censored, as a finished keyboard gives it.
    void OnInfoTyped(const std::string& typed);

    // A reference to the field itself, empty until a guild is set. A caller that keeps the
    // reference sees the next guild after a change; copy it to hold on to this one.
    const GuildRef& ShownGuild() const { return lastSetGuild_; }
    // The live list, not a copy. Don't hold iterators or references into it across a change of the
    // members.
    const std::vector<plat::Ref<GuildMemberListItem>>& MemberRows() const { return memberList_; }
    // Set from a confirmed leave until the next content or close: nothing is saved for a guild being left.
    bool leavingGuild = false;
    // Empty by default, so it has to be tested before it is called.
    std::function<void()> onContentSet;

  protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void UpdateMembers(const GuildRef& guild);
    void OnGuildMemberProfilesChanged();
    void StopListening();
    std::string TypeText(bool closed) const;
    void ShowBanner();
    void ShowInfo(const std::string& info);

    Setup setup_;
    std::string info_;
    GuildRef lastSetGuild_;
    std::vector<plat::Ref<GuildMemberListItem>> memberList_;
    // A single 1.0f fills all four components, giving opaque white (1, 1, 1, 1) until a real
    // colour is stored.
    glm::vec4 originalGuildPowerColor_{1.0f};
    glm::vec4 originalMemberCountColor_{1.0f};
    // Poll hands out a finished text once and then puts the field away, so a result that is not
    // used at that call is lost.
    PolledTextEntry keyboard_;
    bool listening_ = false;
};

// The side of the dialog that knows the rest of the game. The features wrapped in a promise may
// arrive later than the dialog, so they are reached through Then. The InjectOptional members may
// be missing and need a test before use.
class GuildProfileDialogMediator : public DialogMediator<GuildProfileDialog> {
  public:
    plat::Inject<IStatCounter> StatCounter;
    plat::Inject<plat::Promise<plat::Ref<IBannerFeature>>> BannerPromise;
    plat::InjectOptional<IMainMenuContents> MainMenuContents;
    plat::InjectOptional<IBannerSelectDialog> BannerSelectDialog;
    plat::Inject<IGuildService> GuildService;
    plat::Inject<plat::Promise<plat::Ref<IGuildFeature>>> GuildPromise;
    plat::Inject<plat::Promise<plat::Ref<IBlacklistFeature>>> BlacklistPromise;
    plat::InjectOptional<IPlayerProfileDialog> PlayerProfileDialog;
    plat::InjectOptional<IOtherPlayerProfileDialog> OtherPlayerProfileDialog;
    plat::Inject<ISocialService> SocialService;
    plat::InjectOptional<IGuildDialog> GuildDialog;
    plat::InjectOptional<IPromptDialog> PromptDialog;
    plat::Inject<IDialogStack> DialogStack;
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::Inject<kestrel::network::IServerTime> ServerTime;

    void OnRegister() override;

  protected:
    // The back button takes the ordinary Close path, so edits are not left behind when the dialog
    // is dismissed this way.
    void OnBackButtonPressed() override { Close(); }
    void DoClose() override;

  private:
    void Join(const GuildRef& guild);
    void OnLeaveButton();
    void RefreshGuildMenu();
    void OpenBannerDialog();
    void OpenPlayerProfile(const ProfileRef& profile);
    void ShowJoinFailed();
};

// Stands in for the dialog wherever the interface is injected and passes calls to the live
// instance. Without an instance a content call is dropped, not stored for later, so the dialog has
// to be opened before its content is set.
class GuildProfileDialogProxy : public DialogProxyOf<GuildProfileDialog>, public IGuildProfileDialog {
  public:
    void UpdateBanner(const std::string& pattern, const std::string& primaryColor, const std::string& secondaryColor,
                      const std::string& icon, const std::string& iconColor) override {
        if (auto dialog = Instance()) dialog->UpdateBanner(pattern, primaryColor, secondaryColor, icon, iconColor);
    }
    // ProfileGuildLinks::ShowGuildProfile calls DirectOpen first for this reason; in the other
    // order the guild would be lost.
    void SetContent(const GuildRef& guild, bool isOwnGuild, GuildRole role) override {
        if (auto dialog = Instance()) dialog->SetContent(guild, isOwnGuild, role);
    }
    // Doing nothing without an instance lets MembersChanged call this without asking whether the
    // dialog is open.
    void UpdateGuildContent(const GuildRef& guild) override {
        if (auto dialog = Instance()) dialog->UpdateGuildContent(guild);
    }
};

}  // namespace Harrowdel
