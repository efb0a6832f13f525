// The game's video ads over the platform's provider: skipped while a booster is active, otherwise played with the
// sound muted and the restart on resume blocked until the ad ends.
#pragma once

#include <memory>
#include <optional>

#include "framework/backend/network/game_server.h"
#include "framework/engine/audio_player.h"
#include "game/shop/boosters/boosters.h"
#include "game/shop/purchase/spending.h"

namespace Harrowdel {

class AdsService : public plat::Object, public IAdsService {
  public:
    AdsService(plat::Ref<IAppResumeController> resume, plat::Ref<IBoosterService> boosters,
               plat::Ref<kestrel::audio::IAudioPlayer> audio);

    void Init(plat::Ref<kestrel::ads::IVideoAds> impl) override;
    bool HasShownAdInTime(kestrel::util::TimeSpan time) const override;

    plat::Event<kestrel::ads::AdAvailabilityChangedArgs>& AdAvailabilityChanged() override {
        return adAvailabilityChanged_;
    }
    bool IsReady() override;
    bool IsReady(const std::string& placement) override;
    plat::Ref<plat::Promise<>> Show() override { return DoShow(std::nullopt); }
    plat::Ref<plat::Promise<>> Show(const std::string& placement) override { return DoShow(placement); }
    bool Block() const override { return impl_ && impl_->Block(); }
    void SetBlock(bool block) override {
        if (impl_) impl_->SetBlock(block);
    }

    // The name the provider knows a placement by: the channel edition has one interstitial and one rewarded video.
    static std::string MapPlacement(const std::optional<std::string>& placement);

  private:
    plat::Ref<plat::Promise<>> DoShow(const std::optional<std::string>& placement);

    plat::Ref<IAppResumeController> resume_;
    plat::Ref<IBoosterService> boosters_;
    plat::Ref<kestrel::audio::IAudioPlayer> audio_;
    plat::Ref<kestrel::ads::IVideoAds> impl_;
    // In UTC; none before the first ad.
    std::optional<DateTime> lastShown_;
    plat::Event<kestrel::ads::AdAvailabilityChangedArgs> adAvailabilityChanged_;
};

// Ads that always count as watched in full and, once one ends, resume the application without a refresh. Not bound
// in this edition, whose channel has no ads.
class ResumingVideoAds : public kestrel::ads::DummyVideoAds {
  public:
    explicit ResumingVideoAds(plat::Ref<IAppResumeController> resume)
        : DummyVideoAds(WatchMode::WatchCompletely), resume_(std::move(resume)) {}

  protected:
    void OnComplete() override {
        if (resume_) resume_->Resume(false, false, true);
    }

  private:
    plat::Ref<IAppResumeController> resume_;
};

}  // namespace Harrowdel
