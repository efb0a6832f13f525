/*
 * Answers key-value reads and writes from preferences, from one file per key, or from a map in
 * memory. Each path invokes its callback once before returning, unless the storage throws first. A
 * missing key gives no value, but its status differs: Ok from the preferences and file stores,
 * NotLoggedIn from the one in memory. FileKeyValueStore alone checks the login flag here, and it
 * leaves the files to its persistor.
 */
#include "game/player/local/key_value_stores.h"

#include "game/data/persistent_data.h"
#include "platform/device/preferences.h"

namespace kestrel::persistence {

PlayerPrefsKeyValueStore::PlayerPrefsKeyValueStore(std::shared_ptr<plat::Preferences> preferences)
    : LoginFlagKeyValueStore(true),
      preferences(preferences ? std::move(preferences)
                              : std::make_shared<plat::Preferences>(plat::Preferences::DefaultFile())) {}

void PlayerPrefsKeyValueStore::GetText(const std::string& key,
                                       plat::Callback<int, std::optional<std::string>> callback) {
    // Only a missing key counts as absent: a stored empty text is passed on and fails to decode, as it should.
    if (!preferences->HasKey(key)) {
        callback.Invoke(KeyValueStatus::Ok, std::nullopt);
        return;
    }
    callback.Invoke(KeyValueStatus::Ok, preferences->GetString(key));
}

void PlayerPrefsKeyValueStore::SetText(const std::string& key, const std::string& json, plat::Callback<int> callback) {
    preferences->SetString(key, json);
    callback.Invoke(KeyValueStatus::Ok);
}

// The key enters the name as it is: "slots" gives "keyvalue_slots.json". All four operations build
// the name here, so they agree on the file; a change would leave existing files unfound.
std::string FileKeyValuePersistor::FileName(const std::string& key) {
    return "keyvalue_" + key + ".json";
}

std::optional<std::string> FileKeyValuePersistor::Get(const std::string& key) {
    return io::PersistentData::ReadString(FileName(key));
}

void FileKeyValuePersistor::Set(const std::string& key, const std::string& data) {
    io::PersistentData::WriteString(FileName(key), data);
}

bool FileKeyValuePersistor::Exists(const std::string& key) {
    return io::PersistentData::Exists(FileName(key));
}

void FileKeyValuePersistor::Delete(const std::string& key) {
    io::PersistentData::Delete(FileName(key));
}

FileKeyValueStore::FileKeyValueStore(plat::Ref<IFileKeyValuePersistor> userDataPersistor)
    : LoginFlagKeyValueStore(true), userDataPersistor(std::move(userDataPersistor)) {}

void FileKeyValueStore::GetText(const std::string& key, plat::Callback<int, std::optional<std::string>> callback) {
    // The refusal has already answered the callback, so returning at once avoids a second answer.
    // The flag starts true, so this applies only after SetIsLoggedIn(false).
    if (RefusedBeforeLogin(callback)) return;
    if (!userDataPersistor->Exists(key)) {
        callback.Invoke(KeyValueStatus::Ok, std::nullopt);
        return;
    }
    callback.Invoke(KeyValueStatus::Ok, userDataPersistor->Get(key));
}

void FileKeyValueStore::SetText(const std::string& key, const std::string& json, plat::Callback<int> callback) {
    if (RefusedBeforeLogin(callback)) return;
    // Ok is sent after the write returns, so a write that throws is never reported as done.
    userDataPersistor->Set(key, json);
    callback.Invoke(KeyValueStatus::Ok);
}

void InMemoryLoggedInKeyValueStore::GetText(const std::string& key,
                                            plat::Callback<int, std::optional<std::string>> callback) {
    // Uses find rather than the index operator, which would add an empty entry for a missing key.
    // The login flag, false at first, is not consulted.
    auto found = dictionary.find(key);
    if (found == dictionary.end()) {
        callback.Invoke(KeyValueStatus::NotLoggedIn, std::nullopt);
        return;
    }
    callback.Invoke(KeyValueStatus::Ok, found->second);
}

void InMemoryLoggedInKeyValueStore::SetText(const std::string& key, const std::string& json,
                                            plat::Callback<int> callback) {
    // Adds the key or replaces its earlier text.
    dictionary[key] = json;
    callback.Invoke(KeyValueStatus::Ok);
}

}  // namespace kestrel::persistence
