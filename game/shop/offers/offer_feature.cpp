/*
 * Lists the fields of the offer records for the platform and implements the lookups over them. The
 * day arithmetic of a set rests on Span: EntryAt walks the spans to turn a day offset into an
 * index, GetEntry and GetDuration start from that index, and TotalDuration adds up the same spans.
 * Groups, offers and sets are handed out as shared pointers to const, so callers see the
 * configuration's own objects.
 */
#include "game/shop/offers/offer_feature.h"

#include <algorithm>

#include "game/data/game_settings.h"
#include "platform/core/codec.h"

namespace Harrowdel::Offers {

PLAT_ENUM(OfferSticker, Off, X2, X5);
PLAT_ENUM(OfferSpenderStatus, NonSpendersOnly, SpendersOnly);
PLAT_ENUM(OfferPromoSelectionMode, Random, OrderAscending, OrderDescending);
PLAT_ENUM(OfferPromoCooldownMode, ApplyToPromoted, ApplyToAll);
PLAT_RECORD(OfferContents, gold, diamonds, wyrdlots, dice, shards, evolution, permanentBooster);
PLAT_RECORD(Offer, enabled, id, iap, optionalSettings, contents, hidden, logic, weight, playerLevel, cooldown,
            shopEntry, shopBanner, dialog, title, description, subtitle, duration, order, region, sticker,
            spenderStatus, mapLevel, spendAmount);
PLAT_RECORD(OfferGroup, id, optionalSettings, offers, logic, weight, playerLevel, cooldown, shopEntry, shopBanner,
            dialog, title, description, subtitle, duration, order, sticker, spenderStatus);
PLAT_RECORD(OfferSet, id, oneShot, startsAt, target, triggerCooldown, blockPool, entries, durations);
PLAT_RECORD(DiceWeight, diceName, weight);
PLAT_RECORD(FailureSettings, enabled, cooldown, existing, onCooldown, maxCooldown);
PLAT_REGISTER(OfferFeature, plat::Object, requiredProgress, minFirstOfferTime, discardThreshold, promoSelectionMode,
              promoMaxCount, promoCooldownMode, promoCooldown, failureSettings, defaultGroupLogic, defaultOfferLogic,
              newOfferSound, stickerVisibility, defaultGroupCooldown, defaultGroupWeight, defaultOfferWeight,
              diceWeights, groups, firstTimeSet, timedSets);
PLAT_REGISTER(OfferFeatureContainer, RunewardLiveFeature, global, china);

bool IsSettingListed(const std::vector<std::string>& optionalSettings, std::string_view key) {
    // The match is exact, case included.
    return std::ranges::find(optionalSettings, key) != optionalSettings.end();
}

bool Offer::GetRegion(PlatformRegionVar& value) const {
    bool listed = IsSet("region");
    // A region that is not listed as set is ignored whatever the field holds, and the offer then
    // applies to any region.
    value = listed ? region : PlatformRegionVar(PlatformRegionVar::Any);
    return listed;
}

void OfferGroup::GetOffers(std::vector<std::shared_ptr<const Offer>>& result, bool includeDisabled) const {
    result.clear();
    // Empty slots and offers without a product are dropped even when disabled ones are wanted, so
    // callers can read iap without a check.
    for (const std::shared_ptr<Offer>& offer : offers)
        if (offer && offer->iap && (offer->enabled || includeDisabled)) result.push_back(offer);
}

// An entry lasts its duration in whole days; a missing duration, or one below 2, is one day.
int OfferSet::Span(std::size_t index) const {
    // Durations 3 and 0 for three entries give spans of 3, 1 and 1.
    return index < durations.size() ? std::max(durations[index], 1) : 1;
}

int OfferSet::TotalDuration() const {
    int total = 0;
    // Runs over the entries, so spare durations add nothing: two entries with durations 3, 2 and 5
    // last 5 days.
    for (std::size_t i = 0; i < entries.size(); ++i) total += Span(i);
    return total;
}

int OfferSet::EntryAt(int dayOffset) const {
    // Without this, a day before the set's start would pick the first entry.
    if (dayOffset < 0) return -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // With spans 3, 1 and 1, day 3 falls to 0 and then to -1, so entry 1 is chosen; day 5
        // falls to 2, 1 and 0 and lies past the end.
        dayOffset -= Span(i);
        if (dayOffset < 0) return static_cast<int>(i);
    }
    return -1;
}

const std::string* OfferSet::GetEntry(int dayOffset) const {
    int index = EntryAt(dayOffset);
    // Points into the set's own list, so it holds only while the set lives and its entries stay
    // unchanged.
    return index < 0 ? nullptr : &entries[index];
}

int OfferSet::GetDuration(int dayOffset) const {
    int index = EntryAt(dayOffset);
    // Keeps a day outside the set apart from an entry that lasts one day.
    if (index < 0) return -1;
    return static_cast<std::size_t>(index) < durations.size() ? durations[index] : 1;
}

int OfferFeature::GetDiceWeight(const std::string& diceName) const {
    auto found = std::ranges::find(diceWeights, diceName, &DiceWeight::diceName);
    return found == diceWeights.end() ? 0 : found->weight;
}

void OfferFeature::GetGroups(std::vector<std::shared_ptr<const OfferGroup>>& result) const {
    // Copies the pointers, not the groups, and drops what the list held before.
    result.assign(groups.begin(), groups.end());
}

void OfferFeature::GetTimedSets(std::vector<std::shared_ptr<const OfferSet>>& result) const {
    result.assign(timedSets.begin(), timedSets.end());
}

plat::Ref<IOfferFeature> OfferFeatureContainer::GetFeature() const {
    // Both records share one interface, so callers need not know which edition they read.
    return plat::Ref<IOfferFeature>(GameSettings::IsChina ? china : global);
}

}  // namespace Harrowdel::Offers
