// The small dialogs around the player's account and the game's channels: deleting the account on this device, the
// social links, and the Sign in with Apple and Facebook dialogs, which this edition registers but never opens.
#pragma once

#include "framework/backend/identity/credentials.h"
#include "framework/backend/identity/external_login.h"
#include "framework/backend/platform/integration.h"
#include "framework/core/app_state.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "game/data/feature_records.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/quests/quest_service.h"
#include "platform/device/url_opener.h"

namespace plat {
class Toggle;
}

namespace Harrowdel {

// What the account dialog shows; the player state's account dialog implements it.
struct AccountDialogArgs {
    bool showExternalLogins = false;
    bool showPlayerId = false;
    // The own recovery code; never in the China edition.
    bool allowRetrieve = false;
    bool showDeleteAccount = false;
    // Told true after a successful recovery, false when the dialog closes otherwise.
    plat::Callback<bool> onComplete;
};

class IAccountDialog : public virtual IDirectOpenDialog<AccountDialogArgs> {};

class IDeleteAccountDialog : public virtual IDirectOpenDialog<> {};

class DeleteAccountDialog : public DirectOpenDialog<>, public IDeleteAccountDialog {
  public:
    plat::Ref<plat::Button> deleteButton;
    plat::Ref<plat::Button> cancelButton;
    plat::Ref<plat::Toggle> contactSupportToDeleteAccount;
    plat::Ref<plat::GameObject> contactSupportRoot;

    plat::Event<>* DeleteClicked();
    bool ContactSupport() const;

  protected:
    void Awake() override;
};

class DeleteAccountDialogMediator : public DialogMediator<DeleteAccountDialog> {
  public:
    plat::InjectOptional<kestrel::network::IAuthDataPersistor> AuthDataPersistor;
    plat::InjectOptional<kestrel::context::IAppState> AppResumeController;
    plat::InjectOptional<kestrel::network::IExternalLoginServiceProvider> ServiceProvider;
    // With the contact-support toggle on, deleting asks customer support for a data-deletion request instead, and
    // the account and its credentials stay.
    plat::InjectOptional<IHelpshiftController> HelpshiftController;

    void OnRegister() override;
    // Logs out of every external login, then deletes the stored credentials and restarts, whatever the logouts say.
    void DeleteAccount();
};

class DeleteAccountDialogProxy : public DialogProxyOf<DeleteAccountDialog>, public IDeleteAccountDialog {};

class ISocialLinksDialog : public virtual IDirectOpenDialog<> {};

class SocialLinksDialog : public DirectOpenDialog<>, public ISocialLinksDialog {
  public:
    plat::Ref<plat::Button> fbLink;
    plat::Ref<plat::Button> discordLink;

    plat::Event<>* FbLink();
    plat::Event<>* DiscordLink();
};

class SocialLinksDialogMediator : public DialogMediator<SocialLinksDialog> {
  public:
    static constexpr const char* kDiscordQuest = "dcv";

    plat::InjectOptional<plat::Promise<plat::Ref<MetaSettingsFeature>>> MetaSettingsPromise;
    // The Discord link first counts the Discord quest and saves; the page opens once the save is through.
    plat::InjectOptional<IQuestService> QuestService;

    void OnRegister() override;

  private:
    plat::UrlOpener urls_;
};

class SocialLinksDialogProxy : public DialogProxyOf<SocialLinksDialog>, public ISocialLinksDialog {};

// A login dialog: one button, usable only while the service is not logged in.
class LoginDialog : public DirectOpenDialog<> {
  public:
    plat::Ref<plat::Button> loginButton;

    plat::Event<>* LoginClicked();
    void SetState(bool isLoggedIn);
};

class IAppleLoginDialog : public virtual IDirectOpenDialog<> {};
class AppleLoginDialog : public LoginDialog, public IAppleLoginDialog {};

class AppleLoginDialogMediator : public DialogMediator<AppleLoginDialog> {
  public:
    // On Apple's platforms the login button would run Sign in with Apple and resume the app on success. That
    // service does not exist on this platform (its login service is built disabled), so the dialog shows logged out.
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
};

class AppleLoginDialogProxy : public DialogProxyOf<AppleLoginDialog>, public IAppleLoginDialog {};

class IFacebookLoginDialog : public virtual IDirectOpenDialog<> {};
class FacebookLoginDialog : public LoginDialog, public IFacebookLoginDialog {};

class FacebookLoginDialogMediator : public DialogMediator<FacebookLoginDialog> {
  public:
    // With a social network's login on the device, a logged-in service would fetch and announce its profile. No
    // such login exists on this platform: the offline social-media service is never logged in.
    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
};

class FacebookLoginDialogProxy : public DialogProxyOf<FacebookLoginDialog>, public IFacebookLoginDialog {};

class IOptionsFacebookDialog : public virtual IDirectOpenDialog<> {};

class OptionsFacebookDialog : public LoginDialog, public IOptionsFacebookDialog {
  public:
    plat::Ref<plat::Button> inviteButton;
    plat::Ref<plat::Button> visitButton;

    plat::Event<>* InviteClicked();
    plat::Event<>* VisitClicked();
    plat::Ref<plat::GameObject> InviteButton() const;
    // Login usable while logged out, invites while logged in.
    void SetState(bool isLoggedIn);
};

class OptionsFacebookDialogMediator : public DialogMediator<OptionsFacebookDialog> {
  public:
    plat::InjectOptional<plat::Promise<plat::Ref<MetaSettingsFeature>>> MetaSettingsPromise;
    // The login, invite and visit buttons would reach the social network's login, invites and page; none of them
    // exists on this platform, so the buttons have no action and the dialog always shows logged out.

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
};

class OptionsFacebookDialogProxy : public DialogProxyOf<OptionsFacebookDialog>, public IOptionsFacebookDialog {};

}  // namespace Harrowdel
