/*
 * Logs the stored account in with the identity server and hands the resulting token and database
 * id to their providers. RefreshAuthData builds the request from the credentials file; Login then
 * runs Attempt, which asks the update check, and Post, which sends the request. A failure in Post
 * goes to Failed, which either tries once more, gives up, or drops a linked external identity and
 * restarts the app. The promise in login_ is what concurrent callers share, and each step carries
 * its own copy so that an older login cannot disturb a newer one.
 */
#include "framework/backend/identity/authentication_service.h"

#include "framework/core/log.h"
#include "framework/util/ui_util.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"

#include <stdexcept>

namespace kestrel::network {

PLAT_RECORD(AuthRequest, appId, appToken, appVersion);
PLAT_RECORD(LoginService, serviceName, accessToken, userId);
PLAT_RECORD(LoginRequest, appId, appToken, appVersion, service, deviceId, userId, password, platform);
PLAT_RECORD(Account, service, userId);
PLAT_RECORD(LoginPlayer, userID, some, id);
PLAT_RECORD(DeleteService, serviceName, playerId);
PLAT_RECORD(DeleteRequest, service, appId, appVersion);
PLAT_RECORD(DeleteResponse, status, message);
PLAT_RECORD(AuthResponse, accessToken, accessTokenExpiration);
PLAT_RECORD(LoginResponse, accessToken, accessTokenExpiration, player);

namespace {
// These texts are sent to the server as the service name, in logins and deletions alike. A value
// without a case of its own is sent as "none".
const char* ServiceNameText(ExternalLoginServiceName name) {
    switch (name) {
        case ExternalLoginServiceName::facebook:
            return "facebook";
        case ExternalLoginServiceName::apple:
            return "apple";
        case ExternalLoginServiceName::wechat:
            return "wechat";
        case ExternalLoginServiceName::onesdk:
            return "onesdk";
        default:
            return "none";
    }
}
}  // namespace

// The credentials are read, and created if need be, during construction, so the settings and the
// credentials store must be usable already, and a failed write of new credentials throws out of
// the constructor. The external services and the app state may be null; the code tests both before
// use.
AuthenticationService::AuthenticationService(
    plat::Ref<IVellumService> networkService, plat::Ref<IVellumSettings> settings,
    plat::Ref<IAuthDataPersistor> authData, plat::Ref<IExternalLoginServiceProvider> extServices,
    plat::Ref<IDatabaseIdProvider> idProvider, plat::Ref<IAccessTokenProvider> tokenProvider,
    plat::Ref<IUpdaterService> updaterService, plat::Ref<context::IAppState> appState)
    : network_(std::move(networkService)),
      settings_(std::move(settings)),
      authData_(std::move(authData)),
      extServices_(std::move(extServices)),
      idProvider_(std::move(idProvider)),
      tokenProvider_(std::move(tokenProvider)),
      updater_(std::move(updaterService)),
      appState_(std::move(appState)) {
    // The credentials file exists from the moment the service does.
    RefreshAuthData();
}

// Makes a new account both when there is no file and when the store cannot read the one it finds.
// The request is rebuilt from empty, so nothing of a former account stays in it. A login in
// progress is left alone, and the external service is looked up again only by the next Login.
void AuthenticationService::RefreshAuthData() {
    std::shared_ptr<UserDataV1> record = authData_->Exists() ? authData_->Get() : nullptr;
    if (!record) {
        record = UserDataV1::NewUser();
        // A failed write throws: logging in with credentials that the next start cannot find would lose the account.
        authData_->Set(*record);
    }
    request_ = LoginRequest{};
    request_.appId = settings_->ApplicationId();
    request_.appToken = settings_->ApplicationSecret();
    request_.appVersion = settings_->ApplicationVersion();
    request_.deviceId = record->deviceId;
    // The preferences hold a second copy of the device id; writing it here keeps it equal to the
    // one in the credentials.
    SetLocalDeviceId(record->deviceId);
    request_.userId = record->userId;
    request_.password = record->password;
    request_.platform = kestrel::util::Platform::CurrentPlatformAsString();
    request_.service.reset();
    externalAuthName_ = record->externalAuth;
}

// A pending login is returned to every caller that asks meanwhile, and a failed one is replaced. A
// successful one has already been cleared by Forget, so calling again after success starts a new
// login.
plat::Ref<plat::Promise<std::string>> AuthenticationService::Login() {
    externalAuth_ = extServices_ ? extServices_->GetService(externalAuthName_) : nullptr;
    if (login_) {
        if (!login_->IsFailed()) return login_;
        login_ = nullptr;
    }
    auto login = plat::MakePromise<std::string>();
    // Stored before the attempt starts, because an attempt that ends at once calls Forget, which
    // must find it here. For the same reason the local copy is returned and not login_, which may
    // be null by then.
    login_ = login;
    bool enabled = false;
    if (externalAuth_) {
        switch (externalAuthName_) {
            case ExternalLoginServiceName::facebook:
            case ExternalLoginServiceName::onesdk:
                enabled = settings_->UseSocialNetworkAuthentication();
                break;
            case ExternalLoginServiceName::apple:
                enabled = settings_->UseAppleAuthentication();
                break;
            case ExternalLoginServiceName::wechat:
                enabled = settings_->UseWechatAuthentication();
                break;
            default:
                break;
        }
    }
    if (enabled) {
        // Finally runs the attempt whether or not the external service could be initialised; a
        // failed Init only means that Attempt may find nobody logged in there. The single-try
        // policy brings a refusal to Failed quickly, where the fallback is chosen.
        externalAuth_->Init()->Finally(this, [this, login] { Attempt(login, RetryPolicy::Once()); });
    } else {
        Attempt(login, settings_->DefaultRetryPolicy());
    }
    return login;
}

// Abandons the shared promise without cancelling its work: the older login still settles for those
// who hold it, while new callers get the new one.
plat::Ref<plat::Promise<std::string>> AuthenticationService::Relogin() {
    login_ = nullptr;
    return Login();
}

// The comparison protects a relogin: an older login that ends late must not clear the promise that
// has replaced its own.
void AuthenticationService::Forget(const plat::Ref<plat::Promise<std::string>>& login) {
    if (login_ == login) login_ = nullptr;
}

// Runs for the first try and again for the second, so the update check is repeated and the
// external token is read afresh each time. The identity is added to the request only while its
// service reports a logged-in user.
void AuthenticationService::Attempt(plat::Ref<plat::Promise<std::string>> login, RetryPolicyPtr policy) {
    if (settings_->UseSocialNetworkAuthentication() && externalAuth_ && externalAuth_->IsLoggedIn()) {
        request_.service =
            LoginService{ServiceNameText(externalAuthName_), externalAuth_->Token().value_or(""), request_.userId};
    }
    auto check = updater_->CheckUpdate(false);
    check->Then(this, [this, login, policy](const UpdateResponse& response) {
        if (response.ForceUpdate()) {
            // Kept failed until the next Login replaces it.
            login->ReportFail(UpdateRequiredException());
            return;
        }
        Post(login, policy);
    });
    check->Fail(this, [this, login](const plat::Error& error) {
        auto* network = error.As<NetworkException>();
        // Only a NetworkException with status code 0 goes unlogged; the login fails in either
        // case. An update check that fails ends the login here, without the second try that Failed
        // would give.
        if (!network || network->StatusCode() != 0)
            debug::Log::ErrorFormat("[AuthenticationService] User authentication failed: {}", error.What());
        login->ReportFail(error);
        Forget(login);
    });
}

void AuthenticationService::Post(plat::Ref<plat::Promise<std::string>> login, RetryPolicyPtr policy) {
    auto post = network_->Post<LoginResponse>("/v1/auth/authenticate", request_, policy);
    post->Then(this, [this, login, policy](const LoginResponse& response) {
        // An answer without a token opens nothing: it is a failed login like any other.
        if (response.accessToken.empty()) {
            Failed(login, policy, NetworkException(200, "The login answer holds no access token"));
            return;
        }
        // A relogin started meanwhile owns the current promise; this answer still brings a valid token.
        expiration_ = response.accessTokenExpiration;
        // The token and the id are passed on before the login resolves, so that whoever waits for
        // the login finds both providers already supplied.
        tokenProvider_->Dispatch(response.accessToken);
        idProvider_->Dispatch(response.player.id);
        idPromise_->Resolve(response.player.id);
        login->Resolve(response.accessToken);
        Forget(login);
    });
    post->Fail(this, [this, login, policy](const plat::Error& error) { Failed(login, policy, error); });
}

// The policy also marks the stage of the login. A first try without a linked identity is repeated
// under Always, and a failure under Always is final, so there are at most two tries. A login that
// starts with Always as its default policy therefore gets only one.
void AuthenticationService::Failed(plat::Ref<plat::Promise<std::string>> login, RetryPolicyPtr policy,
                                   const plat::Error& error) {
    if (policy == RetryPolicy::Always()) {
        debug::Log::WarningFormat("Authentication failed: {}", error.What());
        // Nothing retries a login that the server refused for good; failing it lets the splash offer a retry.
        login->ReportFail(error);
        Forget(login);
        return;
    }
    // WeChat and OneSDK identities are left out on purpose: their failures take the plain second
    // try instead of a logout and restart.
    bool linkedIdentity = externalAuth_ && externalAuth_->IsLoggedIn() &&
                          externalAuthName_ != ExternalLoginServiceName::wechat &&
                          externalAuthName_ != ExternalLoginServiceName::onesdk;
    if (!linkedIdentity) {
        Attempt(login, RetryPolicy::Always());
        return;
    }
    // A Facebook or Apple identity that the server would not take. Where those logins exist, the plain login would
    // be posted, the identity connected through the social connector and the login tried again with it; neither
    // login exists on this platform, so the identity is logged out and the app starts again without it.
    plat::Ref<IExternalLoginService> external = externalAuth_;
    plat::Ref<context::IAppState> appState = appState_;
    // The restart waits for the logout to succeed, while the login is failed at once below. The
    // callback holds its own reference to the app state and does not read it from this object.
    external->Logout()->Then(this, [appState] {
        if (appState) appState->ForceRestart();
    });
    login->ReportFail(error);
    Forget(login);
}

// Reads the account from the store again instead of using the current request. Missing credentials
// or a missing external service come back as a failed promise, not as an exception. Neither
// outcome changes the stored credentials or the chosen service.
plat::Ref<plat::Promise<>> AuthenticationService::DoDelete() {
    auto done = plat::MakePromise<>();
    std::shared_ptr<UserDataV1> record = authData_->Exists() ? authData_->Get() : nullptr;
    plat::Ref<IExternalLoginService> external =
        extServices_ ? extServices_->GetService(externalAuthName_) : plat::Ref<IExternalLoginService>();
    if (!record || !external) {
        done->ReportFail(std::logic_error("DoDelete needs stored credentials and an external login service"));
        return done;
    }
    // Filled by position, and the fields are all strings, so a swapped pair would compile
    // unnoticed: service name and player id first, then app id and app version.
    DeleteRequest body{{ServiceNameText(external->GetServiceName()), record->userId},
                       settings_->ApplicationId(),
                       settings_->ApplicationVersion()};
    auto post = network_->Post<DeleteResponse>("/v1/auth/authenticate", body, RetryPolicy::Deployment());
    post->Then(this, [done](const DeleteResponse&) {
        debug::Log::Error("Delete authentication success!");
        done->Resolve();
    });
    post->Fail(this, [done](const plat::Error& error) {
        debug::Log::Error(std::string("Delete authentication failed: ") + error.What());
        done->ReportFail(error);
    });
    return done;
}

}  // namespace kestrel::network
