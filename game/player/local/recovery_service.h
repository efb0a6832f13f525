// Account recovery: the identity server hands out this account's recovery code, and attaches another account, named
// by its code, to fresh credentials of this device. The fresh credentials become the stored login only once they read
// back from "auth.json"; the previous file is kept as "auth_old.json". Both files are readable by their owner alone,
// and the password is never logged.
#pragma once

#include <stdexcept>
#include <string>

#include "framework/backend/identity/credentials.h"
#include "framework/backend/identity/server_time.h"
#include "framework/backend/network/network_service.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class ILocalDeviceData;

// The failure of every recovery promise, with the filled-in message.
class RecoveryException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct GetKeyResponse {
    std::string recoveryToken;
};
struct DoRecoveryPayload {
    std::string recoveryToken;
    std::string userId;
    std::string password;
};
struct DoRecoveryResponse {
    std::string status;
};

class IRecoveryService {
  public:
    virtual ~IRecoveryService() = default;
    // This account's recovery code; callers asking while a request is pending or after it resolved share it.
    virtual plat::Ref<plat::Promise<std::string>> GetKey(bool forceRefresh) = 0;
    // Resolves once the new credentials are stored and read back; fails with a RecoveryException otherwise.
    virtual plat::Ref<plat::Promise<>> DoRecovery(const std::string& key) = 0;
};

class RecoveryService : public plat::Object, public IRecoveryService {
  public:
    static constexpr const char* kPath = "/v1/auth/recovery";
    static constexpr const char* kAuthFile = "auth.json";
    static constexpr const char* kOldAuthFile = "auth_old.json";

    plat::Inject<kestrel::network::IVellumService> server;
    plat::Inject<ILocalDeviceData> localDeviceData;
    plat::Inject<kestrel::network::IServerTime> serverTime;
    plat::Inject<kestrel::network::IAuthDataPersistor> authDataPersistor;

    plat::Ref<plat::Promise<std::string>> GetKey(bool forceRefresh) override;
    plat::Ref<plat::Promise<>> DoRecovery(const std::string& key) override;
    // Recovery is refused while the server's time is before the stored block.
    bool IsBlocked() const;

  private:
    // Copies "auth.json" to "auth_old.json", stores the credentials and reads them back; throws when they differ.
    void SaveAuthData(const kestrel::network::UserDataV1& credentials);
    template <class... Args>
    RecoveryException ReportFailure(fmt::format_string<Args...> format, Args&&... args);

    plat::Ref<plat::Promise<std::string>> getKeyPromise;
};

}  // namespace Harrowdel
