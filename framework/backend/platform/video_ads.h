// How the game sees a rewarded-video ad provider. This edition has none: the channel's provider is never ready and
// fails every show, and the dummy provider, whose outcome is set by a mode, serves only as a base.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/callback.h"
#include "platform/core/promise.h"

namespace kestrel::ads {

struct AdAvailabilityChangedArgs {
    std::optional<std::string> placement;
    bool available = false;
};

class AdException : public std::runtime_error {
  public:
    AdException() : std::runtime_error("") {}
    explicit AdException(const std::string& message) : std::runtime_error(message) {}
    AdException(const std::string& message, const std::exception&) : std::runtime_error(message) {}
};

class IVideoAds {
  public:
    virtual ~IVideoAds() = default;
    virtual plat::Event<AdAvailabilityChangedArgs>& AdAvailabilityChanged() = 0;
    virtual bool IsReady() = 0;
    virtual bool IsReady(const std::string& placement) = 0;
    virtual plat::Ref<plat::Promise<>> Show() = 0;
    virtual plat::Ref<plat::Promise<>> Show(const std::string& placement) = 0;
    virtual bool Block() const = 0;
    virtual void SetBlock(bool block) = 0;
};

class IDummyVideoAds : public IVideoAds {
  public:
    enum class WatchMode { WatchCompletely = 0, Skip = 1, FailToWatch = 2, FailToLoad = 3 };
    virtual WatchMode Mode() const = 0;
    virtual void SetMode(WatchMode mode) = 0;
};

// Blocking one dummy blocks them all.
class DummyVideoAds : public plat::Object, public IDummyVideoAds {
  public:
    explicit DummyVideoAds(WatchMode watchMode) : watchMode_(watchMode) {}

    plat::Event<AdAvailabilityChangedArgs>& AdAvailabilityChanged() override { return adAvailabilityChanged_; }
    bool IsReady() override;
    bool IsReady(const std::string&) override { return IsReady(); }
    plat::Ref<plat::Promise<>> Show() override;
    plat::Ref<plat::Promise<>> Show(const std::string&) override { return Show(); }
    bool Block() const override;
    void SetBlock(bool block) override;
    WatchMode Mode() const override { return watchMode_; }
    void SetMode(WatchMode mode) override { watchMode_ = mode; }

  protected:
    // Runs when an ad was watched to the end, before the show resolves.
    virtual void OnComplete() {}

  private:
    WatchMode watchMode_;
    bool loaded_ = false;
    plat::Event<AdAvailabilityChangedArgs> adAvailabilityChanged_;
};

}  // namespace kestrel::ads

namespace Harrowdel::OneSDK {

// The channel edition's ad provider: never ready, every show fails.
class OneSDKAdsImpl : public plat::Object, public kestrel::ads::IVideoAds {
  public:
    plat::Event<kestrel::ads::AdAvailabilityChangedArgs>& AdAvailabilityChanged() override {
        return adAvailabilityChanged_;
    }
    bool IsReady() override { return false; }
    bool IsReady(const std::string&) override { return false; }
    plat::Ref<plat::Promise<>> Show() override;
    plat::Ref<plat::Promise<>> Show(const std::string&) override { return Show(); }
    bool Block() const override { return block_; }
    void SetBlock(bool block) override { block_ = block; }

  private:
    plat::Event<kestrel::ads::AdAvailabilityChangedArgs> adAvailabilityChanged_;
    bool block_ = false;
};

}  // namespace Harrowdel::OneSDK
