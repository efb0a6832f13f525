/*
 * Simulates a video ad provider in memory: asking whether an ad is ready loads one, and showing it
 * uses it up and settles the promise by the watch mode.
 */
#include "framework/backend/platform/video_ads.h"

namespace kestrel::ads {

namespace {
bool blocked = false;
}

bool DummyVideoAds::Block() const {
    return blocked;
}

void DummyVideoAds::SetBlock(bool block) {
    blocked = block;
}

// A query that also loads: the first successful call after a show dispatches true, and later ones
// stay silent until the ad is used up.
bool DummyVideoAds::IsReady() {
    if (blocked || watchMode_ == WatchMode::FailToLoad) return false;
    if (loaded_) return true;
    loaded_ = true;
    adAvailabilityChanged_.Dispatch({std::nullopt, true});
    return true;
}

plat::Ref<plat::Promise<>> DummyVideoAds::Show() {
    auto promise = plat::MakePromise<>();
    if (!IsReady()) {
        promise->ReportFail(std::runtime_error("No advertisement ready."));
        return promise;
    }
    // Used up before the outcome, so a failed show needs a new load too.
    loaded_ = false;
    adAvailabilityChanged_.Dispatch({std::nullopt, false});
    if (watchMode_ == WatchMode::WatchCompletely) {
        OnComplete();
        promise->Resolve();
    } else {
        promise->ReportFail(std::runtime_error("Ad failed!"));
    }
    return promise;
}

}  // namespace kestrel::ads

namespace Harrowdel::OneSDK {

plat::Ref<plat::Promise<>> OneSDKAdsImpl::Show() {
    auto promise = plat::MakePromise<>();
    promise->ReportFail(std::runtime_error(""));
    return promise;
}

}  // namespace Harrowdel::OneSDK
