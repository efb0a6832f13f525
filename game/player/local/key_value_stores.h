// Key-value stores: JSON-encoded values under string keys, each call answered through a callback with a status.
// The local stores answer inside the call; the remote ones (see social_key_value_stores.h) when their service does.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/callback.h"
#include "platform/core/object.h"
#include "platform/doc/json.h"

namespace plat {
class Preferences;
}

namespace kestrel::persistence {

// The statuses every store answers with; a remote service's own codes pass through unchanged.
struct KeyValueStatus {
    static constexpr int Ok = 0;
    // Any failure other than "not found"; in a social login, a service that did not initialise.
    static constexpr int Failed = 1;
    // Unavailable or not logged in (social store); in its login, a refused login.
    static constexpr int Unavailable = 2;
    // Not logged in (file and platform games stores); nothing under the key (in-memory store).
    static constexpr int NotLoggedIn = 1000;
};

class IKeyValueStore {
  public:
    virtual ~IKeyValueStore() = default;

    // The stored JSON text of a key, null for none, with the store's status.
    virtual void GetText(const std::string& key, plat::Callback<int, std::optional<std::string>> callback) = 0;
    virtual void SetText(const std::string& key, const std::string& json, plat::Callback<int> callback) = 0;

    // The decoded value of a key, null for none. Text that does not decode throws to the caller, who then hears
    // nothing.
    template <class T>
    void Get(const std::string& key, plat::Callback<int, std::optional<T>> callback) {
        GetText(key, {callback.Owner().Get(), [callback](int status, std::optional<std::string> text) {
                          if (!text) {
                              callback.Invoke(status, std::nullopt);
                              return;
                          }
                          T value{};
                          plat::FromJson(*text, value);
                          callback.Invoke(status, std::move(value));
                      }});
    }
    // Stores the record JSON text of the value (the form the game's JSON adapter writes); a text is kept as a JSON
    // string literal, quotes and all.
    template <class T>
    void Set(const std::string& key, const T& data, plat::Callback<int> callback) {
        SetText(key, plat::ToJson(data), std::move(callback));
    }
};

class ILoginRequired {
  public:
    virtual ~ILoginRequired() = default;
    virtual bool IsLoggedIn() const = 0;
    virtual void SetIsLoggedIn(bool loggedIn) = 0;
    virtual void Login(plat::Callback<int> callback) = 0;
};

class ILoggedInKeyValueStore : public virtual IKeyValueStore, public virtual ILoginRequired {
  public:
    virtual bool IsAvailable() const = 0;
};

// The store kept with the player's social account.
class ISocialKeyValueStore : public virtual ILoggedInKeyValueStore {};
// The store over the device's persistent preferences.
class IPlayerPrefsKeyValueStore : public virtual IKeyValueStore {};

// One text file per key under the persistent data path.
class IFileKeyValuePersistor {
  public:
    virtual ~IFileKeyValuePersistor() = default;
    virtual std::optional<std::string> Get(const std::string& key) = 0;
    virtual void Set(const std::string& key, const std::string& data) = 0;
    virtual bool Exists(const std::string& key) = 0;
    virtual void Delete(const std::string& key) = 0;
};

// A store that keeps its own logged-in flag. Its login asks nothing and succeeds, unless the store has a service
// to ask; the stores that need a login refuse reads and writes before it.
class LoginFlagKeyValueStore : public plat::Object, public ILoggedInKeyValueStore {
  public:
    bool IsLoggedIn() const final { return loggedIn; }
    void SetIsLoggedIn(bool value) final { loggedIn = value; }
    void Login(plat::Callback<int> callback) override {
        loggedIn = true;
        callback.Invoke(KeyValueStatus::Ok);
    }

  protected:
    explicit LoginFlagKeyValueStore(bool loggedIn) : loggedIn(loggedIn) {}
    // Before a login, answers NotLoggedIn (with no value, for a read) and returns true.
    template <class... Value>
    bool RefusedBeforeLogin(const plat::Callback<int, Value...>& callback) const {
        if (loggedIn) return false;
        callback.Invoke(KeyValueStatus::NotLoggedIn, Value{}...);
        return true;
    }

    bool loggedIn;
};

// Over the preferences file of the data folder. Set does not save the file; the next preference save does.
class PlayerPrefsKeyValueStore : public LoginFlagKeyValueStore, public IPlayerPrefsKeyValueStore {
  public:
    // Without a preferences object, the data folder's own file.
    explicit PlayerPrefsKeyValueStore(std::shared_ptr<plat::Preferences> preferences = nullptr);
    void GetText(const std::string& key, plat::Callback<int, std::optional<std::string>> callback) final;
    void SetText(const std::string& key, const std::string& json, plat::Callback<int> callback) final;
    bool IsAvailable() const final { return true; }
    const std::shared_ptr<plat::Preferences>& Preferences() const { return preferences; }

  private:
    std::shared_ptr<plat::Preferences> preferences;
};

// The file of a key is "keyvalue_<key>.json" under the persistent data path.
class FileKeyValuePersistor : public plat::Object, public IFileKeyValuePersistor {
  public:
    static std::string FileName(const std::string& key);
    std::optional<std::string> Get(const std::string& key) final;
    // Creates the missing folders; a failure is logged and thrown on.
    void Set(const std::string& key, const std::string& data) final;
    bool Exists(const std::string& key) final;
    void Delete(const std::string& key) final;
};

class FileKeyValueStore : public LoginFlagKeyValueStore {
  public:
    explicit FileKeyValueStore(plat::Ref<IFileKeyValuePersistor> userDataPersistor);
    bool IsAvailable() const final { return true; }
    void GetText(const std::string& key, plat::Callback<int, std::optional<std::string>> callback) final;
    // A failed write throws to the caller, who then hears nothing.
    void SetText(const std::string& key, const std::string& json, plat::Callback<int> callback) final;

  private:
    plat::Ref<IFileKeyValuePersistor> userDataPersistor;
};

class InMemoryLoggedInKeyValueStore : public LoginFlagKeyValueStore {
  public:
    InMemoryLoggedInKeyValueStore() : LoginFlagKeyValueStore(false) {}
    bool IsAvailable() const override { return true; }
    void GetText(const std::string& key, plat::Callback<int, std::optional<std::string>> callback) final;
    void SetText(const std::string& key, const std::string& json, plat::Callback<int> callback) final;

  private:
    std::map<std::string, std::string> dictionary;
};

// Reports itself unavailable; every read finds nothing. Callers test IsAvailable before they write.
class NotAvailableKeyValueStore : public InMemoryLoggedInKeyValueStore {
  public:
    bool IsAvailable() const final { return false; }
};

}  // namespace kestrel::persistence
