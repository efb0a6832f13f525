// The game's facade over its game server: versioned endpoint paths, the reporting or silent monitor chosen by the
// retry policy, and a restart of the application when the server refuses the access token.
#pragma once

#include <fmt/format.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "framework/backend/network/network_service.h"

namespace Harrowdel {

namespace network = kestrel::network;

// A service addresses its endpoint by resource name and version ("tournament", "v1").
class IEndpoint {
  public:
    virtual ~IEndpoint() = default;
    virtual std::string Resource() const = 0;
    virtual std::string Version() const = 0;
};

// A path item that becomes a query parameter; its value is kept by its text form.
class NamedParameter {
  public:
    template <class V>
    NamedParameter(std::string name, const V& parameterValue)
        : name_(std::move(name)), value_(fmt::format("{}", parameterValue)) {}
    const std::string& Name() const { return name_; }
    const std::string& ParameterValue() const { return value_; }

  private:
    std::string name_;
    std::string value_;
};

// One item of a request's path: a plain part, or a query parameter.
using PathItem = std::variant<std::string, NamedParameter>;

template <class V>
PathItem ToPathItem(const V& value) {
    if constexpr (std::is_same_v<std::decay_t<V>, NamedParameter>) {
        return value;
    } else {
        return fmt::format("{}", value);
    }
}

// The game server's address: scheme and host, without a trailing slash.
class IGameServerSettings {
  public:
    virtual ~IGameServerSettings() = default;
    virtual const std::string& GameServerUrl() const = 0;
};

class GameServerSettings : public plat::Object, public IGameServerSettings {
  public:
    explicit GameServerSettings(std::string url) : url_(std::move(url)) {}
    const std::string& GameServerUrl() const override { return url_; }

  private:
    std::string url_;
};

// The app's resume handling and the one restart of the whole application. A refreshing resume restarts from the
// splash unless a purchase or the like blocks it; screens that must not be interrupted register as blockers. The
// defaults serve stand-ins that only watch for restarts.
class IAppResumeController {
  public:
    virtual ~IAppResumeController() = default;
    // Resume(doRefresh, true, true).
    virtual void Resume(bool doRefresh) = 0;
    virtual void Resume(bool doRefresh, bool synchronizeSession, bool allowQuickResume) {
        (void)synchronizeSession;
        (void)allowQuickResume;
        if (doRefresh) Resume(true);
    }
    // True once after each resume that was not reported yet.
    virtual bool HandleResume() { return false; }
    // Adds the blocker (again) or removes its first occurrence; an empty or destroyed blocker is ignored.
    virtual void SetRefreshBlock(plat::Ref<plat::Object> blocker, bool doBlock) {
        (void)blocker;
        (void)doBlock;
    }
    // Forgets every blocker and restarts.
    virtual void ForceResume() { Resume(true); }
    // Restarts from the splash at once, whatever blocks.
    virtual void ForceRestart() { Resume(true); }
    // Raised once just before the next restart; its listeners are then dropped.
    virtual plat::Event<>& PreRestart() { return preRestart_; }

  private:
    plat::Event<> preRestart_;
};

class IGameServer : public virtual network::IGameService {
  public:
    template <class T, class... Items>
    plat::Ref<network::NetworkPromise<T>> Get(const IEndpoint& endpoint, const network::RetryPolicyPtr& retryPolicy,
                                              const Items&... items) {
        return INetworkService::Get<T>(CreateResource(endpoint, {ToPathItem(items)...}), retryPolicy);
    }
    template <class T, class D, class... Items>
    plat::Ref<network::NetworkPromise<T>> Post(const IEndpoint& endpoint, const D& payload,
                                               const network::RetryPolicyPtr& retryPolicy, const Items&... items) {
        return INetworkService::Post<T>(CreateResource(endpoint, {ToPathItem(items)...}), payload, retryPolicy);
    }
    // By endpoint without a policy: GET under AlwaysIfExists and POST under Always.
    template <class T, class... Items>
        requires(!std::is_convertible_v<const std::tuple_element_t<0, std::tuple<Items..., void*>>&,
                                        const network::RetryPolicyPtr&>)
    plat::Ref<network::NetworkPromise<T>> Get(const IEndpoint& endpoint, const Items&... items) {
        return Get<T>(endpoint, network::RetryPolicy::AlwaysIfExists(), items...);
    }
    template <class T, class D, class... Items>
        requires(!std::is_convertible_v<const std::tuple_element_t<0, std::tuple<Items..., void*>>&,
                                        const network::RetryPolicyPtr&>)
    plat::Ref<network::NetworkPromise<T>> Post(const IEndpoint& endpoint, const D& payload, const Items&... items) {
        return Post<T>(endpoint, payload, network::RetryPolicy::Always(), items...);
    }
    // GET under AlwaysIfExists and POST under Always.
    template <class T>
    plat::Ref<network::NetworkPromise<T>> Get(const std::string& url) {
        return INetworkService::Get<T>(url, network::RetryPolicy::AlwaysIfExists());
    }
    template <class T, class D>
    plat::Ref<network::NetworkPromise<T>> Post(const std::string& url, const D& payload) {
        return INetworkService::Post<T>(url, payload, network::RetryPolicy::Always());
    }
    using INetworkService::Get;
    using INetworkService::Post;

    // "/" version "/" resource "/", the plain items joined by "/", then the named ones as a percent-encoded query.
    static std::string CreateResource(const IEndpoint& endpoint, const std::vector<PathItem>& items);
    // Every byte but the unreserved characters as "%" and two hexadecimal digits.
    static std::string PercentEncode(const std::string& value);
};

class GameServer : public plat::Object, public IGameServer {
  public:
    GameServer(plat::Ref<IGameServerSettings> settings, plat::Ref<network::IClient> client,
               plat::Ref<network::IAccessTokenProvider> tokenProvider, plat::Ref<IAppResumeController> appResumer,
               plat::Ref<network::RequestMonitor> requestErrorHandler,
               plat::Ref<network::SilentErrorHandler> silentErrorHandler);

    plat::Event<>& Connected() override { return connected_; }
    bool IsConnected() const override { return accessToken_.has_value(); }
    void ForceTimeout(bool force) override { client_->ForceTimeout(force); }
    plat::Ref<network::IClient> GetClient() override { return client_; }

    void SetAccessToken(const network::OptionalText& token);
    // Asks for the restart and takes the response when the server refused the token.
    bool CheckAccessToken(const network::Response& response);

  protected:
    void Prepare(network::IDeferredRequestBase& request, const network::RetryPolicyPtr& retryPolicy,
                 bool upload) override;

  private:
    plat::Ref<network::RequestMonitor> requestErrorHandler_;
    plat::Ref<network::SilentErrorHandler> silentErrorHandler_;
    plat::Ref<IAppResumeController> appResumer_;
    plat::Ref<network::IClient> client_;
    network::OptionalText accessToken_;
    plat::Event<> connected_;
};

}  // namespace Harrowdel
