// The two small services beside the purchase road: the spending tracker, which keeps the player's spending summary
// in the record, and the ads service, which wraps the platform's video ads for the game.
#pragma once

#include "framework/backend/platform/store.h"
#include "framework/backend/platform/video_ads.h"
#include "framework/util/time_values.h"
#include "game/player/inventory.h"
#include "platform/core/callback.h"

namespace Harrowdel {

class ISpendingTracker {
  public:
    virtual ~ISpendingTracker() = default;
    // Counts the product as bought: the player becomes a spender, the product's catalogue value is added to the money
    // spent, the purchase time and the product's count are updated. Returns the action that undoes exactly this.
    // Throws, changing nothing, when the product has no catalogue entry.
    virtual UndoAction Track(const kestrel::payments::Product& product) = 0;
    // Raised whenever the spending status changes, by tracking or by its undo.
    virtual plat::Event<>& SpedingStatusChanged() = 0;
};

// The game's video ads: while a booster is active every ad counts as watched at once; otherwise the ad plays with the
// sound muted and the restart on resume blocked.
class IAdsService : public kestrel::ads::IVideoAds {
  public:
    // Takes the provider whose ads are shown, forwards its availability changes and asks it once whether it is ready.
    virtual void Init(plat::Ref<kestrel::ads::IVideoAds> impl) = 0;
    // Whether an ad was shown no longer than `time` ago; false before the first ad.
    virtual bool HasShownAdInTime(kestrel::util::TimeSpan time) const = 0;
};

}  // namespace Harrowdel
