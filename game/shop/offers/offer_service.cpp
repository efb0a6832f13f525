/*
 * Keeps the list of current offers in the player's data in step with the configuration, the clock
 * and the player's purchases. Start builds the cache and runs the first Refresh, which cleans up,
 * asks the selector for new offers and wraps each entry in an instance. Entries and instances are
 * tied by a shared pointer to the same entry, so a flag set on the entry shows at once in the
 * instance, and removing an entry drops its instance too. Nearly all public calls need Start to
 * have run.
 */
#include "game/shop/offers/offer_service.h"

#include <algorithm>
#include <stdexcept>

#include "framework/core/log.h"
#include "platform/core/codec.h"
#include "platform/doc/json.h"

namespace Harrowdel::Offers {
namespace {

using kestrel::util::DateOf;
using kestrel::util::DateTime;
using kestrel::util::kTicksPerDay;
using kestrel::util::TimeSpan;

constexpr TimeSpan kOneDay{kTicksPerDay};

DateTime AddDays(DateTime value, std::int64_t days) {
    return {value.ticks + days * kTicksPerDay, value.kind};
}

}  // namespace

PLAT_RECORD(OfferPurchaseAttempt, offerId, diceName);

// The entry is shared, not copied, and MatchesData compares that pointer. The offer, group and die
// are taken once here and do not follow later changes to the entry.
void OfferInstance::Init(const std::shared_ptr<OfferEntry>& entry, const OfferCache& cache) {
    data = entry;
    std::shared_ptr<const OfferGroup> found;
    offer = cache.GetOffer(entry->offerId.value_or(""), true, found);
    group = found;
    dice = entry->dice.value_or("");
}

TimeSpan OfferInstance::TimeLeft() const {
    // The end is stored as the date of the last day, so a day is added to reach the end of it.
    // With day 12 stored, 18:00 on day 12 leaves 6 hours; on day 13 the difference is negative and
    // becomes zero.
    TimeSpan left = kestrel::util::Between(serverTime.CurrentTime(), kestrel::util::Add(data->endsAt, kOneDay));
    return std::max(left, TimeSpan::zero());
}

bool OfferInstance::CanBeShown() const {
    if (data->hasBeenPurchased || data->hidden) return false;
    // Looked up by pointer, not by offer id. A screen may still hold an instance whose entry was
    // removed, and that instance must not be shown even if the same offer has become current
    // again.
    if (std::ranges::find(player.offers.currentOffers, data) == player.offers.currentOffers.end()) return false;
    bool hidden = false;
    // The setting hides the offer only when it is both present and true.
    return !(offer->GetHidden(hidden) && hidden) && TimeLeft() > TimeSpan::zero();
}

// The server time and the logic provider are kept as references and must outlive the service.
OfferService::OfferService(const kestrel::network::IServerTime& serverTime, IOfferLogicProvider& logicProvider,
                           std::function<int()> frameCounter, std::function<void()> saveNow)
    : serverTime(serverTime),
      logicProvider(logicProvider),
      frameCounter(std::move(frameCounter)),
      saveNow(std::move(saveNow)) {}

void OfferService::Start(Player& loaded, plat::Ref<IOfferFeature> configuration) {
    feature = std::move(configuration);
    cache = std::make_unique<OfferCache>(*feature);
    // Set after the configuration and the cache, because a player that is not null is what IsReady
    // tests. The record is not owned and has to stay alive as long as the service uses it.
    player = &loaded;
    Refresh();
    // Resolved after the refresh, so whoever waits for readiness finds the offers already
    // selected.
    ready_->Resolve();
}

// Offers picked by the refresh inside Start are reported only if this was called before it.
void OfferService::SetReporting(plat::Ref<kestrel::analytics::IAnalytics> analytics,
                                plat::Ref<IRunewardEngineAnalytics> engineAnalytics,
                                plat::Ref<ILocalDeviceData> deviceData) {
    analytics_ = std::move(analytics);
    engineAnalytics_ = std::move(engineAnalytics);
    deviceData_ = std::move(deviceData);
}

// Before Start the player, configuration and cache are all null, so public methods that use them
// call this first.
void OfferService::RequireReady() const {
    if (!IsReady()) throw std::logic_error("[OfferService] Not ready yet.");
}

bool OfferService::CanShowValueStickers() const {
    RequireReady();
    return feature->StickerVisibility().MatchesCurrent();
}

void OfferService::Refresh() {
    RequireReady();
    Player::OfferData& save = player->offers;
    if (player->progression.GetTotalProgress(ProgressionMode::Normal) < feature->RequiredProgress()) {
        // A player who fell below the required progress starts over, the first-time set included.
        if (save.hasHadOffersBefore) {
            // This also forgets purchases, cooldowns, used sets and the pool's block. The
            // instances have to go with it, since their entries are no longer in the list.
            save = Player::OfferData{};
            instances.clear();
        }
        return;
    }
    // Clean-up comes first, because expired entries would otherwise keep their source occupied or
    // make the selector refuse the same offer.
    bool changed = CleanUp();
    int none = 0;
    changed |= SelectOffer(OfferSource::FirstTimeSet, nullptr, false, none);
    // The index is passed by reference and comes back at the set that was examined. If sets 0 and
    // 1 are passed over and set 2 is examined, the loop goes on with set 3.
    for (int i = 0; i < feature->TimedSetCount(); ++i) changed |= SelectOffer(OfferSource::TimedSet, nullptr, false, i);
    // Asked last, because a first-time offer or a blocking dated set selected just above stamps
    // today as blocked. The pool then stays closed until the date changes.
    if (DateOf(serverTime.CurrentTime()).ticks > DateOf(save.poolBlockedUntil).ticks)
        changed |= SelectOffer(OfferSource::Pool, nullptr, false, none);
    if (changed) NotifyAll();
    // Entries that came with the loaded record have no instance yet; new selections already have
    // theirs.
    MakeMissingInstances();
}

// Neither the required progress nor the day's block on the pool is checked here. The group still
// has to pass the pool's own tests, so false means that it had no offer to give.
bool OfferService::ManualOfferTrigger(const std::string& groupId) {
    RequireReady();
    bool changed = CleanUp();
    std::vector<std::string> limits{groupId};
    int none = 0;
    bool selected = SelectOffer(OfferSource::Pool, &limits, true, none);
    // The clean-up may have removed or hidden entries even when nothing was selected, so listeners
    // are told in that case as well.
    if (changed || selected) NotifyAll();
    if (selected) MakeMissingInstances();
    return selected;
}

void OfferService::GetCurrentOffers(OfferInstances& result) {
    RequireReady();
    CleanUp();
    // The caller gets its own list of references, which later clean-ups do not shorten; CanBeShown
    // tells which of them are still good to show.
    result.assign(instances.begin(), instances.end());
}

bool OfferService::TryGetCurrentOffer(const std::string& offerId, plat::Ref<IOfferInstance>& instance) {
    RequireReady();
    CleanUp();
    auto found = std::ranges::find_if(instances, [&](const auto& each) { return each->Offer()->id == offerId; });
    instance = found == instances.end() ? plat::Ref<IOfferInstance>() : plat::Ref<IOfferInstance>(*found);
    return static_cast<bool>(instance);
}

void OfferService::ClearPromotion(const IOfferInstance& instance) {
    // Both sides are compared as IOfferInstance, because the address of that base can differ from
    // the address of the whole object. An instance that is no longer in the list is left alone.
    for (const plat::Ref<OfferInstance>& each : instances)
        if (static_cast<const IOfferInstance*>(each.Get()) == &instance) each->ClearPromotion();
}

bool OfferService::TryResolvePendingPurchase(const std::string& ingameId, std::shared_ptr<const Offer>& offer,
                                             std::string& dice) {
    offer.reset();
    dice.clear();
    try {
        // Inside the try, so a call before Start is logged and answered with false instead of
        // throwing.
        RequireReady();
        OfferPurchaseAttempt attempt;
        std::optional<std::string> stored;
        if (deviceData_ && deviceData_->TryGetPurchaseAttempt(ingameId, stored) && stored && !stored->empty())
            plat::FromJson(*stored, attempt);
        std::shared_ptr<const OfferGroup> group;
        std::shared_ptr<const Offer> found;
        // Without a stored attempt the product's id has to identify the offer. Disabled offers are
        // accepted in both lookups, so a purchase can still be resolved after its offer was
        // switched off.
        bool known = attempt.offerId.empty() ? cache->TryGetOfferByIapid(ingameId, true, group, found)
                                             : cache->TryGetOffer(attempt.offerId, true, group, found);
        if (!known || !found) return false;
        const std::string& selector = found->contents.dice;
        const bool needsDice = !selector.empty() && selector != DICE_NONE;
        // The stored die and the offer's need for one must agree. An offer that needs a die but
        // has no stored name gives false, and so does a stored name for an offer that takes none.
        if (needsDice != !attempt.diceName.empty()) return false;
        offer = found;
        dice = attempt.diceName;
        return true;
    } catch (const std::exception& e) {
        kestrel::debug::Log::Error(std::string("[OfferService] Unable to resolve pending purchase: ") + e.what());
        // The outputs are emptied again, so a caller never sees half an answer together with
        // false.
        offer.reset();
        dice.clear();
        return false;
    }
}

void OfferService::GetAllDialogsAndListItems(OfferTemplates& dialogs, OfferTemplates& listItems,
                                             OfferTemplates& banners) const {
    RequireReady();
    dialogs.clear();
    listItems.clear();
    banners.clear();
    std::vector<std::shared_ptr<const OfferGroup>> groups;
    feature->GetGroups(groups);
    std::vector<std::shared_ptr<const Offer>> offers;
    for (const std::shared_ptr<const OfferGroup>& group : groups) {
        OfferPrefabHandle groupDialog;
        OfferPrefabHandle groupEntry;
        OfferPrefabHandle groupBanner;
        // The group's templates are read once and serve as the fallback for its offers. An offer's
        // own template goes first, and an offer with neither gets no key in that map.
        bool hasDialog = group->GetDialog(groupDialog);
        bool hasEntry = group->GetShopEntry(groupEntry);
        bool hasBanner = group->GetShopBanner(groupBanner);
        group->GetOffers(offers, false);
        for (const std::shared_ptr<const Offer>& offer : offers) {
            OfferPrefabHandle own;
            if (offer->GetDialog(own))
                dialogs[offer->id] = own;
            else if (hasDialog)
                dialogs[offer->id] = groupDialog;
            if (offer->GetShopEntry(own))
                listItems[offer->id] = own;
            else if (hasEntry)
                listItems[offer->id] = groupEntry;
            if (offer->GetShopBanner(own))
                banners[offer->id] = own;
            else if (hasBanner)
                banners[offer->id] = groupBanner;
        }
    }
}

std::function<void()> OfferService::AddOfferToInventory(const Offer& offer, const std::string& dice) {
    RequireReady();
    // The grant comes before any bookkeeping, so if it throws, the offer is not marked as bought.
    std::function<void()> undoGrant = logicProvider.Get(offer).AddToInventory(offer, dice);
    Player::OfferData& save = player->offers;
    auto found = std::ranges::find_if(save.currentOffers,
                                      [&](const auto& entry) { return entry->offerId && *entry->offerId == offer.id; });
    // Null when the offer is no longer current, as can happen with a purchase settled late; the
    // grant still goes through and only the mark is left out.
    std::shared_ptr<OfferEntry> marked = found == save.currentOffers.end() ? nullptr : *found;
    if (marked) marked->hasBeenPurchased = true;
    bool addedId = std::ranges::find(save.purchased, offer.id) == save.purchased.end();
    if (addedId) save.purchased.push_back(offer.id);
    // Only what this grant changed is taken back: a repeat purchase leaves the earlier one in the bought list.
    Player* owner = player;
    std::string id = offer.id;
    // The action holds the entry by shared pointer but the player record by plain pointer, so it
    // must not run after the record is gone.
    return [owner, id, marked, addedId, undoGrant] {
        Player::OfferData& data = owner->offers;
        if (addedId)
            if (auto at = std::ranges::find(data.purchased, id); at != data.purchased.end()) data.purchased.erase(at);
        // The entry may have been cleaned up since the grant; the mark is taken back only while it
        // is still in the list.
        if (marked && std::ranges::find(data.currentOffers, marked) != data.currentOffers.end())
            marked->hasBeenPurchased = false;
        if (undoGrant) undoGrant();
    };
}

// True means that the source has an offer, whether it was selected now or was there before.
bool OfferService::SelectOffer(OfferSource source, const std::vector<std::string>* groupLimits, bool ignoreExisting,
                               int& timedSetIndex) {
    Player::OfferData& save = player->offers;
    // Bought and hidden entries count as well, so a source stays occupied until its entry is
    // removed. Dated sets are exempt because several may run side by side; the selector checks
    // each of them by its id.
    if (!ignoreExisting && source != OfferSource::TimedSet &&
        std::ranges::any_of(save.currentOffers, [&](const auto& entry) { return entry->source == source; }))
        return true;
    OfferSelector::Dependencies dependencies{player,         &save,       feature.Get(), cache.get(),
                                             &logicProvider, &serverTime, groupLimits};
    OfferSelector::Result result;
    bool selected = false;
    switch (source) {
        case OfferSource::FirstTimeSet:
            selected = OfferSelector::SelectFromFirstTimeSet(dependencies, result);
            break;
        case OfferSource::TimedSet:
            // A result starts with cooldowns on. Dated sets start with them off, and the selector
            // then takes over the setting of the set it examines.
            result.triggerCooldown = false;
            selected = OfferSelector::SelectFromTimedSet(dependencies, timedSetIndex, result);
            break;
        case OfferSource::Pool:
            selected = OfferSelector::SelectFromPool(dependencies, result);
            break;
    }
    if (!selected) return false;
    // Offers run in whole days, so anything shorter is raised to one.
    if (result.duration < kOneDay) result.duration = kOneDay;
    AddToCurrentOffers(source, result);
    if (result.triggerCooldown) {
        TimeSpan cooldown{};
        // The group always gets a cooldown, its own or the default; the offer gets one only if it
        // defines it.
        PutOnCooldown(result.group->id,
                      result.group->GetCooldown(cooldown) ? cooldown : feature->DefaultGroupCooldown());
        if (result.offer->GetCooldown(cooldown)) PutOnCooldown(result.offer->id, cooldown);
    }
    // Saved after both the entry and its cooldowns are in place, so that they are stored together.
    if (saveNow) saveNow();
    return true;
}

void OfferService::AddToCurrentOffers(OfferSource source, const OfferSelector::Result& result) {
    Player::OfferData& save = player->offers;
    DateTime now = serverTime.CurrentTime();
    DateTime today = DateOf(now);
    // Today is the first of the days and part days are cut off. Three days from day 10 end on day
    // 12, and 36 hours count as one day and end today.
    std::int64_t days = result.duration.count() / kTicksPerDay;
    DateTime lastDay = AddDays(today, std::max<std::int64_t>(days - 1, 0));
    if (!save.hasHadOffersBefore) {
        // The very first offer a player meets runs at least the configured time.
        if (kestrel::util::Between(now, AddDays(lastDay, 1)) < feature->MinFirstOfferTime())
            lastDay = AddDays(lastDay, 1);
        save.hasHadOffersBefore = true;
    }
    if (source == OfferSource::FirstTimeSet || (result.set && result.set->BlockPool())) save.poolBlockedUntil = today;
    auto entry = std::make_shared<OfferEntry>();
    entry->source = source;
    if (result.set) entry->sourceSet = result.set->id;
    entry->groupId = result.group->id;
    entry->offerId = result.offer->id;
    if (!result.dice.empty()) entry->dice = result.dice;
    entry->endsAt = lastDay;
    save.currentOffers.push_back(entry);
    // Each dated set is noted once, whether one-shot or not; the selector looks at the list only
    // for one-shot sets.
    if (result.set && std::ranges::find(save.usedSets, result.set->id) == save.usedSets.end())
        save.usedSets.push_back(result.set->id);
    // Made here and not left to MakeMissingInstances, because the reports below need an instance.
    // That method later finds this one by its entry and makes no second.
    auto instance = plat::New<OfferInstance>(serverTime, *player);
    instance->Init(entry, *cache);
    instances.push_back(instance);
    if (analytics_) analytics_->Get<OfferReceived>()->Send(*instance);
    if (engineAnalytics_) engineAnalytics_->OfferReceived(*instance);
}

void OfferService::PutOnCooldown(const std::string& id, TimeSpan span) {
    // A span below one day is ignored and leaves an earlier cooldown of the same id in place.
    if (span < kOneDay) return;
    std::vector<Player::OfferData::OfferCooldown>& cooldowns = player->offers.cooldowns;
    auto existing = std::ranges::find_if(cooldowns, [&](const auto& each) { return each.id && *each.id == id; });
    // The new cooldown replaces the old one, even if it ends sooner. Set on day 10 with 2 days,
    // the last day is 12, and CleanUp removes it on day 13.
    if (existing != cooldowns.end()) cooldowns.erase(existing);
    cooldowns.push_back({id, DateOf(kestrel::util::Add(DateOf(serverTime.CurrentTime()), span))});
}

bool OfferService::CleanUp() {
    int frame = frameCounter ? frameCounter() : 0;
    // False here means only that this frame's clean-up has already run. The starting value is the
    // lowest int, so the first call gets through for any other frame number.
    if (frame == lastCleanUpFrame) return false;
    lastCleanUpFrame = frame;
    Player::OfferData& save = player->offers;
    bool changed = false;
    const IOfferSet& firstTimeSet = feature->FirsTimeSet();
    // With the set disabled, empty or at its last entry, the index is moved far beyond the
    // entries, so enabling or lengthening the set later does not resume the sequence. With 3
    // entries, index 1 is left alone and index 2 is moved.
    if (!(firstTimeSet.IsEnabled() && firstTimeSet.EntryCount() > 0 &&
          save.firstTimeSetIndex < firstTimeSet.EntryCount() - 1))
        save.firstTimeSetIndex = 9999;
    DateTime now = serverTime.CurrentTime();
    // Walked from the back, so removing an entry does not shift those still to be visited; an
    // empty list skips the loop.
    for (std::size_t i = save.currentOffers.size(); i-- > 0;) {
        // A copy: removing the entry drops the instances that share it.
        std::shared_ptr<OfferEntry> entry = save.currentOffers[i];
        std::shared_ptr<const OfferGroup> group;
        std::shared_ptr<const Offer> offer;
        bool known = entry->groupId && cache->TryGetGroup(*entry->groupId, group) &&
                     (!entry->offerId || cache->IdExists(*entry->offerId));
        // The offer must still be enabled and still belong to the group it was selected from. The
        // lookup overwrites the group with the offer's present one, which is then compared with
        // the stored id.
        if (known && entry->offerId)
            known = cache->TryGetOffer(*entry->offerId, false, group, offer) && group->id == *entry->groupId;
        std::string dice = entry->dice.value_or("");
        if (known && offer && !dice.empty()) {
            std::shared_ptr<const IOfferContents> contents = logicProvider.Get(*offer).GetFixedContents(*offer, dice);
            known = contents->Shards() > 0 || contents->Evolution() > 0;
        }
        if (!known) {
            RemoveEntry(i);
            changed = true;
            continue;
        }
        if (offer) {
            IOfferLogic& logic = logicProvider.Get(*offer);
            if (!logic.IsDiceStillValid(*offer, dice, static_cast<int>(i))) {
                // The offer's logic decides what an invalid die means: either the entry goes at
                // once or it is kept but hidden. A hidden entry still stops the same offer from
                // being selected again until it is removed.
                if (logic.CanBeRemovedIfDiceIsNotValid()) {
                    RemoveEntry(i);
                    changed = true;
                    continue;
                }
                if (!entry->hidden) {
                    entry->hidden = true;
                    changed = true;
                    continue;
                }
            }
        }
        // Removed slightly before the end, once less than the threshold is left. With last day 12
        // and a threshold of 2 hours, that is after 22:00 on day 12.
        if (kestrel::util::Between(now, AddDays(entry->endsAt, 1)) < feature->DiscardThreshold()) {
            RemoveEntry(i);
            changed = true;
        }
    }
    DateTime today = DateOf(now);
    std::vector<Player::OfferData::OfferCooldown>& cooldowns = save.cooldowns;
    for (std::size_t i = cooldowns.size(); i-- > 0;) {
        // Cooldowns for ids the configuration no longer knows go too. One whose last day is today
        // still holds.
        if (!cooldowns[i].id || !cache->IdExists(*cooldowns[i].id) ||
            cooldowns[i].lastDayOnCooldown.ticks < today.ticks) {
            cooldowns.erase(cooldowns.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        }
    }
    return changed;
}

void OfferService::RemoveEntry(std::size_t index) {
    std::vector<std::shared_ptr<OfferEntry>>& current = player->offers.currentOffers;
    // Copied before the erase, because the instances are matched against this pointer afterwards.
    // References that screens hold to a dropped instance stay usable.
    std::shared_ptr<OfferEntry> entry = current[index];
    current.erase(current.begin() + static_cast<std::ptrdiff_t>(index));
    std::erase_if(instances, [&](const auto& instance) { return instance->MatchesData(entry); });
}

// Entries that already have an instance are skipped, so repeated calls add nothing and the
// instances known to the screens are kept.
void OfferService::MakeMissingInstances() {
    for (const std::shared_ptr<OfferEntry>& entry : player->offers.currentOffers) {
        if (std::ranges::any_of(instances, [&](const auto& instance) { return instance->MatchesData(entry); }))
            continue;
        auto instance = plat::New<OfferInstance>(serverTime, *player);
        instance->Init(entry, *cache);
        instances.push_back(instance);
    }
}

void OfferService::NotifyAll() {
    // Listeners may run the clean-up, which drops instances: walk a copy.
    std::vector<plat::Ref<OfferInstance>> copy = instances;
    // The copied references keep every instance alive, so one dropped by an earlier listener still
    // gets its event.
    for (const plat::Ref<OfferInstance>& instance : copy) instance->NotifyPossibleChange();
}

}  // namespace Harrowdel::Offers
