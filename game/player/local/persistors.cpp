/*
 * Carries out the file and key-value operations behind the persistors. Both file persistors hold
 * just a path, resolved anew on each call, and share one set of helpers. Reads, existence tests
 * and deletions resolve it to a full path, while writes hand a relative path to the persistent
 * data folder's own writer and replace an absolute one atomically here. The key persistor forwards
 * to its store and passes the status on.
 */
#include "game/player/local/persistors.h"

#include <filesystem>
#include <system_error>

#include "game/data/persistent_data.h"
#include "platform/device/atomic_file.h"

namespace kestrel::persistence {

namespace {

bool IsAbsolute(const std::string& path) {
    return std::filesystem::path(path).is_absolute();
}

// An absolute path stands as given; a relative one is below the persistent data path.
std::filesystem::path FullPath(const std::string& path) {
    return IsAbsolute(path) ? std::filesystem::path(path) : io::PersistentData::FullPath(path);
}

bool FileExists(const std::string& path) {
    std::error_code error;
    // The error code overload turns a failed query into false instead of an exception, and a
    // directory at the path does not count as a file.
    return std::filesystem::is_regular_file(FullPath(path), error);
}

void DeleteFile(const std::string& path) {
    std::error_code error;
    // The error is dropped, so a missing file and a failed removal both return quietly.
    std::filesystem::remove(FullPath(path), error);
}

void WriteFile(const std::string& path, std::string_view bytes) {
    if (!IsAbsolute(path)) {
        io::PersistentData::WriteString(path, std::string(bytes));
        return;
    }
    try {
        plat::WriteFileAtomically(path, bytes);
    } catch (const std::exception& error) {
        debug::Log::Exception(error);
        throw;
    }
}

}  // namespace

// The name starts after the last colon or dot, whichever comes later: in "game::Outer.Inner" they
// stand at 5 and 11, so the result is "Inner.json".
std::string JsonFileName(const std::string& qualifiedTypeName) {
    auto colon = qualifiedTypeName.rfind(':');
    auto dot = qualifiedTypeName.rfind('.');
    std::size_t start = 0;
    if (colon != std::string::npos) start = colon + 1;
    if (dot != std::string::npos && dot + 1 > start) start = dot + 1;
    return qualifiedTypeName.substr(start) + ".json";
}

StringFilePersistor::StringFilePersistor(std::string filepath) : path(std::move(filepath)) {}

Text StringFilePersistor::Get() {
    return plat::ReadWholeFile(FullPath(path));
}

void StringFilePersistor::Set(const Text& text) {
    WriteFile(path, text ? std::string_view(*text) : std::string_view());
}

bool StringFilePersistor::Exists() {
    return FileExists(path);
}

void StringFilePersistor::Delete() {
    DeleteFile(path);
}

BinaryFilePersistor::BinaryFilePersistor(std::string filepath) : path(std::move(filepath)) {}

Bytes BinaryFilePersistor::Get() {
    auto text = plat::ReadWholeFile(FullPath(path));
    // Null stays distinct from an empty file, which gives an empty array.
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

void BinaryFilePersistor::Set(const Bytes& bytes) {
    std::string_view view;
    if (bytes) view = std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    WriteFile(path, view);
}

bool BinaryFilePersistor::Exists() {
    return FileExists(path);
}

void BinaryFilePersistor::Delete() {
    DeleteFile(path);
}

KeyPersistor::KeyPersistor(std::string key, plat::Ref<IKeyValueStore> store)
    : store(std::move(store)), key(std::move(key)) {}

void KeyPersistor::Get(plat::Callback<int, std::optional<std::string>> callback) {
    store->Get<std::string>(key, std::move(callback));
}

void KeyPersistor::Set(const std::optional<std::string>& value, plat::Callback<int> callback) {
    // A null does not remove the key: the text null is written under it instead.
    if (!value) {
        store->SetText(key, "null", std::move(callback));
        return;
    }
    store->Set(key, *value, std::move(callback));
}

void KeyPersistor::Exists(plat::Callback<int, bool> callback) {
    store->Get<std::string>(key, {callback.Owner().Get(), [callback](int status, std::optional<std::string> value) {
                                      if (status != 0) {
                                          callback.Invoke(status, false);
                                          return;
                                      }
                                      callback.Invoke(0, value.has_value());
                                  }});
}

}  // namespace kestrel::persistence
