// The channel SDK's plugin as the bridge calls it: the plugin singleton's methods, and the text messages it sends
// back. On this platform the plugin is the channel stand-in, whose paid orders are reported to the game server
// through the platform's HTTP client, polled with the messages once a frame so that no frame waits on the network.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/channel_sdk_standin.h"

namespace Harrowdel::OneSDK {

// The plugin class's calls, by their plugin names.
class IOneSDKPlugin {
  public:
    virtual ~IOneSDKPlugin() = default;
    virtual bool isInitialized() = 0;
    virtual bool IsInitSuccess() = 0;
    virtual void logIn() = 0;
    virtual std::string getUid() = 0;
    virtual std::string GetDeviceId() = 0;
    virtual void exit() = 0;
    virtual bool isExitSupported() = 0;
    virtual void pay(const std::string& orderNo, const std::string& playerId, const std::string& storeId,
                     std::int32_t price, const std::string& name, const std::string& description) = 0;
    virtual void setPlayerId(const std::string& playerId) = 0;
    virtual std::string getChannelId() = 0;
    virtual void reportLevelUp() = 0;
    // The messages that arrived since the last call, oldest first; called on the main thread between frames.
    virtual std::vector<std::string> TakeMessages() = 0;
};

// The plugin's static "instance": made by the installed factory on first use; a factory that gives null means the
// plugin is missing.
class OneSDKPlugin {
  public:
    using Factory = std::function<std::shared_ptr<IOneSDKPlugin>()>;
    static std::shared_ptr<IOneSDKPlugin> instance();
    // Replaces the factory and forgets the instance made so far.
    static void SetFactory(Factory factory);
};

// Where the stand-in reports paid orders: the game server and the secret it shares with the channel.
struct ChannelStandInOptions {
    std::string gameServerUrl;
    std::string channelSecret = "harrowdel-local-channel";
    std::string channelId = "standin";
    std::string channelUserId = "standin-user";
    bool verifyCertificates = true;
    // Seconds one report may take before the payment counts as failed.
    float reportTimeout = 10.0f;
};

// The stand-in as the plugin: its calls go straight to the channel stand-in, and a paid order's report goes out as
// one HTTP request that `TakeMessages` moves on; the PAY answer follows once the server has taken the order.
class ChannelStandInPlugin : public IOneSDKPlugin {
  public:
    explicit ChannelStandInPlugin(ChannelStandInOptions options);
    ~ChannelStandInPlugin() override;

    bool isInitialized() override;
    bool IsInitSuccess() override;
    void logIn() override;
    std::string getUid() override;
    std::string GetDeviceId() override;
    void exit() override;
    bool isExitSupported() override;
    void pay(const std::string& orderNo, const std::string& playerId, const std::string& storeId, std::int32_t price,
             const std::string& name, const std::string& description) override;
    void setPlayerId(const std::string& playerId) override;
    std::string getChannelId() override;
    void reportLevelUp() override;
    std::vector<std::string> TakeMessages() override;

    // The channel side: its payment step, confirmations, cancels and reimbursements.
    plat::ChannelSdkStandIn& StandIn();
    // Reports still on their way to the server.
    std::size_t ReportsInFlight() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Makes the default factory build the stand-in with these options.
void UseChannelStandIn(ChannelStandInOptions options);

}  // namespace Harrowdel::OneSDK
