/*
 * Tracks plugin transactions from start to callback. Start files the callback under a new id,
 * Finish moves it to the finished queue with its answer, and the Deliver routine takes it from
 * there. Both containers are guarded by one mutex.
 */
#include "framework/core/callback_queue.h"

#include <random>

#include "platform/core/log.h"

namespace kestrel::queue {

CallbackQueue::CallbackQueue(plat::Ref<context::IRootCoroutineStarter> starter)
    : shared_(std::make_shared<Shared>()), starter_(std::move(starter)) {
    if (starter_.IsEmpty()) throw std::invalid_argument("a callback queue needs the root routine starter");
    routine_ = starter_->Start(Deliver(shared_));
}

CallbackQueue::~CallbackQueue() {
    // The routine or the starter may have been freed before this object, and then there is nothing
    // to stop.
    if (routine_.IsReadable() && starter_.IsReadable()) starter_->Stop(routine_);
}

std::string CallbackQueue::NewTransactionId() {
    // One generator per thread lets ids be made concurrently without a lock.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::uint64_t high = random(), low = random();
    // A version 4 identifier: random apart from the version and variant bits.
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    // The top two bits become 10, so the fourth group starts with 8, 9, a or b: a random f (1111)
    // is masked to 0011 and ends as 1011, b.
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    // Padding each half to 16 digits keeps the cuts below valid when a number has leading zeros.
    std::string hex = fmt::format("{:016x}{:016x}", high, low);
    return fmt::format("{}-{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4), hex.substr(16, 4),
                       hex.substr(20, 12));
}

std::string CallbackQueue::Start(ResponseCallback callback) {
    std::string id = NewTransactionId();
    {
        std::lock_guard lock(shared_->mutex);
        // Filed before the id is returned, so an answer can't arrive ahead of its entry.
        shared_->transactions.insert_or_assign(id, Item{id, std::move(callback), nullptr});
    }
    plat::Log(plat::LogLevel::Info, "Started transaction{}", id);
    return id;
}

void CallbackQueue::Complete(const std::string& transactionId, std::string data) {
    plat::Log(plat::LogLevel::Info, "Completed transaction{}", transactionId);
    Finish(transactionId, std::move(data), 0);
}

void CallbackQueue::Failed(const std::string& transactionId, int errorCode) {
    plat::Log(plat::LogLevel::Info, "Failed transaction{}", transactionId);
    Finish(transactionId, std::nullopt, errorCode);
}

void CallbackQueue::Finish(const std::string& transactionId, std::optional<std::string> data, int status) {
    std::lock_guard lock(shared_->mutex);
    auto found = shared_->transactions.find(transactionId);
    if (found == shared_->transactions.end()) return;  // never started, or answered already
    Item item = std::move(found->second);
    // Lookup and removal share one lock, so of two answers to the same id only the first counts.
    shared_->transactions.erase(found);
    item.value = std::make_shared<CallbackResponse>(status, std::move(data));
    shared_->finished.push_back(std::move(item));
}

plat::Routine CallbackQueue::Deliver(std::shared_ptr<Shared> shared) {
    const plat::Wait tick = plat::WaitSeconds(0.1f);
    co_await tick;
    for (;;) {
        {
            // The callback runs under the lock, which is re-entrant, so it may start new transactions.
            std::lock_guard lock(shared->mutex);
            if (!shared->finished.empty()) {
                // Taken off the queue before the callback runs. Three answers waiting together
                // need three ticks, and one added by the callback goes to the back.
                Item item = std::move(shared->finished.front());
                shared->finished.pop_front();
                plat::Log(plat::LogLevel::Info, "Finished transaction:{} with status:{}", item.transactionId,
                          item.value->Status());
                if (item.callback) item.callback(*item.value);
            }
        }
        // The wait lies outside the locked block; holding the mutex here would block plugin
        // threads between ticks.
        co_await tick;
    }
}

}  // namespace kestrel::queue
