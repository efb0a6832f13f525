#include "game/shop/boosters/ads_service.h"

#include "framework/util/time_values.h"
#include "game/data/game_settings.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel {

AdsService::AdsService(plat::Ref<IAppResumeController> resume, plat::Ref<IBoosterService> boosters,
                       plat::Ref<kestrel::audio::IAudioPlayer> audio)
    : resume_(std::move(resume)), boosters_(std::move(boosters)), audio_(std::move(audio)) {}

void AdsService::Init(plat::Ref<kestrel::ads::IVideoAds> impl) {
    if (impl_) impl_->AdAvailabilityChanged().RemoveListenersOf(this);
    impl_ = std::move(impl);
    if (!impl_) return;
    impl_->AdAvailabilityChanged().AddListener(
        this, [this](kestrel::ads::AdAvailabilityChangedArgs args) { adAvailabilityChanged_.Dispatch(args); });
    impl_->IsReady();
}

bool AdsService::HasShownAdInTime(kestrel::util::TimeSpan time) const {
    if (!lastShown_) return false;
    return TimeSpan{kestrel::util::UtcNow().ticks - lastShown_->ticks} <= time;
}

bool AdsService::IsReady() {
    if (boosters_ && boosters_->IsActive()) return true;
    return impl_ && impl_->IsReady();
}

bool AdsService::IsReady(const std::string& placement) {
    if (boosters_ && boosters_->IsActive()) return true;
    return impl_ && impl_->IsReady(MapPlacement(placement));
}

std::string AdsService::MapPlacement(const std::optional<std::string>& placement) {
    if (!GameSettings::IsChina) return placement.value_or("");
    return placement == "interstitial" ? "DefaultInterstitial" : "DefaultRewardedVideo";
}

plat::Ref<plat::Promise<>> AdsService::DoShow(const std::optional<std::string>& placement) {
    if (boosters_ && boosters_->IsActive()) {
        return plat::ResolvedPromise();
    }
    if (!impl_) {
        auto failed = plat::MakePromise<>();
        failed->ReportFail(kestrel::ads::AdException("No video ads in this edition."));
        return failed;
    }
    std::optional<std::string> mapped = placement;
    if (GameSettings::IsChina) mapped = MapPlacement(placement);
    lastShown_ = kestrel::util::UtcNow();
    auto mute = std::make_shared<kestrel::audio::TemporaryMute>(audio_ ? audio_->MuteAllTemporarily()
                                                                       : kestrel::audio::TemporaryMute());
    if (resume_) resume_->SetRefreshBlock(plat::Ref<plat::Object>(this), true);
    plat::Ref<plat::Promise<>> ad = mapped ? impl_->Show(*mapped) : impl_->Show();
    ad->Finally(this, [this, mute] {
        mute->Restore();
        if (resume_) resume_->SetRefreshBlock(plat::Ref<plat::Object>(this), false);
        if (impl_) impl_->IsReady();
    });
    return ad;
}

}  // namespace Harrowdel
