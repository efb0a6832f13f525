/*
 * Runs the update check and sets the server clock from its answer. CheckUpdate takes a promise
 * from the subclass's MakeRequest and hooks the clock onto it; GetServerTime goes through
 * CheckUpdate and swaps the answer for the clock itself. The remote subclass fills its promise
 * from a network ping and keeps it for later calls, dropping it on failure, while the local one
 * resolves its promise on the spot with the device's time.
 */
#include "framework/backend/identity/updater_service.h"

#include <chrono>

#include "framework/util/time_values.h"
#include "platform/core/reflect.h"

namespace kestrel::network {

PLAT_RECORD(ServerPingResponse, now, status);

namespace {
// The local wall clock counted as if it were UTC.
std::int64_t LocalWallClockMillis() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm_gmtoff is the zone's offset in seconds east of UTC, so it is added before scaling:
    // 1,000,000 s and 250 ms at UTC+2 give (1,000,000 + 7,200) * 1000 + 250 = 1,007,200,250.
    return (static_cast<std::int64_t>(seconds) + local.tm_gmtoff) * 1000 + millis;
}
}  // namespace

UpdateResponse::UpdateResponse(bool forceUpdate) : forceUpdate_(forceUpdate), time_(LocalWallClockMillis()) {}

plat::Ref<plat::Promise<UpdateResponse>> AbstractUpdaterService::CheckUpdate(bool forceRecheck) {
    auto promise = MakeRequest(forceRecheck);
    plat::Ref<IServerTime> clock = serverTime_;
    // The listener holds its own reference to the clock, so it does not reach through this. A
    // failed check leaves the clock as it was.
    promise->Then(this, [clock](const UpdateResponse& response) {
        clock->SetSynchTime(util::TimeUtil::UnixTimestampToDateTime(response.Time()));
    });
    return promise;
}

plat::Ref<plat::Promise<plat::Ref<IServerTime>>> AbstractUpdaterService::GetServerTime(bool forceRecheck) {
    auto result = plat::MakePromise<plat::Ref<IServerTime>>();
    auto check = CheckUpdate(forceRecheck);
    plat::Ref<IServerTime> clock = serverTime_;
    check->Then(result.Get(), [result = result.Get(), clock](const UpdateResponse&) { result->Resolve(clock); });
    check->Fail(result.Get(), [result = result.Get()](const plat::Error& error) { result->ReportFail(error); });
    return result;
}

RemoteUpdaterService::RemoteUpdaterService(plat::Ref<IServerTime> serverTime, plat::Ref<IVellumService> network,
                                           plat::Ref<IVellumSettings> settings)
    : AbstractUpdaterService(std::move(serverTime)), network_(std::move(network)), settings_(std::move(settings)) {}

plat::Ref<plat::Promise<UpdateResponse>> RemoteUpdaterService::MakeRequest(bool forceRecheck) {
    // The check is kept for later callers and outlives the scene that asked first: it belongs to the service.
    plat::Scope::Use use(OwnerScope());
    // Even a forced recheck joins a ping that is still pending instead of sending a second one.
    // Once it has settled, forcing sends a new ping, and an unforced call gets the kept answer.
    if (promise_ && promise_->IsPending()) return promise_;
    if (promise_ && !forceRecheck) return promise_;
    auto held = plat::MakePromise<UpdateResponse>();
    promise_ = held;
    std::string path = "/v1/ping?version=" + settings_->ApplicationVersion() + "&appId=" + settings_->ApplicationId();
    auto ping = network_->Get<ServerPingResponse>(path, settings_->DefaultRetryPolicy());
    ping->Then(this, [this, held](const ServerPingResponse& reply) {
        // An answer without the server's time is none: taken, it would set the clock to the epoch.
        if (reply.now <= 0) {
            // Forgotten before the failure is reported, here and in the Fail listener below, so
            // that a caller who asks again at once starts a new ping instead of getting this
            // failed promise.
            if (promise_ == held) promise_ = nullptr;
            held->ReportFail(NetworkException(200, "The ping answer holds no server time"));
            return;
        }
        UpdateResponse response(false);
        response.SetTime(reply.now);
        if (reply.status == "blocked") {
            response.SetForceUpdate(true);
        } else if (reply.status == "update") {
            response.SetUpdateAvailable(true);
        }
        held->Resolve(response);
    });
    ping->Fail(this, [this, held](const plat::Error& error) {
        if (promise_ == held) promise_ = nullptr;
        held->ReportFail(error);
    });
    return held;
}

plat::Ref<plat::Promise<UpdateResponse>> LocalUpdaterService::MakeRequest(bool forceRecheck) {
    request_->Resolve(UpdateResponse());
    return request_;
}

}  // namespace kestrel::network
