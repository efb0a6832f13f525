#include "framework/backend/network/request_monitor.h"

#include "framework/backend/network/client.h"
#include "platform/core/reflect.h"
#include "platform/doc/json.h"

namespace kestrel::network {

PLAT_RECORD(MaintenanceBreakResponse, now, maintenance, maintenanceEnd);

RequestMonitor::RequestMonitor(plat::Ref<INetworkErrorHandler> errorHandler) : errorHandler_(std::move(errorHandler)) {}

ResolvedError RequestMonitor::NetworkErrorOccured(INetworkPromiseBase& promise, const Response& response) {
    int status = response.StatusCode();
    if (status == 200) {
        return ResolvedError(response.Timeout() ? ErrorState::RETRY : ErrorState::ABORT, NetworkException(status));
    }
    if (status == 304) return ResolvedError(ErrorState::NONE, NetworkException(status));
    if (auto verdict = CheckConnection(promise, response)) return *verdict;
    if (auto verdict = CheckToken(promise, response)) return *verdict;
    if (auto verdict = CheckMaintenanceMode(promise, response)) return *verdict;
    return ResolvedError(ErrorState::RETRY, NetworkException(status));
}

std::optional<ResolvedError> RequestMonitor::CheckConnection(INetworkPromiseBase& promise, const Response& response) {
    if (response.StatusCode() != 0) return std::nullopt;
    ReportError(promise, NetworkException(0));
    return ResolvedError(ErrorState::RETRY, NetworkException(0));
}

std::optional<ResolvedError> RequestMonitor::CheckToken(INetworkPromiseBase& promise, const Response& response) {
    int status = response.StatusCode();
    if (status != 401 && status != 403) return std::nullopt;
    return ResolvedError(ErrorState::ABORT, NetworkException(status));
}

std::optional<ResolvedError> RequestMonitor::CheckMaintenanceMode(INetworkPromiseBase& promise,
                                                                  const Response& response) {
    int status = response.StatusCode();
    if (status != 500 && status != 503) return std::nullopt;
    // A body that does not read as a maintenance notice is a plain server error.
    auto maintenance = [&response]() -> std::optional<MaintenanceBreakResponse> {
        if (response.Content().empty()) return std::nullopt;
        try {
            MaintenanceBreakResponse body;
            plat::FromJson(response.Content(), body);
            if (body.maintenance) return body;
        } catch (const std::exception&) {
            return std::nullopt;
        }
        return std::nullopt;
    }();
    if (maintenance)
        ReportError(promise,
                    MaintenanceBreakException("Maintenance Break!", maintenance->now, maintenance->maintenanceEnd));
    else
        ReportError(promise, NetworkException(status));
    return ResolvedError(status == 503 ? ErrorState::RETRY : ErrorState::ABORT, NetworkException(status));
}

void RequestMonitor::ReportError(INetworkPromiseBase& promise, const plat::Error& error) {
    if (errorHandler_) errorHandler_->NetworkErrorOccured(promise, error);
}

void RequestMonitor::NetworkRequestSent(IDeferredRequestBase& request) {
    if (!errorHandler_) return;
    INetworkPromiseBase* promise = &request.PromiseBase();
    plat::Ref<INetworkErrorHandler> handler = errorHandler_;
    promise->WhenSettled(plat::Callback<const plat::Error*>(this, [handler, promise](const plat::Error* error) {
        if (!handler) return;
        // A missing resource is an answer of the server like any other.
        const auto* network = error ? error->As<NetworkException>() : nullptr;
        if (!error || (network && network->StatusCode() == 404))
            handler->RequestSent();
        else
            handler->RequestFailed(*promise);
    }));
}

}  // namespace kestrel::network
