// Key-value stores kept with an account outside the device: the platform games service's saved data and the social
// backend store on the game server, and the keychain persistor of the login credentials. This edition binds none of
// them. The platform games service is reached through a bridge; where the platform has none, as here, the bridge
// answers every transaction with an error and reports itself unavailable.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/backend/identity/external_login.h"
#include "framework/backend/network/network_service.h"
#include "framework/backend/network/retry_policy.h"
#include "framework/core/callback_queue.h"
#include "game/player/local/key_value_stores.h"
#include "game/player/local/persistors.h"

namespace kestrel::persistence {

// The platform games service's saved-data plugin, as the wrapper calls it; its answers come back through the handler.
class IPlayGamesCallbackHandler {
  public:
    virtual ~IPlayGamesCallbackHandler() = default;
    virtual void onSuccess(const std::string& transactionId, const std::string& data) = 0;
    virtual void onError(const std::string& transactionId, int errorCode) = 0;
};

class IPlayGamesPlugin {
  public:
    virtual ~IPlayGamesPlugin() = default;
    virtual void Init(IPlayGamesCallbackHandler* handler, bool allowAutoResolution) = 0;
    virtual void LogIn(const std::string& transactionId) = 0;
    virtual void loadData(const std::string& transactionId, const std::string& key) = 0;
    virtual void saveData(const std::string& transactionId, const std::string& key, const std::string& data) = 0;
    virtual bool isConnected() = 0;
    virtual bool IsPlayServicesAvailable() = 0;
};

// This platform has no platform games service: every transaction fails with kNotAvailable.
class NoPlayGamesPlugin : public IPlayGamesPlugin {
  public:
    static constexpr int kNotAvailable = 16;
    void Init(IPlayGamesCallbackHandler* handler, bool allowAutoResolution) override { this->handler = handler; }
    void LogIn(const std::string& transactionId) override { Refuse(transactionId); }
    void loadData(const std::string& transactionId, const std::string&) override { Refuse(transactionId); }
    void saveData(const std::string& transactionId, const std::string&, const std::string&) override {
        Refuse(transactionId);
    }
    bool isConnected() override { return false; }
    bool IsPlayServicesAvailable() override { return false; }

  private:
    void Refuse(const std::string& transactionId) {
        if (handler) handler->onError(transactionId, kNotAvailable);
    }
    IPlayGamesCallbackHandler* handler = nullptr;
};

using PlayGamesCallback = std::function<void(const queue::ICallbackResponse&)>;

class IGoogleApiWrapper {
  public:
    virtual ~IGoogleApiWrapper() = default;
    virtual void Login(PlayGamesCallback callback) = 0;
    virtual void Load(const std::string& key, PlayGamesCallback callback) = 0;
    virtual void Save(const std::string& key, const std::string& data, PlayGamesCallback callback) = 0;
    virtual bool IsConnected() = 0;
};

// Answers reach the main thread through the callback queue, one finished transaction at a time.
class GoogleApiWrapper : public plat::Object, public IGoogleApiWrapper, public IPlayGamesCallbackHandler {
  public:
    // Without a plugin, this platform's absent one.
    GoogleApiWrapper(plat::Ref<queue::ICallbackQueue> transactions, std::unique_ptr<IPlayGamesPlugin> plugin = nullptr);

    void Login(PlayGamesCallback callback) override;
    void Load(const std::string& key, PlayGamesCallback callback) override;
    void Save(const std::string& key, const std::string& data, PlayGamesCallback callback) override;
    bool IsConnected() override;
    void Init(bool allowAutoResolution);
    bool IsAvailable();
    // An empty data text is no data.
    void onSuccess(const std::string& transactionId, const std::string& data) override;
    void onError(const std::string& transactionId, int errorCode) override;

  private:
    IPlayGamesPlugin& Handle();

    std::unique_ptr<IPlayGamesPlugin> plugin;
    bool initialised = false;
    plat::Ref<queue::ICallbackQueue> transactions;
};

class GoogleKeyValueStore : public LoginFlagKeyValueStore {
  public:
    explicit GoogleKeyValueStore(plat::Ref<IGoogleApiWrapper> wrapper);
    bool IsAvailable() const final { return true; }
    void GetText(const std::string& key, plat::Callback<int, std::optional<std::string>> callback) final;
    void SetText(const std::string& key, const std::string& json, plat::Callback<int> callback) final;
    // Logged in only after a login answered with status 0.
    void Login(plat::Callback<int> callback) final;

  private:
    plat::Ref<IGoogleApiWrapper> wrapper;
};

// Values filed on the game server under the player's social login: "/v2/fb/data/<key>" with "x-fb-token".
class FacebookKeyValueStore : public plat::Object, public ISocialKeyValueStore {
  public:
    // The body of both directions: the value's JSON in "Data".
    struct FBValueObject {
        plat::Doc Data;
    };
    struct MessageResponse {
        std::string message;
    };
    static constexpr const char* kPath = "/v2/fb/data/";

    // Without a social login service the store is unavailable.
    FacebookKeyValueStore(plat::Ref<network::IExternalLoginService> facebook,
                          plat::Ref<network::IGameService> gameserver);

    bool IsAvailable() const final { return static_cast<bool>(facebook); }
    bool IsLoggedIn() const final { return IsAvailable() && facebook->IsLoggedIn(); }
    void SetIsLoggedIn(bool) final {}
    // 1 when the service does not initialise, 2 when its login is refused, else 0.
    void Login(plat::Callback<int> callback) final;
    void GetText(const std::string& key, plat::Callback<int, std::optional<std::string>> callback) final;
    void SetText(const std::string& key, const std::string& json, plat::Callback<int> callback) final;

    // Null for the default, which retries while the server answers anything but 404.
    network::RetryPolicyPtr RetryPolicy;
    network::RetryPolicyPtr GetRetryPolicy() const;

  private:
    plat::Ref<network::IExternalLoginService> facebook;
    plat::Ref<network::IGameService> gameserver;
};

// The login credentials in a platform keychain. This platform has none, so reads and writes throw.
class KeyChainPersistor : public plat::Object, public IPersistor<Text> {
  public:
    static constexpr const char* kNotSupported = "PersistentStorage is not supported on this platform";
    static constexpr const char* kApplicationIdentifier = "company.brambleworth.harrowdel";
    // The developer team id and the application's identifier, "<team>.<app>".
    std::string Identifier() const;
    Text Get() final;
    void Set(const Text& data) final;
    bool Exists() final;
    // Nothing to delete.
    void Delete() final {}
};

}  // namespace kestrel::persistence
