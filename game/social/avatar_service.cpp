/*
 * Puts a picture on a social profile, either downloaded from its address or taken from the avatar
 * collection, and then calls the completion. A failed download falls back to the collection. The
 * collection comes through a promise, so setting from it may have to wait.
 */
#include "game/social/avatar_service.h"

#include "framework/backend/analytics/game_events.h"
#include "platform/scene/engine.h"

namespace Harrowdel {

namespace {

constexpr const char* kCategory = "Social";

// Without an engine both readings of a load are 0, so it never counts as slow.
double RealSeconds() {
    return plat::Engine::Exists() ? plat::Engine::Current().Time().RealTime() : 0.0;
}

}  // namespace

AvatarService::AvatarService(AvatarFeaturePromise feature, plat::Ref<IFriendImageFetcher> fetcher,
                             plat::Ref<kestrel::analytics::IAnalytics> analytics) {
    FeaturePromise.Set(std::move(feature));
    Fetcher.Set(std::move(fetcher));
    Analytics.Set(std::move(analytics));
    PostConstruct();
}

void AvatarService::PostConstruct() {
    FeaturePromise->Then(this, [this](const plat::Ref<IAvatarFeature>& loaded) { feature_ = loaded; });
}

void AvatarService::LoadAvatar(const plat::Ref<ISocialProfile>& profile, Completion onComplete) {
    if (!profile->UseAvatarFromUrl()) {
        SetFromCollection(profile, std::move(onComplete));
        return;
    }
    double started = RealSeconds();
    auto picture = Fetcher->Get(profile->AvatarUrl(), profile->PlayerId());
    picture->Then(this, [this, profile, onComplete, started](const plat::render::SpriteRef& sprite) {
        profile->SetAvatar(sprite);
        // The profile gets its picture before the completion runs, so the callback can use it
        // straight away.
        if (onComplete) onComplete(profile);
        if (RealSeconds() - started > kSlowLoadSeconds) SendError("(LONG)LoadAvatar");
    });
    picture->Fail(this, [this, profile, onComplete](const plat::Error& error) {
        // The address is then looked up as an avatar id; when it matches none, the collection's
        // first avatar is used.
        SetFromCollection(profile, onComplete);
        SendError("LoadAvatar-" + error.What());
    });
}

// The same hash gives the same avatar while the collection keeps its size and order. Returns an
// empty id until the collection has loaded.
std::string AvatarService::RandomAvatarId(int hash) const {
    if (!feature_ || feature_->Avatars().empty()) return "";
    int count = static_cast<int>(feature_->Avatars().size());
    int at = hash % count;
    // The remainder of a negative number is not positive in C++: hash -7 with 5 avatars gives -2,
    // which becomes index 3.
    if (at < 0) at += count;
    return feature_->Avatars()[static_cast<std::size_t>(at)].Id();
}

// Sets the avatar from the collection now, or once the collection arrives.
void AvatarService::SetFromCollection(plat::Ref<ISocialProfile> profile, Completion onComplete) {
    auto apply = [profile, onComplete](const plat::Ref<IAvatarFeature>& feature) {
        // For a profile that does not load from an address, AvatarUrl holds the avatar's id.
        profile->SetAvatar(feature->GetAvatar(profile->AvatarUrl()).Sprite());
        if (onComplete) onComplete(profile);
    };
    if (feature_) {
        apply(feature_);
        return;
    }
    // The listener belongs to the profile, not to this service, and its closure captures nothing
    // of the service.
    FeaturePromise->Then(profile.Get(), apply);
}

void AvatarService::SendError(const std::string& action) {
    if (Analytics) Analytics->Get<ErrorEvent>()->Send(kCategory, action);
}

}  // namespace Harrowdel
