// The HTTP client of one server: builds JSON requests, runs each as a frame-stepped routine on the root routine
// starter under its retry policy, has failures classified by the request's monitor, decodes the JSON answer and
// settles the request's promise.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "framework/backend/network/network_promise.h"
#include "framework/backend/network/request_monitor.h"
#include "framework/backend/network/response_cache.h"
#include "framework/backend/network/retry_policy.h"
#include "framework/backend/network/web_request.h"
#include "framework/core/coroutine_starter.h"
#include "platform/doc/json.h"

namespace kestrel::network {

class IClient;

// What the request routine needs of a deferred request, whatever its types.
class IDeferredRequestBase {
  public:
    virtual ~IDeferredRequestBase() = default;
    virtual INetworkPromiseBase& PromiseBase() = 0;
    virtual const IRequest& GetRequest() const = 0;
    virtual const plat::Ref<INetworkRequestMonitor>& RequestMonitor() const = 0;
    virtual void SetRequestMonitor(plat::Ref<INetworkRequestMonitor> monitor) = 0;
    virtual void SetResponseHandler(std::function<bool(const Response&)> handler) = 0;
    // True when a response handler is set and takes the response.
    virtual bool ShortCircuit(const Response& response) const = 0;
    // Decodes the body, offers it to the cache and settles the promise; throws when the body cannot be decoded.
    virtual void Complete(const Response& response, const ResolvedError* verdict, std::optional<std::string> eTag,
                          IResponseCache& cache, CachePolicy cachePolicy) = 0;
};

// A request record with its promise, client and monitor, until it is executed.
template <class I, class T = I>
class DeferredRequest : public plat::Object, public IDeferredRequestBase {
  public:
    DeferredRequest(plat::Ref<IClient> client, std::shared_ptr<Request> request)
        : Promise(plat::New<NetworkPromise<I>>(request->Resource(), request->Method())),
          Request(std::move(request)),
          RestClient(std::move(client)) {}

    plat::Ref<NetworkPromise<I>> Execute(const RetryPolicyPtr& retryPolicy);
    plat::Ref<DeferredRequest> AddMonitor(plat::Ref<INetworkRequestMonitor> handler) {
        monitor_ = std::move(handler);
        return plat::Ref<DeferredRequest>(this);
    }
    plat::Ref<DeferredRequest> OnResponse(std::function<bool(const Response&)> handler) {
        responseHandler_ = std::move(handler);
        return plat::Ref<DeferredRequest>(this);
    }

    INetworkPromiseBase& PromiseBase() override { return *Promise; }
    const IRequest& GetRequest() const override { return *Request; }
    const plat::Ref<INetworkRequestMonitor>& RequestMonitor() const override { return monitor_; }
    void SetRequestMonitor(plat::Ref<INetworkRequestMonitor> monitor) override { monitor_ = std::move(monitor); }
    void SetResponseHandler(std::function<bool(const Response&)> handler) override {
        responseHandler_ = std::move(handler);
    }
    bool ShortCircuit(const Response& response) const override {
        return responseHandler_ && responseHandler_(response);
    }
    void Complete(const Response& response, const ResolvedError* verdict, std::optional<std::string> eTag,
                  IResponseCache& cache, CachePolicy cachePolicy) override {
        T data{};
        const std::string& body = response.Content();
        if (!body.empty()) plat::FromJson(body, data);
        I value = static_cast<I>(data);
        if (body.empty() && verdict && verdict->Data) {
            T substitute{};
            plat::FromJson(*verdict->Data, substitute);
            value = static_cast<I>(substitute);
        }
        cache.Cache(response.EngineRequest()->Url(), eTag, value, cachePolicy);
        Promise->Completed(std::move(value), response.StatusCode(), std::move(eTag));
    }

    plat::Ref<NetworkPromise<I>> Promise;
    std::shared_ptr<kestrel::network::Request> Request;
    plat::Ref<IClient> RestClient;

  private:
    std::function<bool(const Response&)> responseHandler_;
    plat::Ref<INetworkRequestMonitor> monitor_;
};

class IClient {
  public:
    virtual ~IClient() = default;
    virtual void AddDefaultHeader(const std::string& header, const std::string& value) = 0;
    virtual void RemoveDefaultHeader(const std::string& header) = 0;
    virtual void SetBaseUrl(const std::string& url) = 0;
    virtual void ForceTimeout(bool force) = 0;
    // Starts the request routine and gives the request's promise at once.
    virtual void Execute(plat::Ref<IDeferredRequestBase> request, RetryPolicyPtr retryPolicy) = 0;

    // A GET with JSON headers; the answer is decoded as T and delivered as I.
    template <class I, class T = I>
    plat::Ref<DeferredRequest<I, T>> GetJson(const std::string& resource) {
        auto request = std::make_shared<Request>(resource, HTTPMethod::GET);
        request->AddHeader("Accept-Encoding", "none");
        request->AddHeader("Accept", "application/json");
        return plat::New<DeferredRequest<I, T>>(Self(), std::move(request));
    }
    // A POST of data as JSON.
    template <class I, class T = I, class D>
    plat::Ref<DeferredRequest<I, T>> PostJson(const std::string& resource, const D& data) {
        auto request = std::make_shared<Request>(resource, HTTPMethod::POST, plat::ToJson(data));
        request->AddHeader("Accept-Encoding", "utf-8");
        request->AddHeader("Accept", "application/json");
        return plat::New<DeferredRequest<I, T>>(Self(), std::move(request));
    }
    // Bare requests without body or headers, for file uploads.
    template <class I, class T = I>
    plat::Ref<DeferredRequest<I, T>> Get(const std::string& resource) {
        return plat::New<DeferredRequest<I, T>>(Self(), std::make_shared<Request>(resource, HTTPMethod::GET));
    }
    template <class I, class T = I>
    plat::Ref<DeferredRequest<I, T>> Post(const std::string& resource) {
        return plat::New<DeferredRequest<I, T>>(Self(), std::make_shared<Request>(resource, HTTPMethod::POST));
    }

  protected:
    virtual plat::Ref<IClient> Self() = 0;
};

template <class I, class T>
plat::Ref<NetworkPromise<I>> DeferredRequest<I, T>::Execute(const RetryPolicyPtr& retryPolicy) {
    RestClient->Execute(plat::Ref<IDeferredRequestBase>(this), retryPolicy);
    return Promise;
}

class Client : public plat::Object, public IClient {
  public:
    // Without a cache, answers are offered to the shared in-memory one, which keeps nothing under the policy Never.
    Client(plat::Ref<context::IRootCoroutineStarter> routines, plat::Ref<INetworkRequestMonitor> defaultRequestMonitor,
           plat::Ref<IRequestCreator> requestCreator, plat::Ref<IResponseCache> responseCache = nullptr);

    void AddDefaultHeader(const std::string& header, const std::string& value) override;
    void RemoveDefaultHeader(const std::string& header) override;
    void SetBaseUrl(const std::string& url) override;
    void ForceTimeout(bool force) override { forceTimeout_ = force; }
    void Execute(plat::Ref<IDeferredRequestBase> request, RetryPolicyPtr retryPolicy) override;

    // The first header of exactly that name, or null.
    static const std::string* GetHeader(const std::string& header, const Response& response);

  protected:
    plat::Ref<IClient> Self() override { return plat::Ref<IClient>(this); }

  private:
    plat::Routine Send(plat::Ref<IDeferredRequestBase> request, RetryPolicyPtr retryPolicy);

    plat::Ref<context::IRootCoroutineStarter> routines_;
    plat::Ref<IRequestCreator> requestCreator_;
    plat::Ref<INetworkRequestMonitor> defaultRequestMonitor_;
    plat::Ref<IResponseCache> responseCache_;
    bool forceTimeout_ = false;
};

}  // namespace kestrel::network
