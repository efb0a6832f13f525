#include "platform/device/channel_sdk_standin.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/device/crypto.h"

namespace plat {

std::string PaidOrderNotice::Body() const {
    nlohmann::ordered_json body{
        {"orderId", orderId}, {"playerId", playerId}, {"productId", productId}, {"amount", amount}};
    return body.dump();
}

std::string PaidOrderNotice::Signature(const std::string& channelSecret) const {
    return crypto::ToHex(crypto::HmacSha256(crypto::ToBytes(channelSecret), crypto::ToBytes(Body())));
}

ChannelSdkStandIn::ChannelSdkStandIn(ChannelSettings settings, NoticeSender sendNotice)
    : settings_(std::move(settings)), sendNotice_(std::move(sendNotice)) {}

bool ChannelSdkStandIn::IsInitialized() const {
    return true;
}

bool ChannelSdkStandIn::IsInitSuccess() const {
    return settings_.initSucceeds;
}

void ChannelSdkStandIn::LogIn() {
    {
        std::lock_guard lock(mutex_);
        loggedIn_ = true;
    }
    Post(Message("LOGIN", "", ""));
}

std::string ChannelSdkStandIn::GetUid() const {
    std::lock_guard lock(mutex_);
    return loggedIn_ ? settings_.channelUserId : "";
}

std::string ChannelSdkStandIn::GetDeviceId() const {
    return settings_.deviceId;
}

void ChannelSdkStandIn::Exit() {
    Post(Message("EXIT", "", ""));
}

bool ChannelSdkStandIn::IsExitSupported() const {
    return settings_.exitSupported;
}

void ChannelSdkStandIn::Pay(const std::string& orderNo, const std::string& playerId, const std::string& storeId,
                            int price, const std::string& name, const std::string& description) {
    if (orderNo.empty() || storeId.empty() || price <= 0) {
        Post(Message("PAY", "PAY_INVALID_ORDER", ""));
        return;
    }
    std::function<void(const PaymentPrompt&)> step;
    {
        std::lock_guard lock(mutex_);
        if (awaiting_.count(orderNo)) {
            outbox_.push_back(Message("PAY", "PAY_DUPLICATE_ORDER", ""));
            return;
        }
        awaiting_[orderNo] = {playerId, storeId, price};
        step = paymentStep_;
    }
    PaymentPrompt prompt{orderNo,
                         storeId,
                         price,
                         name,
                         description,
                         fmt::format("Test payment: {} for {}.{:02} RMB. This stand-in takes no money.", name,
                                     price / 100, price % 100)};
    if (step)
        step(prompt);
    else
        ConfirmPayment(orderNo);
}

void ChannelSdkStandIn::SetPaymentStep(std::function<void(const PaymentPrompt&)> step) {
    std::lock_guard lock(mutex_);
    paymentStep_ = std::move(step);
}

void ChannelSdkStandIn::ConfirmPayment(const std::string& orderNo) {
    Order order;
    {
        std::lock_guard lock(mutex_);
        auto it = awaiting_.find(orderNo);
        if (it == awaiting_.end()) return;
        order = it->second;
        awaiting_.erase(it);
    }
    PaidOrderNotice notice{orderNo, order.playerId, order.storeId, order.price};
    // The game hears of the payment only once the server knows the order, so its verification finds it.
    sendNotice_(notice, [this, orderNo](bool delivered) {
        if (!delivered) {
            Post(Message("PAY", "PAY_FAILED", ""));
            return;
        }
        nlohmann::ordered_json data{{"gameTradeNo", orderNo},
                                    {"channelTradeNo", "standin-" + orderNo},
                                    {"oneSDKTradeNo", orderNo},
                                    {"extendInfo", ""}};
        Post(Message("PAY", "", data.dump()));
    });
}

void ChannelSdkStandIn::CancelPayment(const std::string& orderNo) {
    {
        std::lock_guard lock(mutex_);
        if (!awaiting_.erase(orderNo)) return;
    }
    Post(Message("PAY", "PAY_CANCEL", ""));
}

void ChannelSdkStandIn::RequestReimbursement(const std::string& productId) {
    Post(Message("REIMBURSE", "", productId));
}

void ChannelSdkStandIn::SetPlayerId(const std::string& playerId) {
    std::lock_guard lock(mutex_);
    playerId_ = playerId;
}

std::string ChannelSdkStandIn::GetChannelId() const {
    return settings_.channelId;
}

void ChannelSdkStandIn::ReportLevelUp() {
    std::lock_guard lock(mutex_);
    ++levelUps_;
}

std::vector<std::string> ChannelSdkStandIn::TakeMessages() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> messages(outbox_.begin(), outbox_.end());
    outbox_.clear();
    return messages;
}

std::string ChannelSdkStandIn::Message(const std::string& method, const std::string& error, const std::string& data) {
    return "[METHOD]" + method + "[ERROR]" + error + "[DATA]" + data;
}

std::string ChannelSdkStandIn::PlayerId() const {
    std::lock_guard lock(mutex_);
    return playerId_;
}

int ChannelSdkStandIn::LevelUps() const {
    std::lock_guard lock(mutex_);
    return levelUps_;
}

void ChannelSdkStandIn::Post(std::string message) {
    std::lock_guard lock(mutex_);
    outbox_.push_back(std::move(message));
}

}  // namespace plat
