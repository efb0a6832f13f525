// The player's own profile: name, avatar and its frame, level and total power. The name is edited in place and
// checked by the name check, the avatar is picked in the avatar picker; both are written to the profile, and the
// player record saved, when the dialog closes. The main-menu entry and the profile button open it.
#pragma once

#include <string>
#include <vector>

#include "framework/engine/view_mediator.h"
#include "game/dialogs/background_dimming.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/guilds/guild_service.h"
#include "game/meta/core/main_menu.h"
#include "game/player/player.h"
#include "game/player/syncable_interfaces.h"
#include "game/social/avatar_service.h"
#include "game/social/censor_helper.h"
#include "game/social/profile/avatar_picker.h"
#include "game/social/profile/profile_guild_links.h"
#include "game/social/social_service.h"
#include "platform/render/sprite_library.h"

namespace plat {
class Button;
class Image;
class InputField;
class ScrollRect;
class Text;
}  // namespace plat

namespace Harrowdel {

class IOtherPlayerProfileDialog;

class IPlayerProfileDialog : public virtual IDirectOpenDialog<> {};

class PlayerProfileDialog : public DirectOpenDialog<>, public IPlayerProfileDialog {
  public:
    // The name as shown; its text is what the close saves.
    plat::Ref<plat::Text> playerNameUI;
    // Where the name is typed; shown over the name while the player edits it.
    plat::Ref<plat::InputField> nameInput;
    plat::Ref<plat::Image> avatarFrame;
    plat::render::SpriteRef defaultAvatarFrame;
    plat::render::SpriteRef patronAvatarFrame;
    plat::Ref<plat::Image> playerAvatar;
    plat::Ref<plat::Text> levelText;
    plat::Ref<plat::Text> powerText;
    plat::Ref<plat::Button> changeAvatarButton;
    plat::Ref<plat::Button> editNameButton;
    plat::Ref<plat::Button> inviteButton;
    // The social-media login area.
    plat::Ref<plat::GameObject> loginGroup;
    plat::Ref<plat::Transform> friendsList;
    plat::Ref<AvatarModal> avatarModal;
    plat::Ref<plat::ScrollRect> scrollRect;
    plat::Ref<plat::Button> leaveGuildButton;
    // The text key of the name field's placeholder.
    std::string playerNameKeyboardPrompt = "PlayerNameKeyboardPrompt";
    // Everything of the friends part; hidden in this edition.
    std::vector<plat::Ref<plat::GameObject>> friendElements;

    // The name's limit, in UTF-16 units.
    static constexpr int kNameLimit = 14;

    void Init(ProfileRef profile, std::function<void()> invite, const plat::Ref<IAvatarFeature>& avatars,
              std::function<void()> leaveGuild, plat::Ref<ICensorHelper> censor);
    void UpdateProfile();
    void UpdateAvatar(const Avatar& avatar);
    void LeaveButtonVisible(bool visible);
    void RefreshFriendsVisibility();
    bool HasVisibleFriends() const;
    void EditName();
    bool IsEditingName() const;

    const std::string& AvatarID() const { return avatarId_; }
    std::string PlayerName() const;
    bool Initialized() const { return profile_.IsReadable(); }

  protected:
    void Update() override;
    void LateUpdate() override;

  private:
    enum class KeyboardStatus { Visible, Done, Cancelled, LostFocus };
    KeyboardStatus CurrentKeyboardStatus() const;
    void CloseKeyboard();
    void OnDialogClosed();

    ProfileRef profile_;
    plat::Ref<ICensorHelper> censor_;
    std::string avatarId_;
    // The name as the profile holds it; its label shows it plain and clipped.
    std::string name_;
    bool keyboardOpen_ = false;
    KeyboardStatus keyboardPrevStatus_ = KeyboardStatus::Visible;
    std::function<void()> invite_;
    std::function<void()> leaveGuild_;
};

class PlayerProfileDialogMediator : public DialogMediator<PlayerProfileDialog> {
  public:
    plat::Inject<ISocialService> SocialService;
    plat::Inject<AvatarFeatureResult> AvatarPromise;
    plat::Inject<ICensorHelper> CensorHelper;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> PlayerRecord;
    plat::InjectOptional<IGuildService> GuildService;
    plat::InjectOptional<IPromptDialog> PromptDialog;
    plat::InjectOptional<ILang> Lang;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

  private:
    void UpdatePlayerProfile();
    void InviteFriends();
    // Asks, then leaves the current guild; the button goes once the server let the player out.
    void OnLeaveButton();
};

class PlayerProfileDialogProxy : public DialogProxyOf<PlayerProfileDialog>, public IPlayerProfileDialog {};

// The main-menu entry of the profile; blurred behind every dialog.
class PlayerProfileMenuButton : public BlurAware, public IMainMenuElement {
  public:
    plat::Ref<plat::Button> button;
    plat::Ref<UnlockableFeature> unlockable;

    bool DoBlur(IDialog&) override { return true; }
    IUnlockableFeature* Unlockable() override { return unlockable.Peek(); }
};

class PlayerProfileMenuButtonMediator : public ViewMediator<PlayerProfileMenuButton> {
  public:
    plat::Inject<IPlayerProfileDialog> PlayerProfileDialog;

    void OnRegister() override;

  private:
    void OpenDialog();
};

// A profile button placed elsewhere in the meta scene; it waits for the end of the first-time flow.
class PlayerProfileButton : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Button> button;
};

class PlayerProfileButtonMediator : public ViewMediator<PlayerProfileButton> {
  public:
    plat::Inject<IPlayerProfileDialog> PlayerProfileDialog;
    plat::Inject<kestrel::sync::ISyncable<Player>> PlayerRecord;
    plat::Inject<IDialogStack> DialogStack;
    // Bound by the guild screens in the meta scene.
    plat::InjectOptional<IProfileGuildLinks> GuildLinks;

    void OnRegister() override;

  private:
    void OpenDialog();
};

}  // namespace Harrowdel
