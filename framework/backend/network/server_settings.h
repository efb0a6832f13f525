// The settings of a server: its base URL, the default retry policy of its requests and its environment; the
// identity server's settings add the application's id, version and secret.
#pragma once

#include <string>

#include "framework/backend/network/retry_policy.h"
#include "platform/core/object.h"

namespace kestrel::network {

enum class ServerEnvironment { Dev = 0, Prod = 1 };

class IServerSettings {
  public:
    virtual ~IServerSettings() = default;
    virtual const std::string& ServiceUrl() const = 0;
    virtual const RetryPolicyPtr& DefaultRetryPolicy() const = 0;
    virtual ServerEnvironment Environment() const = 0;
};

class IGameServerSettings : public virtual IServerSettings {};

class GameServerSettings : public plat::Object, public IGameServerSettings {
  public:
    // A null policy becomes Always.
    GameServerSettings(ServerEnvironment env, std::string serviceUrl, RetryPolicyPtr defaultRetryPolicy = nullptr);
    const std::string& ServiceUrl() const override { return serviceUrl_; }
    const RetryPolicyPtr& DefaultRetryPolicy() const override { return policy_; }
    ServerEnvironment Environment() const override { return env_; }

  private:
    ServerEnvironment env_;
    std::string serviceUrl_;
    RetryPolicyPtr policy_;
};

class IVellumSettings : public virtual IServerSettings {
  public:
    virtual const std::string& ApplicationId() const = 0;
    virtual const std::string& ApplicationVersion() const = 0;
    // A credential of the identity service: sent only in the login body, never logged.
    virtual const std::string& ApplicationSecret() const = 0;
    virtual bool UseSocialNetworkAuthentication() const = 0;
    virtual bool UseAppleAuthentication() const = 0;
    virtual bool UseWechatAuthentication() const = 0;
};

class VellumSettings : public plat::Object, public IVellumSettings {
  public:
    VellumSettings(ServerEnvironment env, std::string applicationId, std::string applicationVersion,
                   std::string applicationSecret, std::string serviceUrl, bool useSocialNetworkAuthentication,
                   bool useAppleAuthentication, RetryPolicyPtr defaultRetryPolicy = nullptr);

    const std::string& ServiceUrl() const override { return serviceUrl_; }
    const RetryPolicyPtr& DefaultRetryPolicy() const override { return policy_; }
    ServerEnvironment Environment() const override { return env_; }
    const std::string& ApplicationId() const override { return applicationId_; }
    const std::string& ApplicationVersion() const override { return applicationVersion_; }
    const std::string& ApplicationSecret() const override { return applicationSecret_; }
    bool UseSocialNetworkAuthentication() const override { return social_; }
    bool UseAppleAuthentication() const override { return apple_; }
    bool UseWechatAuthentication() const override { return true; }

  private:
    ServerEnvironment env_;
    std::string applicationId_;
    std::string applicationVersion_;
    std::string applicationSecret_;
    std::string serviceUrl_;
    bool social_;
    bool apple_;
    RetryPolicyPtr policy_;
};

}  // namespace kestrel::network
