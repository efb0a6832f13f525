/*
 * Decides by the server clock which dated event runs or comes next, and keeps a count for each
 * event id in the player's record. The records are gathered in allEvents_, while activeEvents_
 * caches the running ones. ActiveEvent checks the player's unlock and then goes through
 * FillActiveEvents, which empties a cache that holds an ended event and fills it again from the
 * records. NextEvent asks ActiveEvent first, so it depends on the same cache.
 */
#include "game/timed/events/special_event_service.h"

#include <limits>

#include "framework/core/promise_util.h"
#include "game/data/live_feature.h"

namespace Harrowdel {

using kestrel::promise::PromiseUtil;

namespace {

bool Runs(const ISpecialEventFeature& specialEvent, DateTime now) {
    // The start belongs to the event and the end does not: from 100 to 200 ticks it runs at 100
    // and at 199, but not at 200. Two events that meet end to start therefore do not overlap.
    return specialEvent.StartTime().ticks <= now.ticks && now.ticks < specialEvent.EndTime().ticks;
}

}  // namespace

SpecialEventService::SpecialEventService(plat::Ref<kestrel::util::ICountdownService> countdowns,
                                         plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> serverTime,
                                         plat::Ref<plat::Promise<std::vector<plat::Ref<ISpecialEventFeature>>>> events,
                                         plat::Ref<plat::Promise<plat::Ref<SyncablePlayer>>> player,
                                         plat::Ref<plat::Promise<plat::Ref<IMetaSettings>>> metaSettings)
    : countdowns_(std::move(countdowns)) {
    events->Then(this, [this](const std::vector<plat::Ref<ISpecialEventFeature>>& records) {
        // Null records are left out here, which is why the loops over allEvents_ and activeEvents_
        // use their entries without a test.
        for (const auto& record : records)
            if (record) allEvents_.push_back(record);
    });
    serverTime->Then(this, [this](const plat::Ref<kestrel::network::IServerTime>& time) { serverTime_ = time; });
    player->Then(this, [this](const plat::Ref<SyncablePlayer>& synced) { player_ = synced; });
    metaSettings->Then(this, [this](const plat::Ref<IMetaSettings>& settings) { metaSettings_ = settings; });
    ready_ = plat::Ref<plat::Promise<>>(PromiseUtil::All(
        std::vector<plat::Ref<plat::Promise<>>>{PromiseUtil::Done(events), PromiseUtil::Done(serverTime),
                                                PromiseUtil::Done(player), PromiseUtil::Done(metaSettings)}));
}

plat::Ref<ISpecialEventFeature> SpecialEventService::ActiveEvent() {
    // The unlock cannot be judged before the settings and the player have arrived, so there is no
    // active event until then.
    if (!metaSettings_ || !player_ || !player_->Data()) return {};
    const ProgressRequirement& requirement = metaSettings_->DailyLevelLevel();
    if (player_->Data()->progression.GetTotalProgress(requirement.mode) < requirement.level) return {};
    std::vector<plat::Ref<ISpecialEventFeature>> active;
    FillActiveEvents(active);
    // When several events run at once, the first in the order of the records is the active one.
    return active.empty() ? plat::Ref<ISpecialEventFeature>() : active.front();
}

void SpecialEventService::FillActiveEvents(std::vector<plat::Ref<ISpecialEventFeature>>& result) {
    result.clear();
    if (!serverTime_) return;
    const DateTime now = serverTime_->CurrentTime();
    // A cached event whose end has passed while the game ran is dropped, so that nobody plays or counts an event
    // that is over, and nobody waits on a countdown that no longer exists.
    for (const auto& cached : std::vector<plat::Ref<ISpecialEventFeature>>(activeEvents_)) {
        if (!Runs(*cached, now)) {
            // The loop walks a copy because this call clears activeEvents_. One ended event
            // empties the whole cache, so there is nothing left to check after it.
            OnEventChange(cached, false);
            break;
        }
    }
    // Filled only when empty, so an event that runs keeps its place when another one starts beside
    // it.
    if (activeEvents_.empty())
        for (const auto& record : allEvents_)
            if (Runs(*record, now)) activeEvents_.push_back(record);
    result = activeEvents_;
}

void SpecialEventService::OnEventChange(const plat::Ref<ISpecialEventFeature>& specialEvent, bool start) {
    // A start needs no work: FillActiveEvents finds the event by its dates when it next fills the
    // cache.
    if (start || !specialEvent) return;
    specialEvent->NotifyEnd();
    activeEvents_.clear();
}

int SpecialEventService::GetProgress(const std::string& eventId) {
    if (!player_ || !player_->Data()) return 0;
    auto& progression = player_->Data()->progression.EventProgression;
    auto found = progression.find(eventId);
    if (found == progression.end()) {
        progression[eventId] = 0;
        return 0;
    }
    return found->second;
}

void SpecialEventService::Progress(const std::string& eventId) {
    // An event without an entry reads as 0, so its first step stores 1.
    SetProgress(eventId, GetProgress(eventId) + 1);
}

void SpecialEventService::SetProgress(const std::string& eventId, int progress) {
    if (!player_ || !player_->Data()) return;
    player_->Data()->progression.EventProgression[eventId] = progress;
}

plat::Ref<ISpecialEventFeature> SpecialEventService::NextEvent() {
    // ActiveEvent is also empty below the unlock, so a player who has not reached it is still told
    // of the next event.
    if (ActiveEvent() || !serverTime_) return {};
    const DateTime now = serverTime_->CurrentTime();
    plat::Ref<ISpecialEventFeature> next;
    std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
    for (const auto& record : allEvents_) {
        const std::int64_t start = record->StartTime().ticks;
        // An event that starts at this very tick already counts as running, so it is not one to
        // come.
        if (start <= now.ticks) continue;
        // Only a strictly nearer start replaces the choice: of equal starts the first record wins.
        if (start - now.ticks < nearest) {
            nearest = start - now.ticks;
            next = record;
        }
    }
    return next;
}

std::string SpecialEventService::KeyOf(const ISpecialEventFeature& specialEvent) const {
    // The same choice of key as for the recurring event: the live feature's own key, else the
    // short id.
    if (const auto* feature = dynamic_cast<const kestrel::livefeature::ILiveFeature*>(&specialEvent))
        return feature->Info().key;
    return specialEvent.ShortId();
}

plat::Ref<kestrel::util::ICounter> SpecialEventService::GetEventCounter(const ISpecialEventFeature& specialEvent) {
    if (!serverTime_ || !countdowns_) return {};
    const DateTime now = serverTime_->CurrentTime();
    // The suffixes End and Start keep the two countdowns of one event apart, since both are built
    // on the same key.
    if (Runs(specialEvent, now))
        return countdowns_->Countdown(TimeSpan(specialEvent.EndTime().ticks - now.ticks), false,
                                      KeyOf(specialEvent) + "End", false);
    if (now.ticks < specialEvent.StartTime().ticks)
        return countdowns_->Countdown(TimeSpan(specialEvent.StartTime().ticks - now.ticks), false,
                                      KeyOf(specialEvent) + "Start", false);
    return {};
}

}  // namespace Harrowdel
