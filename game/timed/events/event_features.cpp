/*
 * Registers the event records' fields and works out what the fields don't give directly: a special
 * event's start and end, its prefixed quests and pointers into the recurring rotation. The special
 * event's quest getters share one helper that stamps the event's id on the quest, and GetQuests
 * goes through them so that its quests carry the id too. A missing quest or episode yields null or
 * an empty result.
 */
#include "game/timed/events/event_features.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(SpecialEventFeature, RunewardLiveFeature, shortId, episode, normalizedDiceLevel, eventConfig, startTime,
              duration, rulesTitle, rules, playLevelQuest, progressEventQuest, completeEventQuest, badgePrefabHandle,
              showcaseBannerPrefabHandle, mapButton, mainMenuParticles);
PLAT_RECORD(RecurringEvent, episode, badgePrefabHandle, showcaseBannerPrefabHandle, normalizedDiceLevel, eventConfig,
            rulesTitle, rules, completeEvent);
PLAT_REGISTER(RecurringEventFeature, RunewardLiveFeature, shortId, timing, normalizedDiceLevel, events);

namespace {

template <class Q>
plat::Ref<Q> Prefixed(const plat::Ref<Q>& quest, const std::string& prefix) {
    // The prefix is set on the quest object itself, so other holders of the same quest see it too.
    if (quest) quest->SetIdPrefix(prefix);
    return quest;
}

}  // namespace

DateTime SpecialEventFeature::StartTime() const {
    // Only the date counts: an event starts at midnight of its first day.
    return kestrel::util::DateOf(DateTime{startTime.ticks, startTime.kind});
}

DateTime SpecialEventFeature::EndTime() const {
    // Kept inside the calendar: a record that runs past its end never ends rather than wrapping to the past.
    const DateTime start = StartTime();
    // Measuring the room first keeps the sum from overflowing: with 10 ticks of room, a duration
    // of 25 gives a span of 10 and an end at MaxTicks, while -5 gives 0 and an end equal to the
    // start.
    const std::int64_t room = DateTime::MaxTicks - start.ticks;
    const std::int64_t span = duration.ticks < 0 ? 0 : std::min(duration.ticks, room);
    return DateTime{start.ticks + span, start.kind};
}

plat::Ref<PlayEventLevelQuest> SpecialEventFeature::PlayLevelQuest() {
    return Prefixed(playLevelQuest, shortId);
}

plat::Ref<ProgressEventQuest> SpecialEventFeature::ProgressQuest() {
    return Prefixed(progressEventQuest, shortId);
}

plat::Ref<ProgressEventQuest> SpecialEventFeature::CompleteQuest() {
    return Prefixed(completeEventQuest, shortId);
}

void SpecialEventFeature::GetQuests(std::vector<plat::Ref<IQuest>>& result) {
    result.clear();
    // Missing quests are skipped, so a quest's place in the list does not tell its kind.
    if (auto quest = PlayLevelQuest()) result.emplace_back(quest);
    if (auto quest = ProgressQuest()) result.emplace_back(quest);
    if (auto quest = CompleteQuest()) result.emplace_back(quest);
}

void SpecialEventFeature::NotifyEnd() {
    if (ended_.ListenerCount() > 0) ended_.Dispatch(*this);
}

const std::vector<plat::Ref<IQuest>>& RecurringEvent::Quests() {
    // A flag and not a test for emptiness, because an event without a complete quest keeps an
    // empty list.
    if (!questsBuilt_) {
        questsBuilt_ = true;
        if (completeEvent) quests_.emplace_back(completeEvent);
    }
    return quests_;
}

std::vector<IRecurringEvent*> RecurringEventFeature::Events() {
    std::vector<IRecurringEvent*> result;
    result.reserve(events.list.size());
    // Taken by reference, so that the pointers lead to the record's own entries and not to a loop
    // copy.
    for (auto& event : events.list) result.push_back(&event);
    return result;
}

std::string EpisodeKeyOf(const IRecurringEvent& event) {
    plat::Ref<IEpisode> episode = event.Episode();
    return episode ? episode->ShortKey() : std::string();
}

}  // namespace Harrowdel
