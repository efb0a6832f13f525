/*
 * Keeps the player's login credentials in a file and makes new ones when asked. UserDataPersistor
 * moves plain text to and from the data directory; AuthDataPersistor sits on top of it and turns
 * that text into a UserDataV1 record, mending a damaged file when the user id and password survive
 * and setting it aside when they do not. The device id is also copied to the preferences, where it
 * can be read without opening the credentials.
 */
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
// Counts whole seconds from the DateTime's own day zero: the days up to the Unix epoch times
// 86400, plus the seconds since then, turned into ticks. Fractions of a second are dropped.
plat::DateTime Now() {
    using namespace std::chrono;
    auto seconds = duration_cast<std::chrono::seconds>(system_clock::now().time_since_epoch()).count();
    return plat::DateTime{(plat::DateTime::UnixEpochDays * 86400 + seconds) * plat::DateTime::TicksPerSecond,
                          plat::DateTime::Kind::Utc};
}
}  // namespace

// LocalDeviceId opens a Preferences object of its own on the same file, so the value has to be
// saved before it can be seen there.
void SetLocalDeviceId(const std::string& deviceId) {
    plat::Preferences preferences(plat::Preferences::DefaultFile());
    preferences.SetString("LocalDeviceId", deviceId);
    preferences.Save();
}

std::string LocalDeviceId() {
    return plat::Preferences(plat::Preferences::DefaultFile()).GetString("LocalDeviceId");
}

// The user id and the password come from two separate GUIDs, so neither can be derived from the
// other.
std::shared_ptr<UserDataV1> UserDataV1::NewUser() {
    std::string userId = plat::NewGuid();
    std::string password = plat::NewGuid();
    return NewUser(std::move(userId), std::move(password), Now(), std::nullopt);
}

// Without a device id a new one is generated. The preferences are updated at once, but the
// credentials file is not: the caller has to pass the record to Set, or the account lasts only as
// long as this object.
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

// The error_code form does not throw: a path that cannot be examined counts as no file, and so
// does a folder of that name.
bool UserDataPersistor::Exists() const {
    std::error_code error;
    return std::filesystem::is_regular_file(Path(), error);
}

// A file that is already gone is no error, and a removal that fails is ignored, so a caller cannot
// tell from here whether the file went away.
void UserDataPersistor::Delete() {
    std::error_code error;
    std::filesystem::remove(Path(), error);
}

AuthDataPersistor::AuthDataPersistor(plat::Ref<IUserDataPersistor> file) : file_(std::move(file)) {}

namespace {
// A text field of the file when it holds a usable value: a string, not empty, of a sane length.
std::optional<std::string> TextField(const plat::Doc& doc, std::string_view key) {
    const plat::Doc* field = doc.Find(key);
    if (!field || !field->IsString()) return std::nullopt;
    const std::string& text = field->AsString();
    // The length is counted in bytes, and a text of exactly the maximum still passes.
    if (text.empty() || text.size() > AuthDataPersistor::kMaxFieldLength) return std::nullopt;
    return text;
}
}  // namespace

// Null means that the caller needs a new account: either there was no text, or it held no usable
// user id and password. The text is parsed twice, first as a loose document to rescue those two
// fields, then as a full record, so damage elsewhere cannot cost the player the account.
std::shared_ptr<UserDataV1> AuthDataPersistor::Get() {
    auto text = file_->Get();
    if (!text) return nullptr;
    // The user id and the password are the account; the rest can be made afresh. So a file that still holds those
    // two keeps them, whatever else in it is damaged.
    std::optional<plat::Doc> doc;
    try {
        // Empty text is not parsed; it leaves the document unset and ends with the unreadable
        // files below.
        if (!text->empty()) doc = plat::ParseJson(*text, plat::RecordJsonReadOptions());
    } catch (const std::exception&) {
    }
    std::optional<std::string> userId = doc && doc->IsMap() ? TextField(*doc, "userId") : std::nullopt;
    std::optional<std::string> password = doc && doc->IsMap() ? TextField(*doc, "password") : std::nullopt;
    if (userId && password) {
        auto record = std::make_shared<UserDataV1>();
        try {
            plat::FromJson(*text, *record);
            // The full record counts only if it agrees with the two rescued fields and has a
            // usable device id; otherwise the mended record takes its place.
            if (record->userId == *userId && record->password == *password && !record->deviceId.empty() &&
                record->deviceId.size() <= kMaxFieldLength)
                return record;
        } catch (const std::exception&) {
        }
        debug::Log::Warning("[JsonPersistor] The credentials file is damaged; its user id and password are kept");
        // The creation time is left at its default, since the real one may be lost, and the
        // external login falls back to none. A usable device id is kept; otherwise NewUser
        // generates one.
        std::shared_ptr<UserDataV1> mended =
            UserDataV1::NewUser(*userId, *password, plat::DateTime{}, TextField(*doc, "deviceId"));
        // The mended file holds the same account, so the next start reads it whole.
        try {
            // A failed write is tolerated because the account is still in the old file, and the
            // next start mends it again.
            file_->Set(plat::ToJson(*mended));
        } catch (const std::exception&) {
        }
        return mended;
    }
    // The reader's message could quote the password, so only the fact is logged.
    debug::Log::Error("[JsonPersistor] Deserialization failed: the credentials file cannot be read");
    // The file has to be out of the way before null is returned, because the caller answers null
    // by writing a new account to the same path.
    SetAside(*text);
    return nullptr;
}

void AuthDataPersistor::SetAside(const std::string& text) {
    foundUnreadable_ = true;
    // Only a UserDataPersistor has a path that can be renamed; with another kind of store the text
    // is simply deleted.
    auto* persistor = dynamic_cast<UserDataPersistor*>(file_.Get());
    if (!persistor) {
        file_->Delete();
        return;
    }
    // A file set aside before is never written over: each one gets the next free name.
    std::filesystem::path path = persistor->Path();
    std::error_code error;
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = path;
        // The first file gets ".unreadable", the second ".unreadable-2", and so on up to
        // ".unreadable-999".
        aside += n == 1 ? std::string(".unreadable") : ".unreadable-" + std::to_string(n);
        if (std::filesystem::exists(aside, error)) continue;
        std::filesystem::rename(path, aside, error);
        if (!error) return;
        // A folder that refuses the move may still take a copy.
        try {
            // After a copy the original stays in place, and the next Set writes over it.
            plat::WriteFileAtomically(aside, text, true);
            return;
        } catch (const std::exception&) {
        }
        // One refused move and copy end the search, and error still holds the reason for the
        // refused move, which the log line below reports.
        break;
    }
    debug::Log::ErrorFormat("[JsonPersistor] The unreadable credentials file could not be kept aside ({})",
                            error.message());
}

// The exception is logged and passed on, because RefreshAuthData relies on it to stop before
// logging in with credentials that were not stored.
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
