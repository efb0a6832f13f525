#include "game/player/local/shared_credentials_auth.h"

#include <fmt/format.h>

#include "framework/backend/network/network_exception.h"
#include "framework/core/log.h"
#include "framework/core/promise_util.h"
#include "platform/core/reflect.h"
#include "platform/core/type_name.h"

namespace kestrel::network {

PLAT_RECORD(SharedCredentials, userId, password, created);
PLAT_RECORD(SharedLoginRequest, appId, appToken, appVersion, deviceId, userId, password, platform);

using persistence::KeyValueStatus;
using promise::PromiseUtil;

namespace {

std::string StoreName(const StorePtr& store) {
    const ILoggedInKeyValueStore& object = *store.Get();
    return plat::ShortTypeName(typeid(object));
}

bool SameStore(const StorePtr& a, const StorePtr& b) {
    return a.Identity() == b.Identity();
}

}  // namespace

ConflictingCredentialsException::ConflictingCredentialsException(SharedCredentials local, SharedCredentials shared)
    : local_(std::move(local)),
      shared_(std::move(shared)),
      message_(fmt::format("ConflictingCredentialsException: Local userId = {}, shared userId = {}", local_.userId,
                           shared_.userId)) {}

SharedCredentialsAuthenticationService::SharedCredentialsAuthenticationService(
    plat::Ref<IVellumService> networkService, plat::Ref<IVellumSettings> settings,
    plat::Ref<IAuthDataPersistor> localCredentialsStore, StorePtr sharedCredentialsStore,
    plat::Ref<IDatabaseIdProvider> idProvider, plat::Ref<IDeviceIdProvider> deviceIdProvider,
    plat::Ref<IAccessTokenProvider> tokenProvider, plat::Ref<IUpdaterService> updaterService)
    : network_(std::move(networkService)),
      settings_(std::move(settings)),
      localStore_(std::move(localCredentialsStore)),
      defaultSharedCredentialsStore_(std::move(sharedCredentialsStore)),
      idProvider_(std::move(idProvider)),
      deviceIdProvider_(std::move(deviceIdProvider)),
      tokenProvider_(std::move(tokenProvider)),
      updater_(std::move(updaterService)) {
    credentialsKey_ = std::string(settings_->Environment() == ServerEnvironment::Prod ? "Prod" : "Dev") + "Credentials";
}

void SharedCredentialsAuthenticationService::SetUser(std::shared_ptr<UserDataV1> user) {
    user_ = std::move(user);
    deviceIdProvider_->Dispatch(user_ ? OptionalText(user_->deviceId) : std::nullopt);
}

void SharedCredentialsAuthenticationService::ResetId() {
    if (!id_->IsPending()) id_ = plat::MakePromise<std::string>();
}

OptionalText SharedCredentialsAuthenticationService::PlayerId() const {
    return user_ ? OptionalText(user_->userId) : std::nullopt;
}

plat::Ref<plat::Promise<std::string>> SharedCredentialsAuthenticationService::Login() {
    if (login_ && !login_->IsFailed()) return login_;
    auto login = plat::MakePromise<std::string>();
    login_ = login;
    SyncCredentials(
        defaultSharedCredentialsStore_, [this, login] { LoginWith(user_, login); },
        [this, login] { LoginWithLocalUser(login); },
        [this, login](const ICredentials& local, const ICredentials& shared) {
            Failed(login, ConflictingCredentialsException(SharedCredentials(local), SharedCredentials(shared)));
        });
    return login;
}

plat::Ref<plat::Promise<std::string>> SharedCredentialsAuthenticationService::Relogin() {
    login_ = nullptr;
    ResetId();
    return Login();
}

void SharedCredentialsAuthenticationService::SyncCredentials(
    const StorePtr& store, std::function<void()> onComplete, std::function<void()> onFailed,
    std::function<void(const ICredentials&, const ICredentials&)> onConflict) {
    if (!user_ && localStore_->Exists()) SetUser(localStore_->Get());
    store->Login({this, [this, store, onComplete, onFailed, onConflict](int status) {
                      if (status != KeyValueStatus::Ok) {
                          onFailed();
                          return;
                      }
                      store->Get<SharedCredentials>(
                          credentialsKey_, {this, [this, store, onComplete, onFailed, onConflict](
                                                      int status, std::optional<SharedCredentials> shared) {
                                                if (status != KeyValueStatus::Ok) {
                                                    onFailed();
                                                    return;
                                                }
                                                if (shared && !shared->userId.empty()) {
                                                    if (user_) {
                                                        if (user_->userId == shared->userId)
                                                            onComplete();
                                                        else
                                                            onConflict(*user_, *shared);
                                                        return;
                                                    }
                                                    SetUser(UserDataV1::NewUser(shared->userId, shared->password,
                                                                                shared->created, std::nullopt));
                                                } else if (!user_) {
                                                    SetUser(UserDataV1::NewUser());
                                                }
                                                localStore_->Set(*user_);
                                                SaveSharedCredentials(store);
                                                onComplete();
                                            }});
                  }});
}

void SharedCredentialsAuthenticationService::LoginWithLocalUser(plat::Ref<plat::Promise<std::string>> login) {
    if (!user_) {
        SetUser(UserDataV1::NewUser());
        localStore_->Set(*user_);
    }
    LoginWith(user_, std::move(login));
}

void SharedCredentialsAuthenticationService::LoginWith(std::shared_ptr<UserDataV1> record,
                                                       plat::Ref<plat::Promise<std::string>> login) {
    auto check = updater_->CheckUpdate(false);
    check->Then(this, [this, record, login](const UpdateResponse& response) {
        if (response.ForceUpdate()) {
            login->ReportFail(UpdateRequiredException());
            return;
        }
        SharedLoginRequest body{settings_->ApplicationId(),
                                settings_->ApplicationSecret(),
                                settings_->ApplicationVersion(),
                                record->deviceId,
                                record->userId,
                                record->password,
                                "Android"};
        auto post = network_->Post<LoginResponse>("/v1/auth/authenticate", body, settings_->DefaultRetryPolicy());
        post->Then(this, [this, login](const LoginResponse& response) {
            // An answer without a token opens nothing: it is a failed login like any other.
            if (response.accessToken.empty()) {
                Failed(login, NetworkException(200, "The login answer holds no access token"));
                return;
            }
            expiration_ = response.accessTokenExpiration;
            tokenProvider_->Dispatch(response.accessToken);
            idProvider_->Dispatch(response.player.id);
            id_->Resolve(response.player.id);
            login->Resolve(response.accessToken);
        });
        post->Fail(this, [this, login](const plat::Error& error) { Failed(login, error); });
    });
    check->Fail(this, [this, login](const plat::Error& error) { Failed(login, error); });
}

void SharedCredentialsAuthenticationService::Failed(const plat::Ref<plat::Promise<std::string>>& login,
                                                    const plat::Error& error) {
    auto* network = error.As<NetworkException>();
    bool quiet = error.Is<ConflictingCredentialsException>() || (network && network->StatusCode() == 0);
    if (!quiet) debug::Log::ErrorFormat("[SharedCredAuthService] User authentication failed: {}", error.What());
    login->ReportFail(error);
}

plat::Ref<plat::Promise<>> SharedCredentialsAuthenticationService::Write(const StorePtr& store,
                                                                         const SharedCredentials& credentials) {
    auto promise = plat::MakePromise<>();
    std::string name = StoreName(store);
    auto write = [this, store, credentials, promise, name] {
        store->Set(credentialsKey_, credentials,
                   {this, [promise, name](int status) {
                        if (status == KeyValueStatus::Ok)
                            promise->Resolve();
                        else
                            promise->ReportFail(
                                std::runtime_error("[SharedCredAuthService] Failed to update credentials to " + name));
                    }});
    };
    if (store->IsLoggedIn()) {
        write();
    } else {
        store->Login({this, [promise, name, write](int status) {
                          if (status != KeyValueStatus::Ok) {
                              promise->ReportFail(
                                  std::runtime_error("[SharedCredAuthService] Failed to login to " + name));
                              return;
                          }
                          write();
                      }});
    }
    return promise;
}

plat::Ref<plat::Promise<>> SharedCredentialsAuthenticationService::SaveSharedCredentials(const StorePtr& socialStore) {
    if (!user_) return PromiseUtil::Failure<>("[SharedCredAuthService] No credentials to share");
    SharedCredentials credentials(*user_);
    std::vector<plat::Ref<plat::Promise<>>> writes{Write(defaultSharedCredentialsStore_, credentials)};
    if (socialStore && !SameStore(socialStore, defaultSharedCredentialsStore_))
        writes.push_back(Write(socialStore, credentials));
    return PromiseUtil::All(writes);
}

plat::Ref<plat::Promise<>> SharedCredentialsAuthenticationService::SaveCredentials(const ICredentials& credentials,
                                                                                   const StorePtr& socialStore) {
    if (user_) {
        user_->userId = credentials.UserId();
        user_->password = credentials.Password();
        user_->created = credentials.Created();
    } else {
        SetUser(UserDataV1::NewUser(credentials.UserId(), credentials.Password(), credentials.Created(), std::nullopt));
    }
    localStore_->Set(*user_);
    return SaveSharedCredentials(socialStore);
}

plat::Ref<plat::Promise<std::string>> SharedCredentialsAuthenticationService::ReloginWithUser(
    const ICredentials& credentials) {
    auto login = plat::MakePromise<std::string>();
    login_ = login;
    ResetId();
    std::optional<std::string> deviceId;
    if (user_) deviceId = user_->deviceId;
    LoginWith(UserDataV1::NewUser(credentials.UserId(), credentials.Password(), credentials.Created(), deviceId),
              login);
    return login;
}

plat::Ref<plat::Promise<>> SharedCredentialsAuthenticationService::LogoutAndClearCredentials(
    const StorePtr& socialStore) {
    if (localStore_->Exists()) localStore_->Delete();
    SharedCredentials empty;
    auto cleared = Write(defaultSharedCredentialsStore_, empty);
    if (socialStore && !SameStore(socialStore, defaultSharedCredentialsStore_))
        return PromiseUtil::All(std::vector<plat::Ref<plat::Promise<>>>{cleared, Write(socialStore, empty)});
    cleared->Finally(this, [this] {
        SetUser(nullptr);
        login_ = nullptr;
        ResetId();
    });
    return cleared;
}

DeploymentAuthService::DeploymentAuthService(plat::Ref<IVellumService> networkService,
                                             plat::Ref<IVellumSettings> settings,
                                             plat::Ref<IAccessTokenProvider> tokenProvider)
    : network_(std::move(networkService)),
      tokenProvider_(std::move(tokenProvider)),
      request_{settings->ApplicationId(), settings->ApplicationSecret(), settings->ApplicationVersion()} {}

plat::Ref<plat::Promise<std::string>> DeploymentAuthService::Login() {
    if (login_) return login_;
    auto login = plat::MakePromise<std::string>();
    login_ = login;
    auto post = network_->Post<AuthResponse>("/v1/auth/authenticate", request_, RetryPolicy::Deployment());
    post->Then(this, [this, login](const AuthResponse& response) {
        tokenProvider_->Dispatch(response.accessToken);
        login->Resolve(response.accessToken);
    });
    post->Fail(this, [this, login](const plat::Error& error) {
        debug::Log::Error("Deployment authentication failed: " + error.What());
        // A failed login is settled and dropped, so that the next one asks again instead of waiting for ever.
        login->ReportFail(error);
        if (login_ == login) login_ = nullptr;
    });
    return login;
}

}  // namespace kestrel::network
