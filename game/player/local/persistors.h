// The smallest storage units: one value in one place. The synchronous family keeps a value in one file under the
// persistent data path (text, bytes or a JSON document); the asynchronous family keeps it under one key of a
// key-value store and answers through callbacks with a status. Nothing is cached: every read goes to the file or
// the store again. Writes go through the data folder's atomic replacement, so an interrupted write leaves the old
// file or the new one, never a mix.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/log.h"
#include "game/player/json_adapter.h"
#include "game/player/local/key_value_stores.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/doc/json.h"

namespace kestrel::persistence {

using Text = std::optional<std::string>;
using Bytes = std::optional<std::vector<std::uint8_t>>;

template <class T>
class IPersistor {
  public:
    virtual ~IPersistor() = default;
    // The stored value, or the value type's null when there is none.
    virtual T Get() = 0;
    virtual void Set(const T& value) = 0;
    virtual bool Exists() = 0;
    virtual void Delete() = 0;
};

// Status 0 is success; any other value is the failure code of the store underneath.
template <class T>
class IAsyncPersistor {
  public:
    virtual ~IAsyncPersistor() = default;
    virtual void Get(plat::Callback<int, std::optional<T>> callback) = 0;
    virtual void Set(const std::optional<T>& value, plat::Callback<int> callback) = 0;
    virtual void Exists(plat::Callback<int, bool> callback) = 0;
};

class IKeyPersistor : public virtual IAsyncPersistor<std::string> {
  public:
    virtual const std::string& Key() const = 0;
};

// A relative path is under the persistent data path; an absolute one is used as it stands.
class StringFilePersistor : public plat::Object, public IPersistor<Text> {
  public:
    explicit StringFilePersistor(std::string filepath);
    Text Get() final;
    // Creates the missing folders and replaces the file whole; a null text writes an empty file. A failure is
    // logged and thrown on.
    void Set(const Text& text) final;
    bool Exists() final;
    void Delete() final;
    const std::string& Path() const { return path; }

  private:
    std::string path;
};

class BinaryFilePersistor : public plat::Object, public IPersistor<Bytes> {
  public:
    explicit BinaryFilePersistor(std::string filepath);
    Bytes Get() final;
    void Set(const Bytes& bytes) final;
    bool Exists() final;
    void Delete() final;

  private:
    std::string path;
};

// Writes the JSON text of T, encoded by the given JSON adapter (the root's, as a rule; a plain record adapter when
// none is given), through a text persistor; never throws on Set, and reads an undecodable text as null.
template <class T>
class JsonPersistor : public plat::Object, public IPersistor<std::shared_ptr<T>> {
  public:
    JsonPersistor(std::shared_ptr<Harrowdel::IJson> json, plat::Ref<IPersistor<Text>> dataAccess)
        : json(json ? std::move(json) : std::make_shared<Harrowdel::JsonLibJson>()),
          dataPersistor(std::move(dataAccess)) {}

    std::shared_ptr<T> Get() final {
        if (!Exists()) return nullptr;
        Text text = dataPersistor->Get();
        if (!text || text->empty()) return nullptr;
        auto value = std::make_shared<T>();
        try {
            json->DeserializeInto(*text, *value);
        } catch (const std::exception& error) {
            debug::Log::ErrorFormat("[JsonPersistor] Deserialization failed: {}", error.what());
            return nullptr;
        }
        return value;
    }

    void Set(const std::shared_ptr<T>& value) final {
        Text text;
        if (value) {
            try {
                text = json->Serialize(*value);
            } catch (const std::exception& error) {
                debug::Log::ErrorFormat("[JsonPersistor] Serialization failed: {}", error.what());
                return;
            }
        }
        try {
            dataPersistor->Set(text);
        } catch (const std::exception& error) {
            debug::Log::ErrorFormat("[JsonPersistor] Save failed: {}", error.what());
        }
    }

    bool Exists() final { return dataPersistor->Exists(); }
    void Delete() final { dataPersistor->Delete(); }

  private:
    std::shared_ptr<Harrowdel::IJson> json;
    plat::Ref<IPersistor<Text>> dataPersistor;
};

// The file name of T without its namespace, and ".json".
std::string JsonFileName(const std::string& qualifiedTypeName);

// T's document in "<T>.json" at the top of the persistent data path, T being a registered record type.
template <class T>
class JsonFilePersistor : public JsonPersistor<T> {
  public:
    explicit JsonFilePersistor(std::shared_ptr<Harrowdel::IJson> json)
        : JsonPersistor<T>(std::move(json), plat::New<StringFilePersistor>(JsonFileName(plat::TypeOf<T>()->Name()))) {}
};

// One key of a key-value store as a persistor of text.
class KeyPersistor : public plat::Object, public IKeyPersistor {
  public:
    KeyPersistor(std::string key, plat::Ref<IKeyValueStore> store);
    const std::string& Key() const final { return key; }
    void Get(plat::Callback<int, std::optional<std::string>> callback) final;
    void Set(const std::optional<std::string>& value, plat::Callback<int> callback) final;
    // A failed read answers (status, false), no value (0, false), any value, the empty text too, (0, true).
    void Exists(plat::Callback<int, bool> callback) final;

  private:
    plat::Ref<IKeyValueStore> store;
    std::string key;
};

// A document of T kept as text by an asynchronous persistor.
template <class T>
class AsyncJsonPersistor : public plat::Object, public IAsyncPersistor<T> {
  public:
    explicit AsyncJsonPersistor(plat::Ref<IAsyncPersistor<std::string>> inner) : persistor(std::move(inner)) {}

    // Text that does not decode answers (0, null), with the decoder's message logged.
    void Get(plat::Callback<int, std::optional<T>> callback) final {
        persistor->Get({callback.Owner().Get(), [callback](int status, std::optional<std::string> text) {
                            if (status != 0 || !text || text->empty()) {
                                callback.Invoke(status, std::nullopt);
                                return;
                            }
                            T value{};
                            try {
                                plat::FromJson(*text, value);
                            } catch (const std::exception& error) {
                                debug::Log::ErrorFormat("[AsyncJsonPersistor] Deserialization failed: {}",
                                                        error.what());
                                callback.Invoke(0, std::nullopt);
                                return;
                            }
                            callback.Invoke(0, std::move(value));
                        }});
    }

    void Set(const std::optional<T>& value, plat::Callback<int> callback) final {
        std::optional<std::string> text;
        if (value) text = plat::ToJson(*value);
        persistor->Set(text, std::move(callback));
    }

    void Exists(plat::Callback<int, bool> callback) final { persistor->Exists(std::move(callback)); }

  private:
    plat::Ref<IAsyncPersistor<std::string>> persistor;
};

}  // namespace kestrel::persistence
