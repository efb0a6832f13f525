// The account dialog: the player's external logins, the player id with a copy button, the own recovery code, a field
// for another account's recovery code with its "Recover" button, and the way to the delete-account dialog. The China
// edition hides the recovery sections and has no external logins, so it shows the id and the delete button.
#pragma once

#include <string>
#include <vector>

#include "framework/backend/identity/external_login.h"
#include "framework/backend/identity/server_time.h"
#include "framework/backend/identity/social_media.h"
#include "framework/backend/network/game_server.h"
#include "framework/backend/network/token_providers.h"
#include "framework/engine/component.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/view_mediator.h"
#include "framework/util/countdown.h"
#include "game/dialogs/account_dialogs.h"
#include "game/dialogs/dialog_binder.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/localization/lang_base.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/render/sprite_library.h"

namespace plat {
class CanvasGroup;
class Image;
class InputField;
class ScrollRect;
class Text;
}  // namespace plat

namespace Harrowdel {

class ILang;
class ILocalDeviceData;
class IRecoveryService;

class AccountDialog : public DirectOpenDialog<AccountDialogArgs>, public IAccountDialog {
  public:
    plat::Ref<plat::ScrollRect> scrollRect;
    std::vector<plat::Ref<plat::GameObject>> externalAuthElements;
    std::vector<plat::Ref<plat::GameObject>> fbElements;
    std::vector<plat::Ref<plat::GameObject>> appleElements;
    std::vector<plat::Ref<plat::GameObject>> idElements;
    std::vector<plat::Ref<plat::GameObject>> getElements;
    std::vector<plat::Ref<plat::GameObject>> postElements;
    std::vector<plat::Ref<plat::GameObject>> deleteElements;
    plat::Ref<plat::GameObject> authIdDivider;
    plat::Ref<plat::GameObject> idGetDivider;
    plat::Ref<plat::GameObject> getPostDivider;
    plat::Ref<plat::Text> userIdLabel;
    plat::Ref<plat::Button> userIdCopyButton;
    plat::Ref<plat::InputField> inputField;
    plat::Ref<plat::Button> recoverButton;
    plat::Ref<plat::Text> recoverButtonLabel;
    plat::Ref<plat::Button> fbButton;
    plat::Ref<plat::Text> fbButtonLabel;
    plat::Ref<plat::Image> fbButtonStatusIcon;
    plat::Ref<plat::Button> appleButton;
    plat::Ref<plat::Text> appleButtonLabel;
    plat::Ref<plat::Image> appleButtonStatusIcon;
    plat::Ref<plat::CanvasGroup> appleButtonCanvasGroup;
    plat::Ref<plat::Button> deleteAccountButton;
    plat::render::SpriteRef connectIcon;
    plat::render::SpriteRef disconnectIcon;

    plat::InjectOptional<ILang> Lang;

    // Raised with the typed code, unchanged, when "Recover" is pressed.
    plat::Event<std::string> RecoverClicked;
    const AccountDialogArgs& Args() const { return args; }

    // With a time text, shows it on the disabled "Recover" button; with none, its label and the button enabled.
    void SetTryAgainLaterTime(const std::optional<std::string>& time);
    void UpdateExternalLoginStatuses(bool appleConnected, bool facebookConnected);
    void Event_RecoverClicked();
    void Event_UserIdCopyClicked();
    plat::Event<>* FbClicked();
    plat::Event<>* AppleClicked();
    plat::Event<>* DeleteAccountClicked();
    float RecoverButtonLabelSize() const;

  protected:
    void Awake() override;
    void DoDirectOpen(AccountDialogArgs args) override;

  private:
    AccountDialogArgs args;
};

class AccountDialogMediator : public DialogMediator<AccountDialog> {
  public:
    plat::InjectOptional<IAppResumeController> AppResume;
    // Optional only where a scene binds the dialog without the root's services (the China edition never recovers).
    plat::InjectOptional<IRecoveryService> RecoveryService;
    plat::Inject<IPromptDialog> PromptDialog;
    plat::InjectOptional<ILocalDeviceData> LocalDeviceData;
    plat::InjectOptional<kestrel::network::IServerTime> ServerTime;
    plat::InjectOptional<kestrel::util::ICountdownService> CountdownService;
    plat::InjectOptional<IAppleLoginDialog> AppleLoginDialog;
    plat::InjectOptional<IDeleteAccountDialog> DeleteAccountDialog;
    plat::InjectOptional<kestrel::network::IDatabaseIdProvider> PlayerId;
    plat::InjectOptional<ILang> Lang;
    // Whether an Apple account is linked comes from the player record.
    plat::InjectOptional<kestrel::sync::ISyncable<Harrowdel::Player>> Player;
    // The social network's login: shown on its button, and logged out once another account was recovered.
    plat::InjectOptional<ISocialMediaService> SocialMedia;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

  protected:
    void DoClose() override;

  private:
    void RefreshBlock();
    void OnApply(const std::string& code);
    plat::Ref<plat::Promise<std::string>> Prompt(const std::string& message, std::optional<std::string> primary,
                                                 std::optional<std::string> secondary, PromptOption defaultOption);
    void ShowPlayerId();

    bool completeCalled = false;
    plat::Ref<kestrel::util::ICounter> blockCounter;
};

class AccountDialogProxy : public DialogProxyOf<AccountDialog, AccountDialogArgs>, public IAccountDialog {};

// The player's own recovery code inside the account dialog, with its copy button.
class RecoveryCodeField : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> keyLabel;
    plat::Ref<plat::GameObject> header;
    plat::Ref<plat::Button> copyButton;
    plat::InjectOptional<ILang> Lang;

    void SetKey(const std::string& key);
    void SetVisible(bool visible);
    void Event_RecoveryCodeCopyClicked();

  protected:
    void Awake() override;
};

class RecoveryCodeMediator : public ViewMediator<RecoveryCodeField> {
  public:
    plat::InjectOptional<IRecoveryService> RecoveryService;
    plat::InjectOptional<ILoadingOverlay> LoadingOverlay;
    plat::InjectOptional<ILang> Lang;

    void OnRegister() override;

  private:
    void Fetch();
    std::optional<std::string> key;
};

// The registration of the dialog and its recovery-code field, for the meta and splash contexts.
void BindAccountDialog(DialogBinder& dialogs, kestrel::context::GameContext& context);

}  // namespace Harrowdel
