#include "framework/backend/network/client.h"

#include <charconv>
#include <stdexcept>

#include "framework/core/log.h"

namespace kestrel::network {

Client::Client(plat::Ref<context::IRootCoroutineStarter> routines,
               plat::Ref<INetworkRequestMonitor> defaultRequestMonitor, plat::Ref<IRequestCreator> requestCreator,
               plat::Ref<IResponseCache> responseCache)
    : routines_(std::move(routines)),
      requestCreator_(std::move(requestCreator)),
      defaultRequestMonitor_(std::move(defaultRequestMonitor)),
      responseCache_(responseCache ? std::move(responseCache) : plat::New<InMemoryResponseCache>()) {}

void Client::AddDefaultHeader(const std::string& header, const std::string& value) {
    requestCreator_->AddDefaultHeader(header, value);
}

void Client::RemoveDefaultHeader(const std::string& header) {
    requestCreator_->RemoveDefaultHeader(header);
}

void Client::SetBaseUrl(const std::string& url) {
    requestCreator_->SetBaseUrl(url);
}

void Client::Execute(plat::Ref<IDeferredRequestBase> request, RetryPolicyPtr retryPolicy) {
    // The request runs on the root's routines, so it and its promise belong with the client rather than with the
    // scene that asked: a scene that ends while its request is on its way takes only its own listeners with it.
    plat::Scope& scope = OwnerScope();
    scope.Take(*plat::AsObject(request.Get()));
    scope.Take(*plat::AsObject(&request->PromiseBase()));
    routines_->Start(Send(std::move(request), std::move(retryPolicy)));
}

const std::string* Client::GetHeader(const std::string& header, const Response& response) {
    for (auto& [name, value] : response.Headers())
        if (name == header) return &value;
    return nullptr;
}

namespace {
int ParseRetryAfter(const std::string* text) {
    if (!text) return 0;
    int seconds = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), seconds);
    if (error != std::errc() || end != text->data() + text->size()) return 0;
    return seconds;
}
}  // namespace

// One run per Execute: attempts under the policy, waits in real time between them, so that a held game clock does
// not stretch them; every outcome settles the promise, nothing is thrown to the starter.
plat::Routine Client::Send(plat::Ref<IDeferredRequestBase> request, RetryPolicyPtr policy) {
    if (!policy) policy = RetryPolicy::Once();
    INetworkPromiseBase& promise = request->PromiseBase();
    if (!request->RequestMonitor()) request->SetRequestMonitor(defaultRequestMonitor_);
    plat::Ref<INetworkRequestMonitor> monitor = request->RequestMonitor();
    if (monitor) monitor->NetworkRequestSent(*request);
    int attempt = 0;
    while (policy->ShouldRetry(attempt) && !promise.IsSettled()) {
        plat::Ref<WebRequest> web =
            requestCreator_->Create(request->GetRequest(), policy->GetTimeout(attempt), forceTimeout_);
        co_await web->Send();
        while (!web->Done()) co_await plat::NextFrame();
        Response response(web);
        int status = response.StatusCode();
        if (status == TooManyRequestsException::Code) {
            promise.FailWith(TooManyRequestsException(ParseRetryAfter(GetHeader("Retry-After", response))));
            co_return;
        }
        if (request->ShortCircuit(response)) {
            promise.FailWith(NetworkException(status));
            co_return;
        }
        std::optional<ResolvedError> verdict;
        if (response.ErrorException() || NetworkUtils::isErrorCode(status)) {
            if (!monitor) {
                promise.FailWith(NetworkException(status));
                co_return;
            }
            verdict.emplace(monitor->NetworkErrorOccured(promise, response));
            // An attempt that got no whole answer has no body to read: whatever the monitor makes of it, it is a
            // lost connection, tried again while the policy allows.
            if (status == 0 && verdict->State == ErrorState::NONE) verdict->State = ErrorState::RETRY;
            if (verdict->State == ErrorState::RETRY) {
                if (!policy->ShouldRetry(status, attempt + 1)) {
                    promise.FailWith(NetworkException(status));
                    co_return;
                }
                promise.ReportProgressOf(0.0f);
                web->Dispose();
                co_await plat::WaitRealSeconds(static_cast<float>(policy->Delay(attempt)));
                ++attempt;
                continue;
            }
            if (verdict->State == ErrorState::ABORT) {
                promise.FailWith(NetworkException(status));
                co_return;
            }
        }
        const std::string* eTag = GetHeader("ETag", response);
        try {
            // Every answer of a JSON server has a body: an empty one stands for something lost on the way.
            if (!verdict && response.Content().empty()) throw std::runtime_error("empty body");
            // Requests run with the cache policy Never, so the cache is offered the answer and keeps nothing.
            request->Complete(response, verdict ? &*verdict : nullptr,
                              eTag ? std::optional<std::string>(*eTag) : std::nullopt, *responseCache_,
                              CachePolicy::Never);
        } catch (const std::exception&) {
            // A body that is not what the caller expects fails the request rather than leaving it pending. The
            // reader's message may quote the body, which can hold a token, so it stays out of the log.
            debug::Log::ErrorFormat("[Client] {} answered a body that cannot be read", promise.ToString());
            promise.FailWith(NetworkException(status, "Undecodable response"));
        }
        co_return;
    }
    if (!promise.IsSettled()) promise.FailWith(NetworkException(0));
}

}  // namespace kestrel::network
