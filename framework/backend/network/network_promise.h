// The promise through which a caller receives the typed answer of a request, with its HTTP status and ETag.
#pragma once

#include <optional>
#include <string>

#include "framework/backend/network/network_exception.h"
#include "framework/backend/network/request.h"
#include "platform/core/promise.h"

namespace kestrel::network {

// Whether a status is a failure: every status but 200, 201, 202 and 302, 0 included.
namespace NetworkUtils {
bool isErrorCode(int code);
}

// What the request routine and the monitors need of a network promise, whatever its result type.
class INetworkPromiseBase {
  public:
    virtual ~INetworkPromiseBase() = default;
    virtual const std::string& UrlPart() const = 0;
    virtual HTTPMethod Method() const = 0;
    virtual int StatusCode() const = 0;
    // Null when the answer carried none.
    virtual const std::optional<std::string>& ETag() const = 0;
    virtual bool IsSettled() const = 0;
    virtual void FailWith(plat::Error error) = 0;
    virtual void ReportProgressOf(float progress) = 0;
    // Runs once the promise settles: with null when it resolved, else with its failure.
    virtual void WhenSettled(plat::Callback<const plat::Error*> callback) = 0;
    // The method's name, ": " and the URL part.
    virtual std::string ToString() const = 0;
};

template <class T>
class NetworkPromise : public plat::Promise<T>, public INetworkPromiseBase {
  public:
    NetworkPromise(std::string urlPart, HTTPMethod method) : urlPart_(std::move(urlPart)), method_(method) {}

    const std::string& UrlPart() const override { return urlPart_; }
    HTTPMethod Method() const override { return method_; }
    int StatusCode() const override { return statusCode_; }
    const std::optional<std::string>& ETag() const override { return eTag_; }
    // The resolved value, or the default one before.
    const T& Data() const { return data_; }

    // Stores status and ETag first, so a failure handler can read them; then fails on an error status, else resolves.
    void Completed(T result, int statusCode, std::optional<std::string> eTag) {
        statusCode_ = statusCode;
        eTag_ = std::move(eTag);
        if (NetworkUtils::isErrorCode(statusCode)) {
            this->ReportFail(NetworkException(statusCode));
            return;
        }
        data_ = result;
        this->Resolve(std::move(result));
    }

    bool IsSettled() const override { return !this->IsPending(); }
    void FailWith(plat::Error error) override { this->ReportFail(std::move(error)); }
    void ReportProgressOf(float progress) override { this->ReportProgress(progress); }
    void WhenSettled(plat::Callback<const plat::Error*> callback) override {
        if (!this->IsPending()) {
            callback.Invoke(this->IsFailed() ? &this->Failure() : nullptr);
            return;
        }
        settled_.push_back(std::move(callback));
        if (settled_.size() == 1) {
            this->Then(this, [this](const T&) { Settled(nullptr); });
            this->Fail(this, [this](const plat::Error& error) { Settled(&error); });
        }
    }
    std::string ToString() const override { return std::string(HTTPMethodName(method_)) + ": " + urlPart_; }

  private:
    void Settled(const plat::Error* error) {
        auto callbacks = std::move(settled_);
        settled_.clear();
        for (auto& callback : callbacks) callback.Invoke(error);
    }

    std::string urlPart_;
    HTTPMethod method_;
    int statusCode_ = 0;
    std::optional<std::string> eTag_;
    T data_{};
    std::vector<plat::Callback<const plat::Error*>> settled_;
};

// The promise as its users see it; one class serves both names.
template <class T>
using INetworkPromise = NetworkPromise<T>;

}  // namespace kestrel::network
