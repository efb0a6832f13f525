#include "framework/backend/identity/credentials.h"

#include <chrono>
#include <system_error>

#include "framework/core/log.h"
#include "platform/core/reflect.h"
#include "platform/device/atomic_file.h"
#include "platform/device/data_directory.h"
#include "platform/device/guid.h"
#include "platform/device/preferences.h"
#include "platform/doc/json.h"

namespace kestrel::network {

PLAT_ENUM(ExternalLoginServiceName, none, facebook, apple, wechat, onesdk);
PLAT_RECORD(UserDataV1, version, deviceId, userId, password, created, externalAuth);

namespace {
plat::DateTime Now() {
    using namespace std::chrono;
    auto seconds = duration_cast<std::chrono::seconds>(system_clock::now().time_since_epoch()).count();
    return plat::DateTime{(plat::DateTime::UnixEpochDays * 86400 + seconds) * plat::DateTime::TicksPerSecond,
                          plat::DateTime::Kind::Utc};
}
}  // namespace

void SetLocalDeviceId(const std::string& deviceId) {
    plat::Preferences preferences(plat::Preferences::DefaultFile());
    preferences.SetString("LocalDeviceId", deviceId);
    preferences.Save();
}

std::string LocalDeviceId() {
    return plat::Preferences(plat::Preferences::DefaultFile()).GetString("LocalDeviceId");
}

std::shared_ptr<UserDataV1> UserDataV1::NewUser() {
    std::string userId = plat::NewGuid();
    std::string password = plat::NewGuid();
    return NewUser(std::move(userId), std::move(password), Now(), std::nullopt);
}

std::shared_ptr<UserDataV1> UserDataV1::NewUser(std::string userId, std::string password, plat::DateTime created,
                                                std::optional<std::string> deviceId) {
    auto record = std::make_shared<UserDataV1>();
    record->userId = std::move(userId);
    record->password = std::move(password);
    record->created = created;
    record->deviceId = deviceId ? *deviceId : plat::NewGuid();
    SetLocalDeviceId(record->deviceId);
    record->version = 3;
    record->externalAuth = ExternalLoginServiceName::none;
    return record;
}

UserDataPersistor::UserDataPersistor(std::string fileName) : fileName_(std::move(fileName)) {}

std::filesystem::path UserDataPersistor::Path() const {
    return plat::DataDirectory() / fileName_;
}

std::optional<std::string> UserDataPersistor::Get() const {
    return plat::ReadWholeFile(Path());
}

void UserDataPersistor::Set(const std::string& text) {
    plat::WriteFileAtomically(Path(), text, true);
}

bool UserDataPersistor::Exists() const {
    std::error_code error;
    return std::filesystem::is_regular_file(Path(), error);
}

void UserDataPersistor::Delete() {
    std::error_code error;
    std::filesystem::remove(Path(), error);
}

AuthDataPersistor::AuthDataPersistor(plat::Ref<IUserDataPersistor> file) : file_(std::move(file)) {}

std::shared_ptr<UserDataV1> AuthDataPersistor::Get() {
    auto text = file_->Get();
    if (!text) return nullptr;
    auto record = std::make_shared<UserDataV1>();
    bool readable = !text->empty();
    if (readable) {
        try {
            plat::FromJson(*text, *record);
            readable = !record->userId.empty() && !record->password.empty();
        } catch (const std::exception&) {
            readable = false;
        }
    }
    if (readable) return record;
    // The reader's message could quote the password, so only the fact is logged.
    debug::Log::Error("[JsonPersistor] Deserialization failed: the credentials file cannot be read");
    if (auto* persistor = dynamic_cast<UserDataPersistor*>(file_.Get())) {
        std::filesystem::path path = persistor->Path();
        std::filesystem::path aside = path;
        aside += ".unreadable";
        std::error_code error;
        std::filesystem::rename(path, aside, error);
        if (error) file_->Delete();
    } else {
        file_->Delete();
    }
    return nullptr;
}

void AuthDataPersistor::Set(const UserDataV1& record) {
    std::string text = plat::ToJson(record);
    try {
        file_->Set(text);
    } catch (const std::exception& error) {
        debug::Log::ErrorFormat("[JsonPersistor] Save failed: {}", error.what());
        throw;
    }
}

}  // namespace kestrel::network
