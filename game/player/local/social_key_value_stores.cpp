/*
 * Stores and loads text values under a key with an outside account, either through the platform
 * games plugin or over HTTP on the game server. On the plugin path a store calls the wrapper,
 * which opens a transaction in the callback queue and passes its id to the plugin; the plugin's
 * answer finds its callback again by that id. The HTTP path needs a logged-in social service,
 * whose token goes with each request. In both, a key that holds nothing is a success without a
 * value, not a failure. The keychain persistor at the end refuses reads and writes.
 */
#include "game/player/local/social_key_value_stores.h"

#include "framework/backend/network/client.h"
#include "game/data/game_settings.h"

namespace kestrel::persistence {

// The registered names are the JSON keys, so the value travels under "Data"; renaming the member
// changes what is exchanged with the server.
PLAT_RECORD(FacebookKeyValueStore::FBValueObject, Data);
PLAT_RECORD(FacebookKeyValueStore::MessageResponse, message);

// A null plugin is replaced here, so the member is never null and the other methods need no test
// for it.
GoogleApiWrapper::GoogleApiWrapper(plat::Ref<queue::ICallbackQueue> transactions,
                                   std::unique_ptr<IPlayGamesPlugin> plugin)
    : plugin(plugin ? std::move(plugin) : std::make_unique<NoPlayGamesPlugin>()),
      transactions(std::move(transactions)) {}

// The plugin gets a bare pointer to this wrapper, which holds because the wrapper owns the plugin.
// Login() comes through here each time, so a plugin must accept being initialised again.
void GoogleApiWrapper::Init(bool allowAutoResolution) {
    plugin->Init(this, allowAutoResolution);
    initialised = true;
}

// Guards the order of calls: until Init() has run, directly or through Login(), loading, saving
// and both state queries throw std::logic_error.
IPlayGamesPlugin& GoogleApiWrapper::Handle() {
    if (!initialised) throw std::logic_error("the platform games service was not initialised");
    return *plugin;
}

void GoogleApiWrapper::Login(PlayGamesCallback callback) {
    Init(true);
    // The transaction has to exist before the plugin is called, because the plugin may answer at
    // once: NoPlayGamesPlugin calls onError() from inside LogIn(). Loading and saving keep the
    // same order.
    std::string id = transactions->Start(std::move(callback));
    Handle().LogIn(id);
}

void GoogleApiWrapper::Load(const std::string& key, PlayGamesCallback callback) {
    std::string id = transactions->Start(std::move(callback));
    Handle().loadData(id, key);
}

void GoogleApiWrapper::Save(const std::string& key, const std::string& data, PlayGamesCallback callback) {
    std::string id = transactions->Start(std::move(callback));
    Handle().saveData(id, key, data);
}

bool GoogleApiWrapper::IsConnected() {
    return Handle().isConnected();
}

bool GoogleApiWrapper::IsAvailable() {
    return Handle().IsPlayServicesAvailable();
}

void GoogleApiWrapper::onSuccess(const std::string& transactionId, const std::string& data) {
    transactions->Complete(transactionId, data);
}

void GoogleApiWrapper::onError(const std::string& transactionId, int errorCode) {
    transactions->Failed(transactionId, errorCode);
}

GoogleKeyValueStore::GoogleKeyValueStore(plat::Ref<IGoogleApiWrapper> wrapper)
    : LoginFlagKeyValueStore(false), wrapper(std::move(wrapper)) {}

void GoogleKeyValueStore::Login(plat::Callback<int> callback) {
    // Holds a reference to the store until the answer comes, since the handler writes to it.
    plat::Ref<GoogleKeyValueStore> self(this);
    wrapper->Login([self, callback](const queue::ICallbackResponse& response) {
        // Set before the callback runs, so that the callback can already read or write values. A
        // failed login leaves the flag as it was.
        if (response.Status() == KeyValueStatus::Ok) self->loggedIn = true;
        callback.Invoke(response.Status());
    });
}

void GoogleKeyValueStore::GetText(const std::string& key, plat::Callback<int, std::optional<std::string>> callback) {
    // The callback is passed along because nothing else in this method answers it once the call is
    // refused.
    if (RefusedBeforeLogin(callback)) return;
    wrapper->Load(key, [callback](const queue::ICallbackResponse& response) {
        std::optional<std::string> data;
        // The plugin hands an empty text for a key that holds nothing.
        if (response.Status() == KeyValueStatus::Ok && response.Data() && !response.Data()->empty())
            data = response.Data();
        callback.Invoke(response.Status(), data);
    });
}

void GoogleKeyValueStore::SetText(const std::string& key, const std::string& json, plat::Callback<int> callback) {
    if (RefusedBeforeLogin(callback)) return;
    wrapper->Save(key, json,
                  [callback](const queue::ICallbackResponse& response) { callback.Invoke(response.Status()); });
}

FacebookKeyValueStore::FacebookKeyValueStore(plat::Ref<network::IExternalLoginService> facebook,
                                             plat::Ref<network::IGameService> gameserver)
    : facebook(std::move(facebook)), gameserver(std::move(gameserver)) {}

network::RetryPolicyPtr FacebookKeyValueStore::GetRetryPolicy() const {
    return RetryPolicy ? RetryPolicy : network::RetryPolicy::AlwaysIfExists();
}

// Initialises the service first and logs in only if it is not logged in already, so a returning
// player is not asked twice. The two failure handlers are separate to keep a failed start (Failed)
// apart from a refused login (Unavailable).
void FacebookKeyValueStore::Login(plat::Callback<int> callback) {
    if (!facebook) {
        callback.Invoke(KeyValueStatus::Failed);
        return;
    }
    plat::Ref<FacebookKeyValueStore> self(this);
    facebook->Init()
        ->Then(this,
               [self, callback] {
                   if (self->facebook->IsLoggedIn()) {
                       callback.Invoke(KeyValueStatus::Ok);
                       return;
                   }
                   self->facebook->Login()
                       ->Then(self.Get(), [callback] { callback.Invoke(KeyValueStatus::Ok); })
                       .Fail(self.Get(),
                             [callback](const plat::Error&) { callback.Invoke(KeyValueStatus::Unavailable); });
               })
        .Fail(this, [callback](const plat::Error&) { callback.Invoke(KeyValueStatus::Failed); });
}

void FacebookKeyValueStore::GetText(const std::string& key, plat::Callback<int, std::optional<std::string>> callback) {
    if (!IsAvailable() || !IsLoggedIn()) {
        callback.Invoke(KeyValueStatus::Unavailable, std::nullopt);
        return;
    }
    auto request = gameserver->GetClient()->GetJson<FBValueObject>(kPath + key);
    request->Request->AddHeader("x-fb-token", facebook->Token().value_or(""));
    request->Execute(GetRetryPolicy())
        ->Then(this,
               [callback](const FBValueObject& answer) {
                   // A null value is reported like a 404 below: the request succeeded and the key
                   // holds nothing.
                   if (answer.Data.IsNull()) {
                       callback.Invoke(KeyValueStatus::Ok, std::nullopt);
                       return;
                   }
                   callback.Invoke(KeyValueStatus::Ok, plat::WriteJson(answer.Data));
               })
        .Fail(this, [callback](const plat::Error& error) {
            // The cast gives null for an error that is not a network exception, so the status code
            // is read only where there is one. A 404 becomes Ok without a value, while a 500, say,
            // becomes Failed.
            const auto* failure = error.As<network::NetworkException>();
            bool notFound = failure && failure->StatusCode() == 404;
            callback.Invoke(notFound ? KeyValueStatus::Ok : KeyValueStatus::Failed, std::nullopt);
        });
}

void FacebookKeyValueStore::SetText(const std::string& key, const std::string& json, plat::Callback<int> callback) {
    if (!IsAvailable() || !IsLoggedIn()) {
        callback.Invoke(KeyValueStatus::Unavailable);
        return;
    }
    // The text is parsed first so that it is nested as JSON and not as a quoted string: {"a":1} is
    // sent as {"Data":{"a":1}}.
    FBValueObject body{plat::ParseJson(json)};
    auto request = gameserver->GetClient()->PostJson<MessageResponse>(kPath + key, body);
    request->Request->AddHeader("x-fb-token", facebook->Token().value_or(""));
    request->Execute(GetRetryPolicy())
        ->Then(this, [callback] { callback.Invoke(KeyValueStatus::Ok); })
        .Fail(this, [callback](const plat::Error&) { callback.Invoke(KeyValueStatus::Failed); });
}

std::string KeyChainPersistor::Identifier() const {
    return Harrowdel::GameSettings::AppleTeamID() + "." + kApplicationIdentifier;
}

Text KeyChainPersistor::Get() {
    throw std::runtime_error(kNotSupported);
}

void KeyChainPersistor::Set(const Text&) {
    throw std::runtime_error(kNotSupported);
}

// Throws too instead of answering false, so it cannot be used to find out whether a keychain is
// there. Delete() is the one store operation that returns quietly.
bool KeyChainPersistor::Exists() {
    throw std::runtime_error(kNotSupported);
}

}  // namespace kestrel::persistence
