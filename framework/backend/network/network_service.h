// A REST service: the face of one server to the game. It owns one HTTP client pointed at the server, keeps the
// client's bearer token in step with the access token, and offers Get, Post and PostFile under a retry policy.
#pragma once

#include <string>

#include "framework/backend/network/client.h"
#include "framework/backend/network/server_settings.h"
#include "framework/backend/network/token_providers.h"

namespace kestrel::network {

class INetworkService {
  public:
    virtual ~INetworkService() = default;

    // A GET whose answer is decoded as T and delivered as I; the cache policy has no effect.
    template <class I, class T = I>
    plat::Ref<NetworkPromise<I>> Get(const std::string& url, const RetryPolicyPtr& retryPolicy,
                                     CachePolicy cachePolicy = CachePolicy::Never) {
        auto request = GetClient()->template GetJson<I, T>(url);
        Prepare(*request, retryPolicy, false);
        return request->Execute(retryPolicy);
    }
    template <class I, class T = I, class D>
    plat::Ref<NetworkPromise<I>> Post(const std::string& url, const D& data, const RetryPolicyPtr& retryPolicy) {
        auto request = GetClient()->template PostJson<I, T>(url, data);
        Prepare(*request, retryPolicy, false);
        return request->Execute(retryPolicy);
    }
    // Uploads the file at `path` whole as the form section "asset"; a missing file throws before anything is sent.
    template <class I, class T = I>
    plat::Ref<NetworkPromise<I>> PostFile(const std::string& url, const std::string& path,
                                          const RetryPolicyPtr& retryPolicy) {
        auto request = GetClient()->template Post<I, T>(url);
        request->Request->AddFile("asset", ReadUpload(path), "asset", "application/octet-stream");
        Prepare(*request, retryPolicy, true);
        return request->Execute(retryPolicy);
    }

    // Sends a request built on this service's client, with headers of the caller's own, under the same monitor and
    // answer checks as Get and Post.
    template <class I, class T>
    plat::Ref<NetworkPromise<I>> Send(const plat::Ref<DeferredRequest<I, T>>& request,
                                      const RetryPolicyPtr& retryPolicy) {
        Prepare(*request, retryPolicy, false);
        return request->Execute(retryPolicy);
    }

    virtual plat::Event<>& Connected() = 0;
    virtual bool IsConnected() const = 0;
    virtual void ForceTimeout(bool force) = 0;
    virtual plat::Ref<IClient> GetClient() = 0;

  protected:
    // Attaches this service's monitor and response handler to a request before it runs.
    virtual void Prepare(IDeferredRequestBase& request, const RetryPolicyPtr& retryPolicy, bool upload) {}
    static std::string ReadUpload(const std::string& path);
};

// The makers' identity service: login, update ping, recovery.
class IVellumService : public virtual INetworkService {};
// A game server's service.
class IGameService : public virtual IVellumService {};
class IBasicNetworkService : public virtual INetworkService {};

class NetworkService : public plat::Object, public virtual INetworkService {
  public:
    NetworkService(const IServerSettings& serverSettings, plat::Ref<IClient> client,
                   plat::Ref<IAccessTokenProvider> tokenProvider);

    plat::Event<>& Connected() override { return connected_; }
    bool IsConnected() const override { return hasToken_; }
    void ForceTimeout(bool force) override { client_->ForceTimeout(force); }
    plat::Ref<IClient> GetClient() override { return client_; }

    void SetAccessToken(const OptionalText& token);

  private:
    bool hasToken_ = false;
    plat::Ref<IClient> client_;
    plat::Event<> connected_;
};

class VellumService : public NetworkService, public virtual IVellumService {
  public:
    VellumService(plat::Ref<IVellumSettings> settings, plat::Ref<IClient> client,
                  plat::Ref<IAccessTokenProvider> tokenProvider)
        : NetworkService(*settings, std::move(client), std::move(tokenProvider)) {}
};

class GameService : public NetworkService, public virtual IGameService {
  public:
    GameService(plat::Ref<IGameServerSettings> settings, plat::Ref<IClient> client,
                plat::Ref<IAccessTokenProvider> tokenProvider)
        : NetworkService(*settings, std::move(client), std::move(tokenProvider)) {}
};

// Absolute URLs without a token.
class BasicNetworkService : public NetworkService, public virtual IBasicNetworkService {
  public:
    explicit BasicNetworkService(plat::Ref<IClient> client);
};

// The process-wide check of secure connections made outside the engine's transfers.
class ServerCertificationValidation {
  public:
    // Installs the check once, however often it is called.
    static void Add();
    static bool Installed();
};

}  // namespace kestrel::network
