// The timed features behind the level start's activities: each adapter reads its feature's service as the level
// starts, so that a level started with nothing of it running names nothing.
#pragma once

#include "game/app/level/level_activities.h"
#include "game/player/player.h"
#include "game/player/syncable_interfaces.h"
#include "game/timed/daily/daily_level_service.h"
#include "game/timed/events/recurring_event_service.h"
#include "game/timed/events/special_event_service.h"
#include "game/timed/side_missions/side_missions_service.h"
#include "platform/core/object.h"

namespace Harrowdel {

// Asks for today's level at each call and keeps no copy, so the name and the progress come from
// the same day's entry. A null status counts as no level today.
class DailyLevelActivity : public plat::Object, public IDailyLevelActivity {
  public:
    explicit DailyLevelActivity(plat::Ref<IDailyLevelStatus> status) : status_(std::move(status)) {}
    bool StartedActivity(std::string& name, int& progress) override;

  private:
    plat::Ref<IDailyLevelStatus> status_;
};

// The service is optional: the level context passes whatever its lookup finds, and a null one
// reads as no event running.
class SpecialEventActivity : public plat::Object, public ISpecialEventActivity {
  public:
    explicit SpecialEventActivity(plat::Ref<ISpecialEventService> service) : service_(std::move(service)) {}
    bool StartedActivity(std::string& name, int& progress) override;

  private:
    plat::Ref<ISpecialEventService> service_;
};

// Keeps nothing of the event itself. A null service and a service without a current event give the
// same answer, false.
class RecurringEventActivity : public plat::Object, public IRecurringEventActivity {
  public:
    explicit RecurringEventActivity(plat::Ref<IRecurringEventService> service) : service_(std::move(service)) {}
    bool StartedActivity(std::string& name, int& progress) override;

  private:
    plat::Ref<IRecurringEventService> service_;
};

// The one adapter with two sources, the service for the chosen mission and the player for its
// progress; either may be null.
class SideMissionActivity : public plat::Object, public ISideMissionActivity {
  public:
    SideMissionActivity(plat::Ref<SideMissions::ISideMissionsService> service,
                        plat::Ref<kestrel::sync::ISyncable<Player>> player)
        : service_(std::move(service)), player_(std::move(player)) {}
    bool StartedActivity(std::string& name, int& progress) override;

  private:
    plat::Ref<SideMissions::ISideMissionsService> service_;
    // Holds the syncable, not the record, so each call reads the data it has then.
    plat::Ref<kestrel::sync::ISyncable<Player>> player_;
};

}  // namespace Harrowdel
