// Turns a profile's avatar id or picture address into its sprite, and picks avatars for players who chose none.
#pragma once

#include <functional>
#include <string>

#include "framework/backend/analytics/analytics.h"
#include "game/social/avatar_feature.h"
#include "game/social/image_fetcher.h"
#include "game/social/social_profile.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

// The promise of the avatar collection's record, bound by value.
using AvatarFeatureResult = plat::Promise<plat::Ref<IAvatarFeature>>;
using AvatarFeaturePromise = plat::Ref<AvatarFeatureResult>;

class IAvatarService {
  public:
    using Completion = std::function<void(const plat::Ref<ISocialProfile>&)>;

    virtual ~IAvatarService() = default;
    // Sets the profile's avatar, then calls onComplete (when given) with the profile.
    virtual void LoadAvatar(const plat::Ref<ISocialProfile>& profile, Completion onComplete) = 0;
    // The id of the avatar at hash modulo the collection's size; empty while the collection has not arrived.
    virtual std::string RandomAvatarId(int hash) const = 0;
};

class AvatarService : public plat::Object, public IAvatarService {
  public:
    // Pictures slower than this are reported.
    static constexpr double kSlowLoadSeconds = 5.0;

    AvatarService() = default;
    AvatarService(AvatarFeaturePromise feature, plat::Ref<IFriendImageFetcher> fetcher,
                  plat::Ref<kestrel::analytics::IAnalytics> analytics);

    plat::Inject<AvatarFeatureResult> FeaturePromise;
    plat::Inject<IFriendImageFetcher> Fetcher;
    plat::InjectOptional<kestrel::analytics::IAnalytics> Analytics;

    // Keeps the collection once it arrives.
    void PostConstruct();
    void LoadAvatar(const plat::Ref<ISocialProfile>& profile, Completion onComplete) override;
    std::string RandomAvatarId(int hash) const override;

  private:
    void SetFromCollection(plat::Ref<ISocialProfile> profile, Completion onComplete);
    void SendError(const std::string& action);

    plat::Ref<IAvatarFeature> feature_;
};

}  // namespace Harrowdel
