// The login with the identity server: the stored credentials, optionally with the identity of an external login
// service, give a bearer token, its expiry and the player's database id. Each login first asks the update check and
// refuses to go on for a blocked version.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "framework/backend/identity/credentials.h"
#include "framework/backend/identity/external_login.h"
#include "framework/backend/identity/updater_service.h"
#include "framework/backend/network/network_service.h"
#include "framework/core/app_state.h"

namespace kestrel::network {

// The login's failure when the server has blocked this client version.
class UpdateRequiredException : public std::exception {
  public:
    UpdateRequiredException() = default;
    explicit UpdateRequiredException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.empty() ? "Update required" : message_.c_str(); }

  private:
    std::string message_;
};

struct AuthRequest {
    std::string appId;
    std::string appToken;
    std::string appVersion;
};

struct LoginService {
    std::string serviceName;
    std::string accessToken;
    std::string userId;
};

// The login body: the fields of AuthRequest, then the credentials.
struct LoginRequest {
    std::string appId;
    std::string appToken;
    std::string appVersion;
    std::optional<LoginService> service;
    std::string deviceId;
    std::string userId;
    std::string password;
    std::string platform;
};

struct Account {
    std::string service;
    std::string userId;
};

struct LoginPlayer {
    std::string userID;
    std::vector<Account> some;
    std::string id;
};

struct AuthResponse {
    std::string accessToken;
    std::int64_t accessTokenExpiration = 0;
};

struct LoginResponse {
    std::string accessToken;
    std::int64_t accessTokenExpiration = 0;
    LoginPlayer player;
};

// The body that asks the identity server to drop the link of an external service; no application secret.
struct DeleteService {
    std::string serviceName;
    std::string playerId;
};

struct DeleteRequest {
    DeleteService service;
    std::string appId;
    std::string appVersion;
};

struct DeleteResponse {
    int status = 0;
    std::string message;
};

class IAuthenticationService {
  public:
    virtual ~IAuthenticationService() = default;
    // Resolves with the database id of the first successful login of the run.
    virtual plat::Ref<plat::Promise<std::string>> Id() = 0;
    virtual OptionalText DataBaseId() const = 0;
    virtual std::int64_t ExpirationTimeEpochMS() const = 0;
    virtual void RefreshAuthData() = 0;
    // Resolves with the access token; a login in progress is shared.
    virtual plat::Ref<plat::Promise<std::string>> Login() = 0;
    virtual plat::Ref<plat::Promise<std::string>> Relogin() = 0;
};

class AuthenticationService : public plat::Object, public IAuthenticationService {
  public:
    AuthenticationService(plat::Ref<IVellumService> networkService, plat::Ref<IVellumSettings> settings,
                          plat::Ref<IAuthDataPersistor> authData, plat::Ref<IExternalLoginServiceProvider> extServices,
                          plat::Ref<IDatabaseIdProvider> idProvider, plat::Ref<IAccessTokenProvider> tokenProvider,
                          plat::Ref<IUpdaterService> updaterService, plat::Ref<context::IAppState> appState);

    plat::Ref<plat::Promise<std::string>> Id() override { return idPromise_; }
    OptionalText DataBaseId() const override { return idProvider_->Data(); }
    std::int64_t ExpirationTimeEpochMS() const override { return expiration_; }
    void RefreshAuthData() override;
    plat::Ref<plat::Promise<std::string>> Login() override;
    plat::Ref<plat::Promise<std::string>> Relogin() override;

    const LoginRequest& CurrentRequest() const { return request_; }

    // Asks the identity server to delete the link of the current external service to the stored account.
    virtual plat::Ref<plat::Promise<>> DoDelete();

  private:
    void Attempt(plat::Ref<plat::Promise<std::string>> login, RetryPolicyPtr policy);
    void Post(plat::Ref<plat::Promise<std::string>> login, RetryPolicyPtr policy);
    void Failed(plat::Ref<plat::Promise<std::string>> login, RetryPolicyPtr policy, const plat::Error& error);
    void Forget(const plat::Ref<plat::Promise<std::string>>& login);

    plat::Ref<IVellumService> network_;
    plat::Ref<IVellumSettings> settings_;
    plat::Ref<IAuthDataPersistor> authData_;
    plat::Ref<IExternalLoginServiceProvider> extServices_;
    plat::Ref<IDatabaseIdProvider> idProvider_;
    plat::Ref<IAccessTokenProvider> tokenProvider_;
    plat::Ref<IUpdaterService> updater_;
    plat::Ref<context::IAppState> appState_;

    LoginRequest request_;
    plat::Ref<plat::Promise<std::string>> login_;
    ExternalLoginServiceName externalAuthName_ = ExternalLoginServiceName::none;
    plat::Ref<IExternalLoginService> externalAuth_;
    plat::Ref<plat::Promise<std::string>> idPromise_ = plat::MakePromise<std::string>();
    std::int64_t expiration_ = 0;
};

}  // namespace kestrel::network
