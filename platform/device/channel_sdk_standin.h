// The channel SDK stand-in: answers the game's channel calls with the channel's text messages
// ("[METHOD]" name "[ERROR]" error "[DATA]" data). It takes no money: its payment step only says what a real
// channel would charge, and on confirmation reports the order as paid to the game server.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The report of a paid order, as the game server's channel route takes it.
struct PaidOrderNotice {
    std::string orderId;
    std::string playerId;
    std::string productId;    // the channel's store id of the product
    std::int64_t amount = 0;  // fen
    std::string Body() const;
    // The signature header's value for `Body()`.
    std::string Signature(const std::string& channelSecret) const;
    static constexpr const char* kPath = "/v1/channel/orders";
    static constexpr const char* kSignatureHeader = "X-Channel-Signature";
};

// What the payment step shows before anything is "paid".
struct PaymentPrompt {
    std::string orderNo;
    std::string storeId;
    std::int64_t price = 0;  // fen
    std::string name;
    std::string description;
    std::string text;  // says plainly that no money is taken
};

struct ChannelSettings {
    std::string channelId = "standin";
    std::string channelUserId = "standin-user";
    std::string deviceId;
    bool exitSupported = true;
    // Whether the stand-in reports itself initialised, and how.
    bool initSucceeds = true;
};

class ChannelSdkStandIn {
  public:
    // Delivers a report to the game server and calls back with whether the server took it.
    using NoticeSender = std::function<void(const PaidOrderNotice&, std::function<void(bool)> done)>;

    explicit ChannelSdkStandIn(ChannelSettings settings, NoticeSender sendNotice);

    // The plugin's calls.
    bool IsInitialized() const;
    bool IsInitSuccess() const;
    void LogIn();
    std::string GetUid() const;
    std::string GetDeviceId() const;
    void Exit();
    bool IsExitSupported() const;
    void Pay(const std::string& orderNo, const std::string& playerId, const std::string& storeId, int price,
             const std::string& name, const std::string& description);
    void SetPlayerId(const std::string& playerId);
    std::string GetChannelId() const;
    void ReportLevelUp();

    // The payment step: shown by whoever sets it; without one, every payment is confirmed at once.
    void SetPaymentStep(std::function<void(const PaymentPrompt&)> step);
    void ConfirmPayment(const std::string& orderNo);
    void CancelPayment(const std::string& orderNo);
    // The channel asks the game to deliver a product again.
    void RequestReimbursement(const std::string& productId);

    // Messages for the game, oldest first; the game's bridge hands them on on its main thread.
    std::vector<std::string> TakeMessages();
    static std::string Message(const std::string& method, const std::string& error, const std::string& data);

    std::string PlayerId() const;
    int LevelUps() const;

  private:
    struct Order {
        std::string playerId;
        std::string storeId;
        std::int64_t price;
    };
    void Post(std::string message);

    ChannelSettings settings_;
    NoticeSender sendNotice_;
    std::function<void(const PaymentPrompt&)> paymentStep_;
    mutable std::mutex mutex_;
    std::deque<std::string> outbox_;
    std::map<std::string, Order> awaiting_;
    std::string playerId_;
    bool loggedIn_ = false;
    int levelUps_ = 0;
};

}  // namespace plat
