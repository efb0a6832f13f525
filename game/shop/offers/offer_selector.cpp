/*
 * Chooses an offer, with its group, die and duration, and hands it back in a Result. Entries of
 * the two kinds of set go through Resolve, which turns an id into an offer, while the pool draws
 * first a group and then one of its offers by weight. Dated sets, the pool and group entries must
 * pass Validate; an offer named directly in the first-time set is taken without it. The only
 * player data changed here is the first-time set's index, and a Result counts only when the call
 * returned true.
 */
#include "game/shop/offers/offer_selector.h"

#include <algorithm>

#include "framework/core/log.h"
#include "framework/util/random.h"
#include "game/shop/offers/random_picker.h"

namespace Harrowdel::Offers::OfferSelector {
namespace {

using kestrel::debug::Log;
using kestrel::util::TimeSpan;

// Tells Resolve which kind of set is asking, which decides the label in the log and whether a
// group gives its first offer or a random one.
enum class Mode { FirstTimeSet, TimedSet };

// The die of an offer from its logic. A selector that finds no die is logged and the offer skipped, so that one
// offer without candidates never stops the others.
bool DiceOf(const Dependencies& dependencies, const Offer& offer, const char* source, std::string& dice) {
    try {
        dice = dependencies.logicProvider->Get(offer).GetDice(offer);
        return true;
    } catch (const std::exception& e) {
        Log::ErrorFormat("[OfferSelector ({0})] {1}", source, e.what());
        return false;
    }
}

// An entry names an offer or a group. A group's logic gives its selectable offers and their die (its own test of
// the group is not asked for a set's entry); the first-time set takes the first of them, a dated set any of them.
enum class Resolved { None, Offer, Group };
Resolved Resolve(const Dependencies& dependencies, const std::string& id, Mode mode, Result& result) {
    // An id is looked up as an offer first, so a group is considered only when no offer answers to
    // it. When the die then fails, None is returned with the group and offer already filled in, so
    // callers must not read the result after None.
    if (dependencies.cache->TryGetOffer(id, false, result.group, result.offer)) {
        if (!DiceOf(dependencies, *result.offer, mode == Mode::FirstTimeSet ? "FirstTimeSet" : "TimedSet", result.dice))
            return Resolved::None;
        return Resolved::Offer;
    }
    std::shared_ptr<const OfferGroup> group;
    if (dependencies.cache->TryGetGroup(id, group)) {
        std::vector<std::shared_ptr<const Offer>> offers;
        std::string dice;
        dependencies.logicProvider->Get(*group).GetSelectableOffers(*group, offers, dice);
        if (offers.empty()) return Resolved::None;
        result.group = group;
        result.offer = mode == Mode::FirstTimeSet
                           ? offers.front()
                           : offers[kestrel::util::GlobalRandom().Range(0, static_cast<int>(offers.size()))];
        result.dice = dice;
        return Resolved::Group;
    }
    Log::ErrorFormat("[OfferSelector ({0})] {1}", mode == Mode::FirstTimeSet ? "FirstTimeSet" : "TimedSet",
                     "Unable to resolve set entry (id: " + id + ").");
    return Resolved::None;
}

// Both moments are cut to their dates before subtracting, so this counts changes of date, not
// spans of 24 hours: from 23:00 to 01:00 the next day is 1. It is negative when the second date
// lies before the first.
int WholeDays(kestrel::util::DateTime from, kestrel::util::DateTime to) {
    return static_cast<int>((kestrel::util::DateOf(to).ticks - kestrel::util::DateOf(from).ticks) /
                            kestrel::util::kTicksPerDay);
}

}  // namespace

bool SelectFromFirstTimeSet(const Dependencies& dependencies, Result& result) {
    const IOfferSet& set = dependencies.feature->FirsTimeSet();
    if (!set.IsEnabled()) return false;
    // A reference into the player's data, so the step below is kept for the next call. With 3
    // entries, an index of 1 moves to 2 and reads the last entry; an index of 2 gives nothing
    // more.
    int& index = dependencies.offerData->firstTimeSetIndex;
    if (index >= set.EntryCount() - 1) return false;
    ++index;
    const std::string* entry = set.GetEntry(index);
    if (!entry) return false;
    switch (Resolve(dependencies, *entry, Mode::FirstTimeSet, result)) {
        case Resolved::Offer:
            return true;
        case Resolved::Group:
            return Validate(dependencies, result);
        case Resolved::None:
            return false;
    }
    return false;
}

// At most one set is examined in a call. When it gives nothing the result is false with the index
// still on it, so the caller has to step past it before asking again.
bool SelectFromTimedSet(const Dependencies& dependencies, int& timedSetIndex, Result& result) {
    std::vector<std::shared_ptr<const OfferSet>> sets;
    dependencies.feature->GetTimedSets(sets);
    const Player::OfferData& data = *dependencies.offerData;
    auto skipped = [&](const OfferSet& set) {
        if (set.id.empty() || !set.IsEnabled()) return true;
        // The used sets are filled when an offer of a set becomes current, so a one-shot set is
        // passed over from then on, even after its offer is gone.
        if (set.oneShot && std::ranges::find(data.usedSets, set.id) != data.usedSets.end()) return true;
        // Only the first current entry from the set counts: while it is visible, the set has its offer.
        auto current = std::ranges::find_if(
            data.currentOffers, [&](const auto& entry) { return entry->sourceSet && *entry->sourceSet == set.id; });
        // Once that entry is bought or hidden, the set may give another offer while the old entry
        // is still in the list.
        return current != data.currentOffers.end() && !(*current)->hasBeenPurchased && !(*current)->hidden;
    };
    while (timedSetIndex < static_cast<int>(sets.size()) && skipped(*sets[timedSetIndex])) ++timedSetIndex;
    if (timedSetIndex >= static_cast<int>(sets.size())) return false;
    const std::shared_ptr<const OfferSet>& set = sets[timedSetIndex];

    kestrel::util::DateTime now = dependencies.serverTime->CurrentTime();
    // The offset picks the entry of the day. A set that starts on day 10 and lasts 5 days uses
    // offset 2 on day 12; day 9 gives -1 and day 15 gives 5, and both are outside the set.
    int offset = WholeDays(set->StartsAt(), now);
    if (offset < 0 || offset >= set->TotalDuration()) return false;
    const std::string* entry = set->GetEntry(offset);
    if (!entry) return false;
    result.triggerCooldown = set->TriggerCooldown();
    // The set's own duration for that day, in days turned into ticks; it stands unless the offer
    // or its group brings one below.
    result.duration = TimeSpan(static_cast<std::int64_t>(set->GetDuration(offset)) * kestrel::util::kTicksPerDay);
    result.set = set;
    if (Resolve(dependencies, *entry, Mode::TimedSet, result) == Resolved::None) return false;
    TimeSpan duration{};
    // The offer's duration goes before the group's, and either replaces the one from the set.
    if (result.offer->GetDuration(duration) || result.group->GetDuration(duration)) result.duration = duration;
    return Validate(dependencies, result);
}

bool SelectFromPool(const Dependencies& dependencies, Result& result) {
    std::vector<std::shared_ptr<const OfferGroup>> groups;
    dependencies.feature->GetGroups(groups);
    const OfferCache& cache = *dependencies.cache;
    // Groups outside the limits or with a weight below 1 leave before the draw, so the loop below
    // meets only groups that can be drawn.
    std::erase_if(groups, [&](const std::shared_ptr<const OfferGroup>& group) {
        const std::vector<std::string>* limits = dependencies.groupLimits;
        return (limits && std::ranges::find(*limits, group->id) == limits->end()) || cache.GetWeight(*group) < 1;
    });
    std::function<int(const std::shared_ptr<const OfferGroup>&)> groupWeight = [&](const auto& group) {
        return cache.GetWeight(*group);
    };
    std::function<int(const std::shared_ptr<const Offer>&)> offerWeight = [&](const auto& offer) {
        return cache.GetWeight(*offer);
    };
    std::vector<std::shared_ptr<const Offer>> offers;
    while (!groups.empty()) {
        int picked = RandomPicker::PickRandomIndex(groups, groupWeight);
        std::shared_ptr<const OfferGroup> group = groups[picked];
        // A drawn group is taken out at once, so each is tried at most once and the loop must end,
        // whatever the checks below say.
        groups.erase(groups.begin() + picked);
        IGroupLogic& logic = dependencies.logicProvider->Get(*group);
        if (!logic.IsSelectable(*group)) continue;
        std::string dice;
        logic.GetSelectableOffers(*group, offers, dice);
        if (offers.empty()) continue;
        // One offer is drawn for each group. If it fails a later check, the loop goes on with
        // another group and not with another offer of this one.
        std::shared_ptr<const Offer> offer = offers[RandomPicker::PickRandomIndex(offers, offerWeight)];
        // A die named by the group's logic is kept; only without one is the offer's own logic
        // asked.
        if (dice.empty() && !DiceOf(dependencies, *offer, "Pool", dice)) continue;
        // Filled in a copy, so a candidate that fails Validate leaves nothing behind in the
        // caller's result.
        Result candidate = result;
        candidate.group = group;
        candidate.offer = offer;
        candidate.dice = dice;
        offer->GetDuration(candidate.duration);
        if (Validate(dependencies, candidate)) {
            result = std::move(candidate);
            return true;
        }
    }
    return false;
}

bool Validate(const Dependencies& dependencies, const Result& result) {
    const Offer& offer = *result.offer;
    const auto& current = dependencies.offerData->currentOffers;
    // Entries that were bought or hidden count too, so an offer cannot become current twice while
    // its old entry remains.
    if (std::ranges::any_of(current, [&](const auto& entry) { return entry->offerId && *entry->offerId == offer.id; }))
        return false;
    // An offer for a die must still have something to give for it, shards or evolution. CleanUp in
    // the service applies the same test to current entries, so the two have to agree.
    if (!result.dice.empty()) {
        std::shared_ptr<const IOfferContents> contents =
            dependencies.logicProvider->Get(offer).GetFixedContents(offer, result.dice);
        if (contents->Shards() <= 0 && contents->Evolution() <= 0) return false;
    }
    OfferSpenderStatus status{};
    // The offer's own restriction is asked before the group's. With neither, the offer is open to
    // everyone; otherwise the player's spending status must match exactly.
    if (offer.GetSpenderStatus(status) || result.group->GetSpenderStatus(status)) {
        PlayerSpendingStatus spending = dependencies.playerData->spending.status;
        return status == OfferSpenderStatus::SpendersOnly ? spending == PlayerSpendingStatus::Spender
                                                          : spending == PlayerSpendingStatus::NonSpender;
    }
    return true;
}

}  // namespace Harrowdel::Offers::OfferSelector
