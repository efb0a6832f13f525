// The special events: which dated event runs now or comes next, the countdowns to their starts and ends, and the
// player's progression in each (the difficulties completed in order, by event id). The progression changes travel
// with the next save of the player record.
#pragma once

#include <vector>

#include "framework/backend/identity/server_time.h"
#include "framework/util/countdown.h"
#include "game/data/meta_settings.h"
#include "game/player/player.h"
#include "game/player/sync/player_loader.h"
#include "game/timed/events/event_features.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class ISpecialEventService {
  public:
    virtual ~ISpecialEventService() = default;
    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
    // The running event, none below the daily levels' unlock.
    virtual plat::Ref<ISpecialEventFeature> ActiveEvent() = 0;
    // The event's entry; a missing one is created with 0.
    virtual int GetProgress(const std::string& eventId) = 0;
    virtual void Progress(const std::string& eventId) = 0;
    // The nearest event still to start; none while one is active.
    virtual plat::Ref<ISpecialEventFeature> NextEvent() = 0;
    virtual void SetProgress(const std::string& eventId, int progress) = 0;
    // Counts down to the event's start or end; none once it is over.
    virtual plat::Ref<kestrel::util::ICounter> GetEventCounter(const ISpecialEventFeature& specialEvent) = 0;
};

class SpecialEventService : public plat::Object, public ISpecialEventService {
  public:
    using SyncablePlayer = kestrel::sync::ISyncable<Player>;

    SpecialEventService(plat::Ref<kestrel::util::ICountdownService> countdowns,
                        plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> serverTime,
                        plat::Ref<plat::Promise<std::vector<plat::Ref<ISpecialEventFeature>>>> events,
                        plat::Ref<plat::Promise<plat::Ref<SyncablePlayer>>> player,
                        plat::Ref<plat::Promise<plat::Ref<IMetaSettings>>> metaSettings);

    plat::Ref<plat::Promise<>> Ready() const override { return ready_; }
    plat::Ref<ISpecialEventFeature> ActiveEvent() override;
    int GetProgress(const std::string& eventId) override;
    void Progress(const std::string& eventId) override;
    plat::Ref<ISpecialEventFeature> NextEvent() override;
    void SetProgress(const std::string& eventId, int progress) override;
    plat::Ref<kestrel::util::ICounter> GetEventCounter(const ISpecialEventFeature& specialEvent) override;

    // An event's start or end: an end tells the event's listeners and empties the cache, which the next request
    // fills again from the records.
    void OnEventChange(const plat::Ref<ISpecialEventFeature>& specialEvent, bool start);

  private:
    void FillActiveEvents(std::vector<plat::Ref<ISpecialEventFeature>>& result);
    std::string KeyOf(const ISpecialEventFeature& specialEvent) const;

    plat::Ref<kestrel::util::ICountdownService> countdowns_;
    plat::Ref<kestrel::network::IServerTime> serverTime_;
    std::vector<plat::Ref<ISpecialEventFeature>> allEvents_;
    plat::Ref<SyncablePlayer> player_;
    plat::Ref<IMetaSettings> metaSettings_;
    plat::Ref<plat::Promise<>> ready_;
    std::vector<plat::Ref<ISpecialEventFeature>> activeEvents_;
};

}  // namespace Harrowdel
