// The offer configuration record delivered as a live feature: a container holding the global and the Chinese
// configuration, of which the edition reads one, with its groups of offers, sets, dice weights and promotion settings.
#pragma once

#include <string>
#include <vector>

#include "framework/engine/sound_clip.h"
#include "framework/util/time_values.h"
#include "game/data/runeward_live_feature.h"
#include "game/shop/offers/offer_records.h"

namespace Harrowdel::Offers {

class IOfferFeature {
  public:
    virtual ~IOfferFeature() = default;
    // Levels of normal-mode progress needed before offers are selected.
    virtual int RequiredProgress() const = 0;
    virtual kestrel::util::TimeSpan MinFirstOfferTime() const = 0;
    virtual kestrel::util::TimeSpan DiscardThreshold() const = 0;
    virtual OfferPromoSelectionMode PromotionSelectionMode() const = 0;
    virtual int PromotionMaxCount() const = 0;
    virtual OfferPromoCooldownMode PromotionCooldownMode() const = 0;
    virtual kestrel::util::TimeSpan PromotionCooldown() const = 0;
    virtual const IFailureSettings& GetFailureSettings() const = 0;
    // The logics of groups and offers that name none.
    virtual const GroupLogicHandle& DefaultGroupLogic() const = 0;
    virtual const OfferLogicHandle& DefaultOfferLogic() const = 0;
    // Played when a dialog is promoted at meta start; may be empty.
    virtual std::shared_ptr<kestrel::audio::SoundClip> NewOfferSound() const = 0;
    // The platforms and regions on which value stickers are shown.
    virtual PlatformRegionVar StickerVisibility() const = 0;
    virtual kestrel::util::TimeSpan DefaultGroupCooldown() const = 0;
    virtual int DefaultGroupWeight() const = 0;
    virtual int DefaultOfferWeight() const = 0;
    // The weight of the first entry for the die, 0 when it has none.
    virtual int GetDiceWeight(const std::string& diceName) const = 0;
    // Clears the list and adds the groups in authored order.
    virtual void GetGroups(std::vector<std::shared_ptr<const OfferGroup>>& result) const = 0;
    virtual const IOfferSet& FirsTimeSet() const = 0;
    virtual int TimedSetCount() const = 0;
    // Clears the list and adds the dated sets in authored order.
    virtual void GetTimedSets(std::vector<std::shared_ptr<const OfferSet>>& result) const = 0;
};

class OfferFeature : public plat::Object, public IOfferFeature {
  public:
    int RequiredProgress() const override { return requiredProgress; }
    kestrel::util::TimeSpan MinFirstOfferTime() const override { return minFirstOfferTime; }
    kestrel::util::TimeSpan DiscardThreshold() const override { return discardThreshold; }
    OfferPromoSelectionMode PromotionSelectionMode() const override { return promoSelectionMode; }
    int PromotionMaxCount() const override { return promoMaxCount; }
    OfferPromoCooldownMode PromotionCooldownMode() const override { return promoCooldownMode; }
    kestrel::util::TimeSpan PromotionCooldown() const override { return promoCooldown; }
    const IFailureSettings& GetFailureSettings() const override { return failureSettings; }
    const GroupLogicHandle& DefaultGroupLogic() const override { return defaultGroupLogic; }
    const OfferLogicHandle& DefaultOfferLogic() const override { return defaultOfferLogic; }
    std::shared_ptr<kestrel::audio::SoundClip> NewOfferSound() const override { return newOfferSound; }
    PlatformRegionVar StickerVisibility() const override { return stickerVisibility; }
    kestrel::util::TimeSpan DefaultGroupCooldown() const override { return defaultGroupCooldown; }
    int DefaultGroupWeight() const override { return defaultGroupWeight; }
    int DefaultOfferWeight() const override { return defaultOfferWeight; }
    int GetDiceWeight(const std::string& diceName) const override;
    void GetGroups(std::vector<std::shared_ptr<const OfferGroup>>& result) const override;
    const IOfferSet& FirsTimeSet() const override { return firstTimeSet; }
    int TimedSetCount() const override { return static_cast<int>(timedSets.size()); }
    void GetTimedSets(std::vector<std::shared_ptr<const OfferSet>>& result) const override;

    int requiredProgress = 0;
    kestrel::util::TimeSpanVar minFirstOfferTime;
    kestrel::util::TimeSpanVar discardThreshold;
    OfferPromoSelectionMode promoSelectionMode = OfferPromoSelectionMode::Random;
    int promoMaxCount = 0;
    OfferPromoCooldownMode promoCooldownMode = OfferPromoCooldownMode::ApplyToPromoted;
    kestrel::util::TimeSpanVar promoCooldown;
    FailureSettings failureSettings;
    GroupLogicHandle defaultGroupLogic;
    OfferLogicHandle defaultOfferLogic;
    std::shared_ptr<kestrel::audio::SoundClip> newOfferSound;
    PlatformRegionVar stickerVisibility;
    kestrel::util::TimeSpanVar defaultGroupCooldown;
    int defaultGroupWeight = 1;
    int defaultOfferWeight = 1;
    std::vector<DiceWeight> diceWeights;
    std::vector<std::shared_ptr<OfferGroup>> groups;
    OfferSet firstTimeSet;
    std::vector<std::shared_ptr<OfferSet>> timedSets;
};

class IOfferFeatureContainer {
  public:
    virtual ~IOfferFeatureContainer() = default;
    // The configuration of the edition: the Chinese one in this edition.
    virtual plat::Ref<IOfferFeature> GetFeature() const = 0;
};

class OfferFeatureContainer : public RunewardLiveFeature, public IOfferFeatureContainer {
  public:
    plat::Ref<IOfferFeature> GetFeature() const override;

    plat::Ref<OfferFeature> global;
    plat::Ref<OfferFeature> china;
};

}  // namespace Harrowdel::Offers

namespace Harrowdel {
using Offers::IOfferFeature;
using Offers::IOfferFeatureContainer;
}  // namespace Harrowdel
