// Answers of native plugins, which may arrive on any thread, turned into callbacks on the main thread: one finished
// transaction is delivered per 0.1 s of game time, in the order the answers came in.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "framework/core/coroutine_starter.h"
#include "platform/core/object.h"

namespace kestrel::queue {

class ICallbackResponse {
  public:
    virtual ~ICallbackResponse() = default;
    // 0 for a completed transaction, the error code for a failed one.
    virtual int Status() const = 0;
    // The answer of a completed transaction; none for a failed one.
    virtual const std::optional<std::string>& Data() const = 0;
};

class CallbackResponse : public ICallbackResponse {
  public:
    CallbackResponse(int status, std::optional<std::string> data) : status_(status), data_(std::move(data)) {}
    int Status() const override { return status_; }
    const std::optional<std::string>& Data() const override { return data_; }

  private:
    int status_;
    std::optional<std::string> data_;
};

using ResponseCallback = std::function<void(const ICallbackResponse&)>;

class ICallbackQueue {
  public:
    virtual ~ICallbackQueue() = default;
    // Starts a transaction; pass the id to the plugin.
    virtual std::string Start(ResponseCallback callback) = 0;
    virtual void Complete(const std::string& transactionId, std::string data) = 0;
    virtual void Failed(const std::string& transactionId, int errorCode) = 0;
};

class CallbackQueue : public plat::Object, public ICallbackQueue {
  public:
    // Starts delivering at once on the root starter.
    explicit CallbackQueue(plat::Ref<context::IRootCoroutineStarter> starter);
    ~CallbackQueue() override;

    std::string Start(ResponseCallback callback) override;
    void Complete(const std::string& transactionId, std::string data) override;
    void Failed(const std::string& transactionId, int errorCode) override;

    // A new transaction id: 32 lower-case hexadecimal digits in groups of 8-4-4-4-12.
    static std::string NewTransactionId();

  private:
    struct Item {
        std::string transactionId;
        ResponseCallback callback;
        std::shared_ptr<CallbackResponse> value;
    };
    struct Shared {
        std::recursive_mutex mutex;
        std::map<std::string, Item> transactions;
        std::deque<Item> finished;
    };

    void Finish(const std::string& transactionId, std::optional<std::string> data, int status);
    static plat::Routine Deliver(std::shared_ptr<Shared> shared);

    // Shared with the delivery routine, which may outlive this object.
    std::shared_ptr<Shared> shared_;
    plat::Ref<context::IRootCoroutineStarter> starter_;
    plat::RoutineHandle routine_;
};

}  // namespace kestrel::queue
