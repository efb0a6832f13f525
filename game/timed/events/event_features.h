// The settings records of the special events (one record per dated event) and of the recurring event (one record
// holding its timetable and its rotation of weekly events). Each event plays the levels of its own episode, one
// per difficulty slot of its daily-level form, and carries the quests that count its plays and completions.
#pragma once

#include <string>
#include <vector>

#include "framework/engine/overriding.h"
#include "framework/io/resource_handle.h"
#include "framework/util/rlist_wrapper.h"
#include "framework/util/time_values.h"
#include "game/data/daily_level_feature.h"
#include "game/data/episode_feature.h"
#include "game/data/event_timing.h"
#include "game/data/runeward_live_feature.h"
#include "game/quests/quest_records.h"
#include "platform/core/callback.h"

namespace Harrowdel {

using kestrel::util::DateVar;

// What the event's code sees of a dated event, apart from how the record stores it. The level
// scene gets the running event through this type.
class ISpecialEventFeature {
  public:
    virtual ~ISpecialEventFeature() = default;
    // Listeners are called with the event itself, and only when someone calls NotifyEnd; passing
    // EndTime does not raise it by itself.
    virtual plat::Event<const ISpecialEventFeature&>& Ended() = 0;
    // Serves both as the prefix of the quest ids and as the key of the player's EventProgression,
    // so changing it for a running event would start its progression afresh.
    virtual const std::string& ShortId() const = 0;
    virtual plat::Ref<IEpisode> Episode() const = 0;
    // The dice level that SpecialEventDiceBuilder uses in place of the one its caller passes.
    virtual int NormalizedDiceLevel() const = 0;
    // Points into the record, so it must not be kept longer than the event.
    virtual IDailyLevel* EventConfig() = 0;
    // 00:00 of the start date; the end is the start plus the duration. The event runs from start, inclusive, to
    // end, exclusive.
    virtual DateTime StartTime() const = 0;
    // Never earlier than StartTime and never past the last tick of the calendar; a negative
    // duration makes the two equal, which leaves an event that runs for no time.
    virtual DateTime EndTime() const = 0;
    virtual const std::string& RulesTitle() const = 0;
    virtual const std::vector<std::string>& Rules() const = 0;
    // Each quest carries the event's id as its prefix, so that one quest file serves every event.
    virtual plat::Ref<PlayEventLevelQuest> PlayLevelQuest() = 0;
    // SpecialEventLevelEnder moves this quest and the complete quest only on the first win of a
    // level, while the play-level quest moves on a loss as well.
    virtual plat::Ref<ProgressEventQuest> ProgressQuest() = 0;
    virtual plat::Ref<ProgressEventQuest> CompleteQuest() = 0;
    virtual kestrel::io::PrefabHandle<> BadgePrefabHandle() const = 0;
    virtual kestrel::io::PrefabHandle<> ShowcaseBannerHandle() const = 0;
    virtual const kestrel::io::SpriteHandle& MapButton() const = 0;
    virtual kestrel::io::PrefabHandle<> MainMenuParticles() const = 0;
    // The play-level, progress and complete quests, in that order.
    virtual void GetQuests(std::vector<plat::Ref<IQuest>>& result) = 0;
    // Raises Ended without looking at the clock, so the caller decides when the event is over and
    // has to avoid calling twice if listeners must hear it once.
    virtual void NotifyEnd() = 0;
};

// The public fields are the stored form of the record and are listed by name in its PLAT_REGISTER,
// so a field added or renamed here has to be changed there too. Other code should use the
// interface, because the raw quests and times lack the prefix and the clamping.
class SpecialEventFeature : public RunewardLiveFeature, public ISpecialEventFeature {
  public:
    plat::Event<const ISpecialEventFeature&>& Ended() override { return ended_; }
    const std::string& ShortId() const override { return shortId; }
    plat::Ref<IEpisode> Episode() const override { return episode; }
    int NormalizedDiceLevel() const override { return normalizedDiceLevel; }
    IDailyLevel* EventConfig() override { return &eventConfig; }
    DateTime StartTime() const override;
    DateTime EndTime() const override;
    const std::string& RulesTitle() const override { return rulesTitle; }
    const std::vector<std::string>& Rules() const override { return rules; }
    // Not const, since each call sets the prefix on the stored quest before returning it.
    plat::Ref<PlayEventLevelQuest> PlayLevelQuest() override;
    plat::Ref<ProgressEventQuest> ProgressQuest() override;
    plat::Ref<ProgressEventQuest> CompleteQuest() override;
    kestrel::io::PrefabHandle<> BadgePrefabHandle() const override { return badgePrefabHandle; }
    kestrel::io::PrefabHandle<> ShowcaseBannerHandle() const override { return showcaseBannerPrefabHandle; }
    const kestrel::io::SpriteHandle& MapButton() const override { return mapButton; }
    kestrel::io::PrefabHandle<> MainMenuParticles() const override { return mainMenuParticles; }
    void GetQuests(std::vector<plat::Ref<IQuest>>& result) override;
    void NotifyEnd() override;

    std::string shortId;
    // Held as the concrete record so that it can be loaded; Episode hands it out as an IEpisode.
    plat::Ref<EpisodeFeature> episode;
    int normalizedDiceLevel = 0;
    // Its slots match the episode's levels one to one, which the content check enforces; a level
    // index therefore also picks a slot.
    DailyLevel eventConfig;
    // May hold a time of day, which StartTime drops: a start of 15:30 still counts from 00:00 of
    // that date.
    DateVar startTime;
    kestrel::util::TimeSpanVar duration;
    std::string rulesTitle;
    std::vector<std::string> rules;
    plat::Ref<PlayEventLevelQuest> playLevelQuest;
    plat::Ref<ProgressEventQuest> progressEventQuest;
    plat::Ref<ProgressEventQuest> completeEventQuest;
    kestrel::io::PrefabHandle<> badgePrefabHandle;
    kestrel::io::PrefabHandle<> showcaseBannerPrefabHandle;
    kestrel::io::SpriteHandle mapButton;
    kestrel::io::PrefabHandle<> mainMenuParticles;

  private:
    // Listeners belong to the running game, so this is left out of the registered fields.
    plat::Event<const ISpecialEventFeature&> ended_;
};

// One entry of the rotation. It has no dates of its own: when it runs follows from the feature's
// timing, and the service tells which entry is current.
class IRecurringEvent {
  public:
    virtual ~IRecurringEvent() = default;
    virtual plat::Ref<IEpisode> Episode() const = 0;
    virtual const std::vector<DailyLevelSlot>& Levels() const = 0;
    virtual kestrel::io::PrefabHandle<> BadgePrefabHandle() const = 0;
    virtual kestrel::io::PrefabHandle<> ShowcaseBannerHandle() const = 0;
    // Not const, because the list is put together on the first call. The reference stays good as
    // long as the entry does.
    virtual const std::vector<plat::Ref<IQuest>>& Quests() = 0;
    // The entry's own dice level, read with the feature's level as the fallback.
    virtual const kestrel::engine::OverridingInt& NormalizedDiceLevel() const = 0;
    virtual IDailyLevel* EventConfig() = 0;
    virtual plat::Ref<RecurringEventQuest> CompleteEvent() const = 0;
    virtual const std::vector<std::string>& Rules() const = 0;
    virtual const std::string& RulesTitle() const = 0;
};

// Entries are told apart by address when a level ends, so code should pass pointers to the stored
// entry and never a copy.
struct RecurringEvent : IRecurringEvent {
    plat::Ref<IEpisode> Episode() const override { return episode; }
    const std::vector<DailyLevelSlot>& Levels() const override { return eventConfig.Slots(); }
    kestrel::io::PrefabHandle<> BadgePrefabHandle() const override { return badgePrefabHandle; }
    kestrel::io::PrefabHandle<> ShowcaseBannerHandle() const override { return showcaseBannerPrefabHandle; }
    const std::vector<plat::Ref<IQuest>>& Quests() override;
    const kestrel::engine::OverridingInt& NormalizedDiceLevel() const override { return normalizedDiceLevel; }
    IDailyLevel* EventConfig() override { return &eventConfig; }
    plat::Ref<RecurringEventQuest> CompleteEvent() const override { return completeEvent; }
    const std::vector<std::string>& Rules() const override { return rules; }
    const std::string& RulesTitle() const override { return rulesTitle; }

    // Its short key names the event in the player record and is also the quest id that
    // RecurringEventLevelEnder reports progress to.
    plat::Ref<EpisodeFeature> episode;
    kestrel::io::PrefabHandle<> badgePrefabHandle;
    kestrel::io::PrefabHandle<> showcaseBannerPrefabHandle;
    kestrel::engine::OverridingInt normalizedDiceLevel;
    DailyLevel eventConfig;
    std::string rulesTitle;
    std::vector<std::string> rules;
    // May be null, in which case Quests is empty. Unlike a special event's quests it gets no
    // prefix here.
    plat::Ref<RecurringEventQuest> completeEvent;

  private:
    std::vector<plat::Ref<IQuest>> quests_;
    // Once set, a later change of completeEvent no longer reaches quests_.
    bool questsBuilt_ = false;
};

using RecurringEventWrapper = kestrel::util::RListWrapper<RecurringEvent>;

// The timetable and the rotation are kept apart: Timing gives the periods, Events the entries to
// fill them.
class IRecurringEventFeature {
  public:
    virtual ~IRecurringEventFeature() = default;
    virtual const IEventTiming& Timing() const = 0;
    // The level for entries that don't override it. With 12 here, an entry overriding it with 15
    // plays at 15 and the others at 12.
    virtual int NormalizedDiceLevel() const = 0;
    // The rotation, in order; the record keeps each entry in place for the whole run.
    virtual std::vector<IRecurringEvent*> Events() = 0;
    virtual const std::string& ShortId() const = 0;
};

class RecurringEventFeature : public RunewardLiveFeature, public IRecurringEventFeature {
  public:
    const IEventTiming& Timing() const override { return timing; }
    int NormalizedDiceLevel() const override { return normalizedDiceLevel; }
    std::vector<IRecurringEvent*> Events() override;
    const std::string& ShortId() const override { return shortId; }

    std::string shortId;
    EventTiming timing;
    int normalizedDiceLevel = 0;
    // Events hands out addresses into this list, so adding or removing entries during a run could
    // leave those pointers dangling.
    RecurringEventWrapper events;
};

// The short key of an event's episode; empty without one.
std::string EpisodeKeyOf(const IRecurringEvent& event);

}  // namespace Harrowdel
