/*
 * Runs an outside login from the first service call to the release of the dialog. LoginFromDialog
 * initialises the service, lets the connector link it and hands the status to OnConnected, which
 * calls the hooks that the derived flows override. When the link belongs to a different user,
 * OnDifferentUserConnected must succeed before OnSuccessfulConnection records the result. Success
 * and failure both end in Finish, which releases the dialog and reports to the caller. The hooks
 * keep the login's name in the stored credentials, and the Apple flow puts the old name back when
 * its switch fails.
 */
#include "game/social/external_login_flows.h"

#include <stdexcept>

#include "framework/core/promise_util.h"
#include "game/player/local/local_device_data.h"
#include "game/player/local/recovery_service.h"
#include "game/player/player.h"
#include "platform/core/log.h"

namespace Harrowdel {

namespace network = kestrel::network;
using kestrel::promise::PromiseUtil;
using network::ExternalLoginServiceName;

namespace {

// Narrows the provider's service to the flow's own interface. The Apple and OneSDK flows use it;
// the Facebook flow passes the general interface straight on.
template <class S>
plat::Ref<S> ServiceOf(const plat::Ref<network::IExternalLoginServiceProvider>& provider,
                       ExternalLoginServiceName name) {
    return plat::Cast<S>(provider->GetService(name));
}

// The list is taken once, when the flow is built, and LogoutOthers walks that same copy later.
ExternalServices OthersThan(const plat::Ref<network::IExternalLoginServiceProvider>& provider,
                            ExternalLoginServiceName name) {
    return provider->GetAllServices(nullptr, name);
}

}  // namespace

ExternalLogin::ExternalLogin(plat::Ref<ISocialMediaConnector> socialMediaConnector,
                             plat::Ref<network::IExternalLoginService> extLogin,
                             plat::Ref<ILoadingOverlay> loadingOverlay, plat::Ref<ILocalDeviceData> localDeviceData,
                             plat::Ref<network::IAuthDataPersistor> authData, PlayerPromise playerPromise,
                             ExternalServices otherServices)
    : connector_(std::move(socialMediaConnector)),
      extLogin_(std::move(extLogin)),
      loadingOverlay_(std::move(loadingOverlay)),
      localDeviceData_(std::move(localDeviceData)),
      authData_(std::move(authData)),
      playerPromise_(std::move(playerPromise)),
      otherServices_(std::move(otherServices)) {}

// With no dialog, as when Login calls, neither the overlay nor the interactive state is touched,
// and only onComplete hears the result.
void ExternalLogin::LoginFromDialog(plat::Ref<Dialog> dialog, LoginCompletion onComplete) {
    if (dialog) {
        dialog->SetInteractable(false);
        loadingOverlay_->Show(plat::Ref<plat::Object>(dialog));
    }
    extLogin_->Init()
        ->Then(this,
               [this, dialog, onComplete] {
                   // Declared outside the try block so that the handlers can be attached after it;
                   // the catch covers only the call to Connect.
                   plat::Ref<plat::Promise<ConnectStatus>> connecting;
                   try {
                       connecting = connector_->Connect(extLogin_);
                   } catch (const std::exception& e) {
                       // A connector that cannot link at all is a failed link, not a stuck dialog.
                       plat::Log(plat::LogLevel::Error, "Could not connect the account: {}", e.what());
                       Finish(dialog, onComplete, false);
                       return;
                   }
                   // A status goes to OnConnected, which may still decide that the login failed;
                   // an error goes straight to Finish with false.
                   connecting
                       ->Then(this, [this, dialog,
                                     onComplete](ConnectStatus status) { OnConnected(status, dialog, onComplete); })
                       .Fail(this,
                             [this, dialog, onComplete](const plat::Error&) { Finish(dialog, onComplete, false); });
               })
        .Fail(this, [this, dialog, onComplete](const plat::Error&) { Finish(dialog, onComplete, false); });
}

// Each status has its own path to Finish, and a new one needs the same, or the dialog would stay
// non-interactive under its overlay.
void ExternalLogin::OnConnected(ConnectStatus status, plat::Ref<Dialog> dialog, LoginCompletion onComplete) {
    switch (status) {
        case ConnectStatus::Connected:
            OnSuccessfulConnection(ConnectStatus::Connected);
            Finish(dialog, onComplete, true);
            return;
        case ConnectStatus::DifferentUserConnected:
            // The account switch runs first. Its failure reports false and skips
            // OnSuccessfulConnection, so the other services are not logged out.
            OnDifferentUserConnected()
                ->Then(this,
                       [this, dialog, onComplete] {
                           OnSuccessfulConnection(ConnectStatus::DifferentUserConnected);
                           Finish(dialog, onComplete, true);
                       })
                .Fail(this, [this, dialog, onComplete](const plat::Error&) { Finish(dialog, onComplete, false); });
            return;
        case ConnectStatus::NetworkError:
        case ConnectStatus::Disconnected:
            // An identity reported as unlinked is no link either: the dialog is given back, not left frozen.
            Finish(dialog, onComplete, false);
            return;
    }
}

// The dialog is released before onComplete runs, so a callback may close it or start another login
// without Finish changing the dialog afterwards.
void ExternalLogin::Finish(const plat::Ref<Dialog>& dialog, const LoginCompletion& onComplete, bool success) {
    if (dialog) {
        loadingOverlay_->Hide(plat::Ref<plat::Object>(dialog));
        // Only this call depends on IsReadable; hiding the overlay and reporting the result go
        // ahead without it.
        if (dialog.IsReadable()) dialog->SetInteractable(true);
    }
    if (onComplete) onComplete(success);
}

// With no credentials stored, the name is dropped without an error. Otherwise the whole record is
// read, changed in one field and written back, which keeps its other fields.
void ExternalLogin::SetExternalLogin(ExternalLoginServiceName name) {
    if (!authData_->Exists()) return;
    std::shared_ptr<network::UserDataV1> record = authData_->Get();
    if (!record) return;
    record->externalAuth = name;
    authData_->Set(*record);
}

// Stores the service's own name for both kinds of link, then logs the others out only after a
// switch. Overrides that do not call this version, as in the Apple and OneSDK flows, have to do
// their own storing and logging out.
void ExternalLogin::OnSuccessfulConnection(ConnectStatus status) {
    SetExternalLogin(extLogin_->GetServiceName());
    if (status == ConnectStatus::DifferentUserConnected) LogoutOthers();
}

// By default a switch needs no work before it counts as done, so the promise succeeds at once; the
// Apple flow replaces this with a real account recovery.
plat::Ref<plat::Promise<>> ExternalLogin::OnDifferentUserConnected() {
    return PromiseUtil::Success();
}

void ExternalLogin::LogoutOthers() {
    for (const auto& service : otherServices_)
        if (service) service->Logout();
}

// The provider comes by const reference and is not moved, because two of the base class arguments
// read it and C++ does not fix which of them is evaluated first.
AppleLogin::AppleLogin(plat::Ref<ISocialMediaConnector> socialMediaConnector,
                       const plat::Ref<network::IExternalLoginServiceProvider>& provider,
                       plat::Ref<ILoadingOverlay> loadingOverlay, plat::Ref<ILocalDeviceData> localDeviceData,
                       plat::Ref<network::IAuthDataPersistor> authData, PlayerPromise playerPromise,
                       plat::Ref<IRecoveryService> recovery, plat::Ref<network::IAuthenticationService> auth)
    : ExternalLogin(std::move(socialMediaConnector),
                    ServiceOf<IAppleLoginService>(provider, ExternalLoginServiceName::apple), std::move(loadingOverlay),
                    std::move(localDeviceData), std::move(authData), std::move(playerPromise),
                    OthersThan(provider, ExternalLoginServiceName::apple)),
      recovery_(std::move(recovery)),
      auth_(std::move(auth)) {}

// A plain link leaves the stored login name alone and only flags the player's data. A switch
// resets the name to none, replacing the apple name that OnDifferentUserConnected stored for the
// relogin.
void AppleLogin::OnSuccessfulConnection(ConnectStatus status) {
    if (status == ConnectStatus::Connected) {
        // The flag is set and saved once the player promise resolves. OnConnected calls Finish
        // without waiting for that, so a true result does not mean the save is done.
        Player()->Then(this, [](const SyncedPlayer& player) {
            player->Data()->appleConnected = true;
            player->Save(nullptr);
        });
    } else if (status == ConnectStatus::DifferentUserConnected) {
        LogoutOthers();
        SetExternalLogin(ExternalLoginServiceName::none);
    }
}

// Moves the device to the other account in a chain: store the apple name, refresh, log in again,
// get a recovery key and recover with it. The returned promise is the last step, so success is
// reported only after the recovery.
plat::Ref<plat::Promise<>> AppleLogin::OnDifferentUserConnected() {
    // Without a stored record there is nothing to carry the apple name, so the switch fails at
    // once and the login reports false.
    if (!AuthData()->Exists()) return PromiseUtil::Failure<>("authDataPersistor does not exist");
    std::shared_ptr<network::UserDataV1> record = AuthData()->Get();
    if (!record) return PromiseUtil::Failure<>("authDataPersistor does not exist");
    // Read before the overwrite because the failure handler needs it: with facebook stored, a
    // failed switch writes apple first and then facebook again.
    ExternalLoginServiceName previous = record->externalAuth;
    record->externalAuth = ExternalLoginServiceName::apple;
    AuthData()->Set(*record);

    // Comes after Set, so the refresh and the relogin both start with apple in the stored
    // credentials.
    auth_->RefreshAuthData();
    // The relogin's own string is ignored; it only has to succeed before the key is requested.
    // DoRecovery then receives that key.
    auto key = PromiseUtil::ThenP(auth_->Relogin(), [this](const std::string&) { return recovery_->GetKey(true); });
    auto recovered = PromiseUtil::ThenP(key, [this](const std::string& code) { return recovery_->DoRecovery(code); });
    plat::Ref<network::IAuthDataPersistor> authData = AuthData();
    recovered->Fail(this, [authData, record, previous](const plat::Error&) {
        record->externalAuth = previous;
        authData->Set(*record);
    });
    return recovered;
}

// Takes no recovery service, since this flow keeps the default OnDifferentUserConnected.
FacebookLogin::FacebookLogin(plat::Ref<ISocialMediaConnector> socialMediaConnector,
                             const plat::Ref<network::IExternalLoginServiceProvider>& provider,
                             plat::Ref<ILoadingOverlay> loadingOverlay, plat::Ref<ILocalDeviceData> localDeviceData,
                             plat::Ref<network::IAuthDataPersistor> authData, PlayerPromise playerPromise)
    : ExternalLogin(std::move(socialMediaConnector), provider->GetService(ExternalLoginServiceName::facebook),
                    std::move(loadingOverlay), std::move(localDeviceData), std::move(authData),
                    std::move(playerPromise), OthersThan(provider, ExternalLoginServiceName::facebook)) {}

// The base step stores the service's name after a plain link and after a switch alike; the
// player's flag is set only for a plain link.
void FacebookLogin::OnSuccessfulConnection(ConnectStatus status) {
    ExternalLogin::OnSuccessfulConnection(status);
    if (status != ConnectStatus::Connected) return;
    Player()->Then(this, [](const SyncedPlayer& player) {
        player->Data()->fbConnected = true;
        player->Save(nullptr);
    });
}

OneSDKLogin::OneSDKLogin(plat::Ref<ISocialMediaConnector> socialMediaConnector,
                         const plat::Ref<network::IExternalLoginServiceProvider>& provider,
                         plat::Ref<ILoadingOverlay> loadingOverlay, plat::Ref<ILocalDeviceData> localDeviceData,
                         plat::Ref<network::IAuthDataPersistor> authData, PlayerPromise playerPromise,
                         plat::Ref<IRecoveryService> recovery, plat::Ref<network::IAuthenticationService> auth)
    : ExternalLogin(std::move(socialMediaConnector),
                    ServiceOf<IOneSDKLoginService>(provider, ExternalLoginServiceName::onesdk),
                    std::move(loadingOverlay), std::move(localDeviceData), std::move(authData),
                    std::move(playerPromise), OthersThan(provider, ExternalLoginServiceName::onesdk)),
      recovery_(std::move(recovery)),
      auth_(std::move(auth)) {}

// A plain link stores no name and sets no flag here, though the login is still reported as a
// success. After a switch the name goes to none as in the Apple flow, but with no recovery before
// it.
void OneSDKLogin::OnSuccessfulConnection(ConnectStatus status) {
    if (status != ConnectStatus::DifferentUserConnected) return;
    LogoutOthers();
    SetExternalLogin(ExternalLoginServiceName::none);
}

}  // namespace Harrowdel
