// The recurring event: a rotation of weekly events on one timetable. Each period makes one event of the rotation
// current, by the period's number; the player's progression (the difficulties completed in order) belongs to the
// event it was made in and starts again at 0 when the period turns.
#pragma once

#include <string>

#include "framework/backend/identity/server_time.h"
#include "framework/util/countdown.h"
#include "game/player/local/player_state_migrations.h"
#include "game/player/player.h"
#include "game/player/sync/player_loader.h"
#include "game/timed/events/event_features.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IRecurringEventService : public IRecurringEventNames {
  public:
    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
    // The event the player's progression belongs to, after bringing the record up to the current period; null
    // only for a rotation without events.
    virtual IRecurringEvent* Current() = 0;
    // The event after the one the period selects, wrapping to the first.
    virtual IRecurringEvent* Next() = 0;
    virtual plat::Ref<IRecurringEventFeature> RecurringEvents() const = 0;
    // Counts down to the end of the current period.
    virtual plat::Ref<kestrel::util::ICounter> GetEventCounter() = 0;
    virtual std::string CurrentEventId() = 0;
    virtual plat::Ref<IQuest> CompletionQuest() = 0;
    virtual int Progression() = 0;
    int CurrentPeriod() const override = 0;
};

class RecurringEventService : public plat::Object, public IRecurringEventService {
  public:
    using SyncablePlayer = kestrel::sync::ISyncable<Player>;

    RecurringEventService(plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> serverTime,
                          plat::Ref<plat::Promise<plat::Ref<IRecurringEventFeature>>> feature,
                          plat::Ref<plat::Promise<plat::Ref<SyncablePlayer>>> player,
                          plat::Ref<kestrel::util::ICountdownService> countdowns);

    plat::Ref<plat::Promise<>> Ready() const override { return ready_; }
    IRecurringEvent* Current() override;
    IRecurringEvent* Next() override;
    plat::Ref<IRecurringEventFeature> RecurringEvents() const override { return feature_; }
    plat::Ref<kestrel::util::ICounter> GetEventCounter() override;
    std::string CurrentEventId() override;
    plat::Ref<IQuest> CompletionQuest() override;
    int Progression() override;
    int CurrentPeriod() const override;
    std::string EventEpisodeKey(int index) const override;

  private:
    void Refresh();
    Harrowdel::Progression* Record() const;

    plat::Ref<kestrel::network::IServerTime> serverTime_;
    plat::Ref<IRecurringEventFeature> feature_;
    plat::Ref<SyncablePlayer> player_;
    plat::Ref<kestrel::util::ICountdownService> countdowns_;
    plat::Ref<plat::Promise<>> ready_;
};

}  // namespace Harrowdel
