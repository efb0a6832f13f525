// Two further logins with the identity server. The shared-credentials login keeps the generated credentials also in
// a logged-in cloud store, so that a new installation finds them again; the deployment login uses the application's
// identity alone.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "framework/backend/identity/authentication_service.h"
#include "framework/backend/identity/credentials.h"
#include "framework/backend/network/token_providers.h"
#include "game/player/local/key_value_stores.h"

namespace kestrel::network {

// The credentials as the shared store holds them.
struct SharedCredentials : ICredentials {
    // The getters below read these public fields directly, so a change to a field shows at once
    // through the ICredentials interface.
    std::string userId;
    std::string password;
    plat::DateTime created;

    SharedCredentials() = default;
    // Reads the source through its interface, so credentials of another class become a value of
    // their own that no longer depends on the source object. Being explicit, the conversion has to
    // be written out; a function taking SharedCredentials does not accept other credentials
    // silently.
    explicit SharedCredentials(const ICredentials& other)
        : userId(other.UserId()), password(other.Password()), created(other.Created()) {}
    // The two texts are returned by reference and last only as long as this object; the creation
    // time is returned by value.
    const std::string& UserId() const override { return userId; }
    const std::string& Password() const override { return password; }
    plat::DateTime Created() const override { return created; }
};

// The login body of the shared credentials: no external identity.
struct SharedLoginRequest {
    // Plain texts, none of them optional: a value that was not filled in is an empty text, not an
    // absent one.
    std::string appId;
    std::string appToken;
    std::string appVersion;
    std::string deviceId;
    std::string userId;
    std::string password;
    std::string platform;
};

// Carries both sets of credentials, so that whoever catches it can compare them and choose one
// without reading either store again.
class ConflictingCredentialsException : public std::exception {
  public:
    // Takes both sets by value, so the exception keeps its own copies whatever later happens to
    // the stores.
    ConflictingCredentialsException(SharedCredentials local, SharedCredentials shared);
    // The pointer leads into message_ and is valid only while the exception object lives; copy the
    // text to keep it longer.
    const char* what() const noexcept override { return message_.c_str(); }
    const SharedCredentials& LocalCredentials() const { return local_; }
    const SharedCredentials& SharedCredentialsFound() const { return shared_; }

  private:
    SharedCredentials local_;
    SharedCredentials shared_;
    std::string message_;
};

using persistence::ILoggedInKeyValueStore;
using StorePtr = plat::Ref<ILoggedInKeyValueStore>;

// The base is virtual so that a class reaching IAuthenticationService by a second path still holds
// it once, and the conversion to it stays unambiguous.
class ISharedCredentialsAuthenticationService : public virtual IAuthenticationService {
  public:
    virtual OptionalText PlayerId() const = 0;
    virtual bool LocalUserAvailable() const = 0;
    // The outcome comes through the three handlers, as nothing is returned. The references handed
    // to onConflict carry no ownership: copy them, for example into SharedCredentials, when the
    // choice between them is made after the handler has returned.
    virtual void SyncCredentials(
        const StorePtr& store, std::function<void()> onComplete, std::function<void()> onFailed,
        std::function<void(const ICredentials& local, const ICredentials& shared)> onConflict) = 0;
    virtual plat::Ref<plat::Promise<>> SaveCredentials(const ICredentials& credentials,
                                                       const StorePtr& socialStore) = 0;
    virtual plat::Ref<plat::Promise<>> SaveSharedCredentials(const StorePtr& socialStore) = 0;
    // Takes the credentials to use from the caller, where Relogin() takes none; this is the entry
    // for a set chosen from outside, such as one of the two given to onConflict.
    virtual plat::Ref<plat::Promise<std::string>> ReloginWithUser(const ICredentials& credentials) = 0;
    virtual plat::Ref<plat::Promise<>> LogoutAndClearCredentials(const StorePtr& socialStore) = 0;
};

class SharedCredentialsAuthenticationService : public plat::Object, public ISharedCredentialsAuthenticationService {
  public:
    using Credentials = SharedCredentials;
    using LoginRequest = SharedLoginRequest;
    using LoginResponse = network::LoginResponse;

    SharedCredentialsAuthenticationService(plat::Ref<IVellumService> networkService,
                                           plat::Ref<IVellumSettings> settings,
                                           plat::Ref<IAuthDataPersistor> localCredentialsStore,
                                           StorePtr sharedCredentialsStore, plat::Ref<IDatabaseIdProvider> idProvider,
                                           plat::Ref<IDeviceIdProvider> deviceIdProvider,
                                           plat::Ref<IAccessTokenProvider> tokenProvider,
                                           plat::Ref<IUpdaterService> updaterService);

    // IAuthenticationService
    plat::Ref<plat::Promise<std::string>> Id() override { return id_; }
    // Read from the injected provider at each call and not kept here, so the answer follows
    // whatever that provider holds at the moment.
    OptionalText DataBaseId() const override { return idProvider_->Data(); }
    std::int64_t ExpirationTimeEpochMS() const override { return expiration_; }
    // Hands SetUser a null record and starts no login by itself; a caller that needs a fresh login
    // still has to ask for one.
    void RefreshAuthData() override { SetUser(nullptr); }
    plat::Ref<plat::Promise<std::string>> Login() override;
    plat::Ref<plat::Promise<std::string>> Relogin() override;

    // ISharedCredentialsAuthenticationService
    OptionalText PlayerId() const override;
    // The record in memory is tested first, so the local store is asked only while user_ is null.
    // A stored record counts as available even before it has been loaded.
    bool LocalUserAvailable() const override { return user_ || localStore_->Exists(); }
    void SyncCredentials(const StorePtr& store, std::function<void()> onComplete, std::function<void()> onFailed,
                         std::function<void(const ICredentials&, const ICredentials&)> onConflict) override;
    plat::Ref<plat::Promise<>> SaveCredentials(const ICredentials& credentials, const StorePtr& socialStore) override;
    plat::Ref<plat::Promise<>> SaveSharedCredentials(const StorePtr& socialStore) override;
    plat::Ref<plat::Promise<std::string>> ReloginWithUser(const ICredentials& credentials) override;
    plat::Ref<plat::Promise<>> LogoutAndClearCredentials(const StorePtr& socialStore) override;

    // The shared store's key: the environment's name followed by "Credentials".
    const std::string& CredentialsKey() const { return credentialsKey_; }

  private:
    // Null is a valid argument and means no user; RefreshAuthData() relies on that.
    void SetUser(std::shared_ptr<UserDataV1> user);
    void LoginWithLocalUser(plat::Ref<plat::Promise<std::string>> login);
    void LoginWith(std::shared_ptr<UserDataV1> record, plat::Ref<plat::Promise<std::string>> login);
    void Failed(const plat::Ref<plat::Promise<std::string>>& login, const plat::Error& error);
    void ResetId();
    plat::Ref<plat::Promise<>> Write(const StorePtr& store, const SharedCredentials& credentials);

    plat::Ref<IVellumService> network_;
    plat::Ref<IVellumSettings> settings_;
    plat::Ref<IAuthDataPersistor> localStore_;
    // The store given at construction. The methods that take a store of their own receive it as an
    // argument, so the two need not be the same object.
    StorePtr defaultSharedCredentialsStore_;
    plat::Ref<IDatabaseIdProvider> idProvider_;
    plat::Ref<IDeviceIdProvider> deviceIdProvider_;
    plat::Ref<IAccessTokenProvider> tokenProvider_;
    plat::Ref<IUpdaterService> updater_;
    std::string credentialsKey_;
    std::shared_ptr<UserDataV1> user_;
    plat::Ref<plat::Promise<std::string>> login_;
    // Made together with the object, unlike login_, so a caller may take Id() and wait on it
    // before a login has been started.
    plat::Ref<plat::Promise<std::string>> id_ = plat::MakePromise<std::string>();
    // Stays 0 until a value is stored, and ExpirationTimeEpochMS() hands out that 0 as it is.
    std::int64_t expiration_ = 0;
};

// The login with the application's identity alone.
class DeploymentAuthService : public plat::Object {
  public:
    // No credential store and no device id provider are passed in: this login has no user record
    // to load or save.
    DeploymentAuthService(plat::Ref<IVellumService> networkService, plat::Ref<IVellumSettings> settings,
                          plat::Ref<IAccessTokenProvider> tokenProvider);

    plat::Ref<plat::Promise<std::string>> Id() { return id_; }
    // Returns a reference to the member, to be copied if it must outlive the service. The value is
    // held here, whereas the shared-credentials service reads its own from an IDatabaseIdProvider.
    const OptionalText& DataBaseId() const { return dataBaseId_; }
    plat::Ref<plat::Promise<std::string>> Login();

  private:
    plat::Ref<IVellumService> network_;
    plat::Ref<IAccessTokenProvider> tokenProvider_;
    AuthRequest request_;
    plat::Ref<plat::Promise<std::string>> login_;
    // As in the service above, the promise exists from construction, so Id() can be waited on
    // before Login() is called.
    plat::Ref<plat::Promise<std::string>> id_ = plat::MakePromise<std::string>();
    OptionalText dataBaseId_;
};

}  // namespace kestrel::network
