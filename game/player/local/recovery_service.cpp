#include "game/player/local/recovery_service.h"

#include <fmt/format.h>

#include "framework/backend/network/retry_policy.h"
#include "framework/core/log.h"
#include "framework/util/time_values.h"
#include "game/player/local/local_device_data.h"
#include "platform/core/reflect.h"
#include "platform/device/guid.h"

namespace Harrowdel {

PLAT_RECORD(GetKeyResponse, recoveryToken);
PLAT_RECORD(DoRecoveryPayload, recoveryToken, userId, password);
PLAT_RECORD(DoRecoveryResponse, status);

using kestrel::network::RetryPolicy;
using kestrel::network::UserDataPersistor;
using kestrel::network::UserDataV1;

template <class... Args>
RecoveryException RecoveryService::ReportFailure(fmt::format_string<Args...> format, Args&&... args) {
    std::string message = fmt::format(format, std::forward<Args>(args)...);
    kestrel::debug::Log::Error("[RecoveryService] " + message);
    return RecoveryException(message);
}

plat::Ref<plat::Promise<std::string>> RecoveryService::GetKey(bool forceRefresh) {
    if (!forceRefresh && getKeyPromise && !getKeyPromise->IsFailed()) return getKeyPromise;
    auto promise = plat::MakePromise<std::string>();
    getKeyPromise = promise;
    server->Get<GetKeyResponse>(kPath, RetryPolicy::Once())
        ->Then(this,
               [this, promise](const GetKeyResponse& reply) {
                   // An answer without a code would show the player an empty one to write down.
                   if (reply.recoveryToken.empty()) {
                       promise->ReportFail(ReportFailure("Unable to get key (error: the answer holds no code)"));
                       return;
                   }
                   promise->Resolve(reply.recoveryToken);
               })
        .Fail(this, [this, promise](const plat::Error& error) {
            promise->ReportFail(ReportFailure("Unable to get key (error: {})", error.What()));
        });
    return promise;
}

bool RecoveryService::IsBlocked() const {
    return serverTime->CurrentTime().ticks < localDeviceData->AccountRecoveryPreventedUntil().ticks;
}

plat::Ref<plat::Promise<>> RecoveryService::DoRecovery(const std::string& key) {
    auto promise = plat::MakePromise<>();
    if (IsBlocked()) {
        promise->ReportFail(ReportFailure("Recovery is blocked until {}",
                                          localDeviceData->AccountRecoveryPreventedUntil().ToIsoText()));
        return promise;
    }
    // The device id stays that of this installation; only the login changes.
    std::shared_ptr<UserDataV1> current = authDataPersistor->Get();
    std::optional<std::string> deviceId;
    if (current && !current->deviceId.empty()) deviceId = current->deviceId;
    auto credentials = UserDataV1::NewUser(plat::NewGuid(), plat::NewGuid(), kestrel::util::UtcNow(), deviceId);
    DoRecoveryPayload payload{key, credentials->userId, credentials->password};
    server->Post<DoRecoveryResponse>(kPath, payload, RetryPolicy::Once())
        ->Then(this,
               [this, promise, credentials](const DoRecoveryResponse& reply) {
                   if (reply.status != "connected") {
                       promise->ReportFail(
                           ReportFailure("Unable to do recovery (error: Server returned \"{}\" status)", reply.status));
                       return;
                   }
                   try {
                       SaveAuthData(*credentials);
                   } catch (const std::exception& error) {
                       promise->ReportFail(ReportFailure("Unable to save new auth data (error: {})", error.what()));
                       return;
                   }
                   promise->Resolve();
               })
        .Fail(this, [this, promise](const plat::Error& error) {
            if (const auto* tooMany = error.As<kestrel::network::TooManyRequestsException>()) {
                auto until = serverTime->CurrentTime();
                until.ticks += static_cast<std::int64_t>(tooMany->RetryAfter()) * plat::DateTime::TicksPerSecond;
                localDeviceData->SetAccountRecoveryPreventedUntil(until);
            }
            promise->ReportFail(ReportFailure("Unable to do recovery (error: {})", error.What()));
        });
    return promise;
}

void RecoveryService::SaveAuthData(const UserDataV1& credentials) {
    auto authFile = plat::New<UserDataPersistor>(kAuthFile);
    if (authFile->Exists()) {
        auto oldFile = plat::New<UserDataPersistor>(kOldAuthFile);
        if (oldFile->Exists()) oldFile->Delete();
        if (auto text = authFile->Get()) oldFile->Set(*text);
    }
    authDataPersistor->Set(credentials);
    // A write that reported success but left other credentials behind would lose the recovered account.
    std::shared_ptr<UserDataV1> stored = authDataPersistor->Get();
    if (!stored || stored->userId != credentials.userId || stored->password != credentials.password)
        throw std::runtime_error("the stored credentials do not read back");
}

}  // namespace Harrowdel
