// The player's own guild: a header with the guild's name, type, power, members and banner over three tabs side by
// side, the chat (its items and list are in guild_chat_items.h), the titan and the guild ranking. The chat is
// polled while the dialog is open: slowly, and quickly for a while after the player wrote.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "framework/util/tween_settings.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/dialog_tab_buttons.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/guilds/guild_service.h"
#include "game/guilds/screens/guild_chat_items.h"
#include "game/guilds/screens/text_entry.h"
#include "game/social/profile/other_player_profile_dialog.h"
#include "game/titans/titan_report_dialog.h"

namespace plat {
class Button;
class HorizontalLayoutGroup;
class InputField;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace plat

namespace Harrowdel {

class GuildBanner;
class IBannerFeature;
class ILang;
class ScrollRectListener;

enum class GuildTab { Chat = 0, Titan = 1, Ranking = 2 };

class IGuildDialog : public virtual IDirectOpenDialog<GuildTab> {
  public:
    virtual void UpdateGuildInfo() = 0;
    virtual void UpdateEditableInfo(bool closed, const std::string& pattern, const std::string& primaryColor,
                                    const std::string& secondaryColor, const std::string& icon,
                                    const std::string& iconColor) = 0;
    virtual plat::Ref<IDialogTabButtons> TabButtons() = 0;
    virtual plat::Ref<plat::Button> TitanBattleButton() = 0;
    virtual plat::Ref<plat::RectTransform> ContentRect() = 0;
};

class GuildDialog : public DirectOpenDialog<GuildTab>, public IGuildDialog {
  public:
    plat::InjectOptional<ILang> Lang;

    plat::Ref<DialogTabButtons> tabButtons;
    // The sections side by side, one per tab in tab order.
    plat::Ref<plat::RectTransform> contentRect;
    plat::Ref<plat::HorizontalLayoutGroup> contentGroup;
    kestrel::util::Tween scrollTween;
    plat::Ref<plat::Text> guildName;
    plat::Ref<plat::Text> guildType;
    plat::Ref<plat::Text> guildPower;
    plat::Ref<plat::Text> guildMembers;
    plat::Ref<GuildBanner> guildBanner;
    plat::Ref<GuildChatList> chatList;
    plat::Ref<plat::ScrollRect> chatScroll;
    plat::Ref<ScrollRectListener> chatScrollListener;
    plat::Ref<plat::InputField> chatInput;
    plat::Ref<ChatItemModal> chatItemModal;
    plat::Ref<plat::Button> sendMessageButton;
    plat::Ref<plat::Button> guildProfileButton;
    // The titan tab's start button; the tab itself fills its own section.
    plat::Ref<plat::Button> titanBattleButton;

    GuildTab LastOpenedSection = GuildTab::Chat;
    GuildTab DirectOpenSection = GuildTab::Chat;

    // The typed message, censored and without surrogates.
    plat::Event<const std::string&> OnSendMessage;
    plat::Event<> OnGuildProfileClicked;
    // The banner settings, once loaded.
    plat::Ref<IBannerFeature> bannerFeature;
    // Censors a typed text before it is sent.
    std::function<std::string(const std::string&)> censor;
    // Reads the current guild and redraws the header; given by the mediator.
    std::function<void()> updateGuildInfo;
    std::function<void(bool, const std::string&, const std::string&, const std::string&, const std::string&,
                       const std::string&)>
        updateEditableInfo;

    void UpdateGuildInfo() override;
    void UpdateEditableInfo(bool closed, const std::string& pattern, const std::string& primaryColor,
                            const std::string& secondaryColor, const std::string& icon,
                            const std::string& iconColor) override;
    plat::Ref<IDialogTabButtons> TabButtons() override { return tabButtons; }
    plat::Ref<plat::Button> TitanBattleButton() override { return titanBattleButton; }
    plat::Ref<plat::RectTransform> ContentRect() override { return contentRect; }

    void SetHeader(const std::string& name, bool closed, int power, int members, int maxMembers);
    void SetType(bool closed);
    // Marks the chat read, selects the tab and slides the sections to it.
    void OnToggleClicked(int index, bool instant);
    void OpenChatKeyboard();
    void ClearChat();
    // Called on every tab change.
    std::function<void()> markChatRead;

  protected:
    void Awake() override;
    void DoDirectOpen(GuildTab tab) override;
    void Update() override;
    void LateUpdate() override;

  private:
    void CloseModal();

    PolledTextEntry keyboard_;
};

class IBlacklistFeature;
class IGuildFeature;
class IGuildProfileDialog;

// Fills the dialog from the player's guild and the chat, and polls the chat while the dialog is open.
class GuildDialogMediator : public DialogMediator<GuildDialog> {
  public:
    plat::Inject<ISocialService> SocialService;
    plat::Inject<IGuildService> GuildService;
    plat::Inject<plat::Promise<plat::Ref<IGuildFeature>>> GuildFeaturePromise;
    plat::Inject<plat::Promise<plat::Ref<IBlacklistFeature>>> BlacklistPromise;
    plat::Inject<plat::Promise<plat::Ref<IBannerFeature>>> BannerPromise;
    plat::Inject<kestrel::network::IServerTime> ServerTime;
    plat::InjectOptional<IOtherPlayerProfileDialog> OtherPlayerProfile;
    plat::InjectOptional<IPromptDialog> PromptDialog;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<ITitanReportDialog> TitanReportDialog;
    plat::InjectOptional<IGuildProfileDialog> GuildProfileDialog;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    void OnRemove() override;

    // The chat's items in the feed's order, each post mapped once.
    const std::vector<plat::Ref<ChatItem>>& ChatItems() const { return items_; }
    int FastPollsLeft() const { return chatRefreshFastCounter_; }

  protected:
    void OnBackButtonPressed() override { Close(); }

  private:
    void Init();
    void OnChat(const kestrel::util::ItemList<ChatItemRef>& posts);
    void RefreshTimeStamps();
    void UpdateHeader(const GuildRef& guild);
    void SendChatMessage(const std::string& text);
    void ReportMessage(const plat::Ref<SpeechBubble>& bubble);
    void OpenOtherPlayerProfile(const ProfileRef& profile);
    void CheckLeaveGuild(const GuildRef& guild);
    void OpenGuildProfile();
    void StopPolling();
    plat::Routine ChatRefreshRoutineSlow();
    plat::Routine ChatRefreshRoutineFast();
    bool IsOpen() const;

    plat::Ref<IGuildFeature> guildFeature_;
    plat::Ref<IBlacklistFeature> blacklist_;
    std::map<std::string, plat::Ref<ChatItem>> mapped_;
    std::vector<plat::Ref<ChatItem>> items_;
    bool chatDispatched_ = false;
    int chatRefreshFastCounter_ = 0;
    plat::RoutineHandle slowRoutine_;
    plat::RoutineHandle fastRoutine_;
    bool initialised_ = false;
};

class GuildDialogProxy : public DialogProxyOf<GuildDialog, GuildTab>, public IGuildDialog {
  public:
    void UpdateGuildInfo() override {
        if (auto dialog = Instance()) dialog->UpdateGuildInfo();
    }
    void UpdateEditableInfo(bool closed, const std::string& pattern, const std::string& primaryColor,
                            const std::string& secondaryColor, const std::string& icon,
                            const std::string& iconColor) override {
        if (auto dialog = Instance())
            dialog->UpdateEditableInfo(closed, pattern, primaryColor, secondaryColor, icon, iconColor);
    }
    plat::Ref<IDialogTabButtons> TabButtons() override {
        auto dialog = Instance();
        return dialog ? dialog->TabButtons() : nullptr;
    }
    plat::Ref<plat::Button> TitanBattleButton() override {
        auto dialog = Instance();
        return dialog ? dialog->TitanBattleButton() : nullptr;
    }
    plat::Ref<plat::RectTransform> ContentRect() override {
        auto dialog = Instance();
        return dialog ? dialog->ContentRect() : nullptr;
    }
};

}  // namespace Harrowdel
