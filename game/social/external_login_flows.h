// Login flows: what a dialog runs when the player logs in with an outside service. The flow initialises the service,
// asks the identity server to link it to the player's account and reacts to the answer; Apple, the social network
// and the China channel each specialise what a link means.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/identity/credentials.h"
#include "framework/backend/identity/external_login.h"
#include "framework/backend/identity/external_login_services.h"
#include "framework/backend/identity/social_media.h"
#include "framework/engine/loading_overlay.h"
#include "game/dialogs/dialog.h"
#include "game/player/inventory.h"

namespace Harrowdel {

class ILocalDeviceData;
class IRecoveryService;

using LoginCompletion = std::function<void(bool)>;
using ExternalServices = std::vector<plat::Ref<kestrel::network::IExternalLoginService>>;

class IExternalLogin {
  public:
    virtual ~IExternalLogin() = default;
    virtual bool LoggedIn() const = 0;
    virtual void Login(LoginCompletion onComplete) = 0;
    // While it runs, the dialog (if any) is not interactive and the loading overlay shows for it.
    virtual void LoginFromDialog(plat::Ref<Dialog> dialog, LoginCompletion onComplete) = 0;
};

class IAppleLogin : public virtual IExternalLogin {};
class IFacebookLogin : public virtual IExternalLogin {};
class IOneSDKLogin : public virtual IExternalLogin {};

class ExternalLogin : public plat::Object, public virtual IExternalLogin {
  public:
    ExternalLogin(plat::Ref<ISocialMediaConnector> socialMediaConnector,
                  plat::Ref<kestrel::network::IExternalLoginService> extLogin,
                  plat::Ref<ILoadingOverlay> loadingOverlay, plat::Ref<ILocalDeviceData> localDeviceData,
                  plat::Ref<kestrel::network::IAuthDataPersistor> authData, PlayerPromise playerPromise,
                  ExternalServices otherServices);

    bool LoggedIn() const override { return extLogin_->IsLoggedIn(); }
    void Login(LoginCompletion onComplete) override { LoginFromDialog({}, std::move(onComplete)); }
    void LoginFromDialog(plat::Ref<Dialog> dialog, LoginCompletion onComplete) override;

    // Stores the name as the external login of the stored credentials, when there are any.
    void SetExternalLogin(kestrel::network::ExternalLoginServiceName name);

  protected:
    virtual void OnSuccessfulConnection(ConnectStatus status);
    virtual plat::Ref<plat::Promise<>> OnDifferentUserConnected();

    void LogoutOthers();
    const PlayerPromise& Player() const { return playerPromise_; }
    const plat::Ref<kestrel::network::IAuthDataPersistor>& AuthData() const { return authData_; }

  private:
    void OnConnected(ConnectStatus status, plat::Ref<Dialog> dialog, LoginCompletion onComplete);
    void Finish(const plat::Ref<Dialog>& dialog, const LoginCompletion& onComplete, bool success);

    plat::Ref<ISocialMediaConnector> connector_;
    plat::Ref<kestrel::network::IExternalLoginService> extLogin_;
    plat::Ref<ILoadingOverlay> loadingOverlay_;
    plat::Ref<ILocalDeviceData> localDeviceData_;
    plat::Ref<kestrel::network::IAuthDataPersistor> authData_;
    PlayerPromise playerPromise_;
    ExternalServices otherServices_;
};

// Sign in with Apple. A link to an account that already owns the Apple identity switches this device to it.
class AppleLogin : public ExternalLogin, public IAppleLogin {
  public:
    AppleLogin(plat::Ref<ISocialMediaConnector> socialMediaConnector,
               const plat::Ref<kestrel::network::IExternalLoginServiceProvider>& provider,
               plat::Ref<ILoadingOverlay> loadingOverlay, plat::Ref<ILocalDeviceData> localDeviceData,
               plat::Ref<kestrel::network::IAuthDataPersistor> authData, PlayerPromise playerPromise,
               plat::Ref<IRecoveryService> recovery, plat::Ref<kestrel::network::IAuthenticationService> auth);

  protected:
    void OnSuccessfulConnection(ConnectStatus status) override;
    plat::Ref<plat::Promise<>> OnDifferentUserConnected() override;

  private:
    plat::Ref<IRecoveryService> recovery_;
    plat::Ref<kestrel::network::IAuthenticationService> auth_;
};

class FacebookLogin : public ExternalLogin, public IFacebookLogin {
  public:
    FacebookLogin(plat::Ref<ISocialMediaConnector> socialMediaConnector,
                  const plat::Ref<kestrel::network::IExternalLoginServiceProvider>& provider,
                  plat::Ref<ILoadingOverlay> loadingOverlay, plat::Ref<ILocalDeviceData> localDeviceData,
                  plat::Ref<kestrel::network::IAuthDataPersistor> authData, PlayerPromise playerPromise);

  protected:
    void OnSuccessfulConnection(ConnectStatus status) override;
};

class OneSDKLogin : public ExternalLogin, public IOneSDKLogin {
  public:
    OneSDKLogin(plat::Ref<ISocialMediaConnector> socialMediaConnector,
                const plat::Ref<kestrel::network::IExternalLoginServiceProvider>& provider,
                plat::Ref<ILoadingOverlay> loadingOverlay, plat::Ref<ILocalDeviceData> localDeviceData,
                plat::Ref<kestrel::network::IAuthDataPersistor> authData, PlayerPromise playerPromise,
                plat::Ref<IRecoveryService> recovery, plat::Ref<kestrel::network::IAuthenticationService> auth);

  protected:
    void OnSuccessfulConnection(ConnectStatus status) override;

  private:
    plat::Ref<IRecoveryService> recovery_;                      // kept for the account switch, unused here
    plat::Ref<kestrel::network::IAuthenticationService> auth_;  // likewise
};

}  // namespace Harrowdel
