// Failure classification: the monitor turns a failed attempt into a verdict (a result, another attempt, or the end)
// and tells the error handler about what the player should notice.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/backend/network/network_exception.h"
#include "framework/backend/network/network_promise.h"
#include "framework/backend/network/web_request.h"
#include "platform/core/object.h"

namespace kestrel::network {

class IDeferredRequestBase;

enum class ErrorState { NONE = 0, RETRY = 1, ABORT = 2 };

// A monitor's verdict, with the failure to report when the request ends and an optional substitute body.
struct ResolvedError {
    ResolvedError(ErrorState state, NetworkException exception) : State(state), Exception(std::move(exception)) {}
    ErrorState State;
    NetworkException Exception;
    std::optional<std::string> Data;
};

// The body a server sends with a maintenance break; times in Unix milliseconds.
struct MaintenanceBreakResponse {
    std::int64_t now = 0;
    bool maintenance = false;
    std::int64_t maintenanceEnd = 0;
};

class INetworkErrorHandler {
  public:
    virtual ~INetworkErrorHandler() = default;
    virtual void NetworkErrorOccured(INetworkPromiseBase& networkPromise, const plat::Error& exception) = 0;
    // A request went through: the server was reachable.
    virtual void RequestSent() = 0;
    // A request that was reported here has failed for good.
    virtual void RequestFailed(INetworkPromiseBase& networkPromise) {}
};

// Listens and does nothing: for a game that shows nothing of its network.
class DefaultNetworkErrorHandler : public plat::Object, public INetworkErrorHandler {
  public:
    void NetworkErrorOccured(INetworkPromiseBase& networkPromise, const plat::Error& exception) override {}
    void RequestSent() override {}
};

class INetworkRequestMonitor {
  public:
    virtual ~INetworkRequestMonitor() = default;
    virtual ResolvedError NetworkErrorOccured(INetworkPromiseBase& promise, const Response& response) = 0;
    // Called once when the request routine starts.
    virtual void NetworkRequestSent(IDeferredRequestBase& request) = 0;
};

class RequestMonitor : public plat::Object, public INetworkRequestMonitor {
  public:
    explicit RequestMonitor(plat::Ref<INetworkErrorHandler> errorHandler);

    ResolvedError NetworkErrorOccured(INetworkPromiseBase& promise, const Response& response) override;
    void NetworkRequestSent(IDeferredRequestBase& request) override;

    const plat::Ref<INetworkErrorHandler>& ErrorHandler() const { return errorHandler_; }

  protected:
    std::optional<ResolvedError> CheckToken(INetworkPromiseBase& promise, const Response& response);
    std::optional<ResolvedError> CheckConnection(INetworkPromiseBase& promise, const Response& response);
    std::optional<ResolvedError> CheckMaintenanceMode(INetworkPromiseBase& promise, const Response& response);
    void ReportError(INetworkPromiseBase& promise, const plat::Error& error);

  private:
    plat::Ref<INetworkErrorHandler> errorHandler_;
};

// Classifies like RequestMonitor and reports to nobody.
class SilentErrorHandler : public RequestMonitor {
  public:
    SilentErrorHandler() : RequestMonitor(nullptr) {}
};

}  // namespace kestrel::network
