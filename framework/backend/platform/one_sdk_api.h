// The bridge to the China channel SDK: calls go to the plugin singleton, answers come back as text messages
// "[METHOD]" name "[ERROR]" error "[DATA]" data to the kept scene object "OneSDKApiCallbacks", whose component hands
// each one to the listener waiting for it.
#pragma once

#include <fmt/format.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "framework/backend/platform/one_sdk_plugin.h"
#include "platform/core/callback.h"
#include "platform/scene/component.h"

namespace Harrowdel::OneSDK {

// A failure of the channel SDK; the message is the formatted text.
class OneSDKException : public std::runtime_error {
  public:
    explicit OneSDKException(const std::string& message) : std::runtime_error(message) {}
    template <class A, class... Args>
    OneSDKException(fmt::format_string<A, Args...> format, A&& arg, Args&&... args)
        : std::runtime_error(fmt::format(format, std::forward<A>(arg), std::forward<Args>(args)...)) {}
};
class OneSDKInitFailedException : public OneSDKException {
    using OneSDKException::OneSDKException;
};
class OneSDKLoginFailedException : public OneSDKException {
    using OneSDKException::OneSDKException;
};

// Null when the SDK reported no error.
using OneSDKError = std::shared_ptr<const OneSDKException>;

struct OneSDKPurchaseResult {
    OneSDKError error;
    std::optional<std::string> orderId;
};

// The data of a PAY answer.
struct NativePurchasePayload {
    std::string gameTradeNo;
    std::string channelTradeNo;
    std::string oneSDKTradeNo;
    std::string extendInfo;
};

// A message cut into its method, error and data.
struct OneSDKMessage {
    std::string method;
    std::string error;
    std::string data;
    // Cuts by the markers; a missing or damaged piece reads as empty, and each read is logged.
    static OneSDKMessage Split(const std::string& message);
};

class IOneSDKApiCallbacks {
  public:
    virtual ~IOneSDKApiCallbacks() = default;
    virtual void SimulateMessage(const std::string& message) = 0;
    // One slot per kind: a setter replaces the listener of its kind; an empty function clears it.
    virtual void SetLogInListener(std::function<void(OneSDKError)> listener) = 0;
    virtual void SetPayListener(std::function<void(OneSDKPurchaseResult)> listener) = 0;
    virtual void SetReimburseListener(std::function<void(std::string)> listener) = 0;
    virtual void SetExitListener(std::function<void()> listener) = 0;
};

// The message receiver on "OneSDKApiCallbacks". It also moves the plugin on once a frame and delivers what arrived,
// since the plugin cannot call into the main thread itself.
class OneSDKApiCallbacks : public plat::Component, public IOneSDKApiCallbacks {
  public:
    void SimulateMessage(const std::string& message) override { OnMessage(message); }
    void SetLogInListener(std::function<void(OneSDKError)> listener) override { loginListener = std::move(listener); }
    void SetPayListener(std::function<void(OneSDKPurchaseResult)> listener) override {
        payListener = std::move(listener);
    }
    void SetReimburseListener(std::function<void(std::string)> listener) override {
        reimburseListener = std::move(listener);
    }
    void SetExitListener(std::function<void()> listener) override { exitListener = std::move(listener); }

    // The entry point of the plugin's messages.
    void OnMessage(const std::string& message);
    void SetPlugin(std::shared_ptr<IOneSDKPlugin> plugin) { plugin_ = std::move(plugin); }

  protected:
    void Update() override;

  private:
    std::function<void(OneSDKError)> loginListener;
    std::function<void()> logoutListener;  // declared for the protocol's LOGOUT, never set
    std::function<void(OneSDKPurchaseResult)> payListener;
    std::function<void(std::string)> reimburseListener;
    std::function<void()> exitListener;
    std::shared_ptr<IOneSDKPlugin> plugin_;
};

// The one bridge of the process. It and its scene object live for the whole run, across restarts of the root.
class OneSDKApi {
  public:
    // Creates the bridge on first use; throws OneSDKException when the plugin is missing.
    static OneSDKApi& GetInstance();
    // Whether the bridge exists (and its scene object still lives).
    static bool Exists();
    // Drops the bridge, as a new process would start without one.
    static void DestroyInstance();

    bool Initialized();
    bool GetIsInitFinished();
    void LogIn(std::function<void(OneSDKError)> callback);
    void Logout(std::function<void()> callback);
    void Exit(std::function<void()> callback);
    bool IsExitSupported();
    bool IsLogInMandatory() const { return true; }
    void Pay(const std::string& orderNo, const std::string& playerId, const std::string& storeId, std::int32_t price,
             const std::string& name, const std::string& description,
             std::function<void(OneSDKPurchaseResult)> callback);
    // Null before the SDK is initialised or when the SDK call fails.
    std::optional<std::string> GetUid();
    std::optional<std::string> GetChannelId();
    void SetPlayerId(const std::string& id);
    void ReportLevelUp();

    bool LoggedIn() const { return loggedIn_; }
    // Raised with the product id of each REIMBURSE message. While nobody listens, requests are held, and the
    // first listener added through ListenForReimbursements receives them.
    plat::Event<std::string>& OnReimbursementRequested() { return reimbursementRequested_; }
    template <class O, class M>
    void ListenForReimbursements(O* owner, M&& method) {
        reimbursementRequested_.AddListener(owner, std::forward<M>(method));
        DeliverHeldReimbursements();
    }
    template <class O>
    void StopListening(O* owner) {
        reimbursementRequested_.RemoveListenersOf(owner);
    }
    IOneSDKApiCallbacks& Callbacks();

    ~OneSDKApi();

  private:
    OneSDKApi();
    void OnDefaultExit();
    void InstallOneShotExit(std::function<void()> callback);
    void Reimburse(std::string productId);
    void DeliverHeldReimbursements();

    bool initialized_ = false;
    std::shared_ptr<IOneSDKPlugin> plugin_;
    plat::Ref<OneSDKApiCallbacks> callbacks_;
    plat::Event<std::string> reimbursementRequested_;
    std::vector<std::string> heldReimbursements_;
    bool loggedIn_ = false;
};

}  // namespace Harrowdel::OneSDK
