/*
 * Picks the rotation's event by the server clock's period number and keeps the player's record in
 * step with it. Refresh moves the record to the present period; Current and Progression run it
 * before they answer, and CurrentEventId and CompletionQuest get it through Current. The record
 * stores the event as an episode key and not as an index, so Current looks the key up in the
 * feature's list. Feature, clock and player arrive through promises, and a method called earlier
 * answers with null, 0 or an empty value.
 */
#include "game/timed/events/recurring_event_service.h"

#include "framework/core/promise_util.h"
#include "game/data/live_feature.h"

namespace Harrowdel {

using kestrel::promise::PromiseUtil;

RecurringEventService::RecurringEventService(
    plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> serverTime,
    plat::Ref<plat::Promise<plat::Ref<IRecurringEventFeature>>> feature,
    plat::Ref<plat::Promise<plat::Ref<SyncablePlayer>>> player, plat::Ref<kestrel::util::ICountdownService> countdowns)
    : countdowns_(std::move(countdowns)) {
    feature->Then(this, [this](const plat::Ref<IRecurringEventFeature>& record) { feature_ = record; });
    serverTime->Then(this, [this](const plat::Ref<kestrel::network::IServerTime>& time) { serverTime_ = time; });
    player->Then(this, [this](const plat::Ref<SyncablePlayer>& synced) { player_ = synced; });
    ready_ = plat::Ref<plat::Promise<>>(PromiseUtil::All(std::vector<plat::Ref<plat::Promise<>>>{
        PromiseUtil::Done(feature), PromiseUtil::Done(serverTime), PromiseUtil::Done(player)}));
}

Harrowdel::Progression* RecurringEventService::Record() const {
    return player_ && player_->Data() ? &player_->Data()->progression : nullptr;
}

int RecurringEventService::CurrentPeriod() const {
    // Period 0 is a usable number for the callers: it selects the first event of the rotation.
    if (!feature_ || !serverTime_) return 0;
    return feature_->Timing().GetCurrentPeriod(serverTime_->CurrentTime());
}

std::string RecurringEventService::EventEpisodeKey(int index) const {
    if (!feature_) return {};
    const std::vector<IRecurringEvent*> events = feature_->Events();
    if (index < 0 || index >= static_cast<int>(events.size()) || !events[static_cast<std::size_t>(index)]) return {};
    return EpisodeKeyOf(*events[static_cast<std::size_t>(index)]);
}

void RecurringEventService::Refresh() {
    Harrowdel::Progression* record = Record();
    if (!record || !feature_) return;
    const std::vector<IRecurringEvent*> events = feature_->Events();
    if (events.empty()) return;
    // Read before it is overwritten below, since the turn of a period shows only in the difference
    // between the two.
    const int stored = record->RecurringEventPeriod;
    const int period = CurrentPeriod();
    const bool chosen = record->RecurringEvent && !record->RecurringEvent->empty();
    record->RecurringEventPeriod = period;
    // Within one period a started progression keeps its event; a new period starts the period's own from 0.
    if (chosen && stored == period && record->RecurringEventProgression > 0) return;
    const int count = static_cast<int>(events.size());
    // In C++ the remainder of a negative number is negative, so count is added and the sum reduced
    // again. With 4 events, period 6 gives 2, and period -1 gives (-1 + 4) % 4 = 3.
    const int index = ((period % count) + count) % count;
    // Also reached within a period while the progression is still 0, so a changed rotation is
    // taken up until some progress is made.
    record->RecurringEvent = EpisodeKeyOf(*events[static_cast<std::size_t>(index)]);
    record->RecurringEventProgression = 0;
}

// Without a player record the period's own event is returned and nothing is stored.
IRecurringEvent* RecurringEventService::Current() {
    Refresh();
    Harrowdel::Progression* record = Record();
    if (!feature_) return nullptr;
    const std::vector<IRecurringEvent*> events = feature_->Events();
    if (events.empty()) return nullptr;
    if (record && record->RecurringEvent)
        for (IRecurringEvent* event : events)
            if (EpisodeKeyOf(*event) == *record->RecurringEvent) return event;
    // The stored event left the rotation after progress was made in this period: the period's own event plays,
    // from the start.
    const int count = static_cast<int>(events.size());
    IRecurringEvent* event = events[static_cast<std::size_t>(((CurrentPeriod() % count) + count) % count)];
    if (record) {
        record->RecurringEvent = EpisodeKeyOf(*event);
        record->RecurringEventProgression = 0;
    }
    return event;
}

IRecurringEvent* RecurringEventService::Next() {
    if (!feature_) return nullptr;
    const std::vector<IRecurringEvent*> events = feature_->Events();
    if (events.empty()) return nullptr;
    const int count = static_cast<int>(events.size());
    // The reduced index is at most count - 1, so after the + 1 the value count alone needs
    // wrapping. With 4 events, period 7 gives 3 + 1 = 4 and so 0; a rotation of one event names
    // that same event as the next.
    int index = ((CurrentPeriod() % count) + count) % count + 1;
    if (index == count) index = 0;
    return events[static_cast<std::size_t>(index)];
}

plat::Ref<kestrel::util::ICounter> RecurringEventService::GetEventCounter() {
    if (!feature_ || !serverTime_ || !countdowns_) return {};
    const TimeSpan left = feature_->Timing().GetTimeToEnd(serverTime_->CurrentTime());
    std::string key = feature_->ShortId();
    // A feature that is also a live feature record goes by its own key; the short id stands in for
    // it otherwise.
    if (const auto* record = dynamic_cast<const kestrel::livefeature::ILiveFeature*>(feature_.Get()))
        key = record->Info().key;
    return countdowns_->Countdown(left, false, key + "End", false);
}

std::string RecurringEventService::CurrentEventId() {
    IRecurringEvent* event = Current();
    return event ? EpisodeKeyOf(*event) : std::string();
}

plat::Ref<IQuest> RecurringEventService::CompletionQuest() {
    IRecurringEvent* event = Current();
    if (!event) return {};
    plat::Ref<RecurringEventQuest> quest = event->CompleteEvent();
    if (!quest) return {};
    // The quest carries the key of the event it was taken from, the same key that the player's
    // record stores.
    quest->Episode = EpisodeKeyOf(*event);
    return quest;
}

int RecurringEventService::Progression() {
    // Without this the count of an earlier period would be reported after the turn, where the
    // answer has to be 0.
    Refresh();
    Harrowdel::Progression* record = Record();
    return record ? record->RecurringEventProgression : 0;
}

}  // namespace Harrowdel
