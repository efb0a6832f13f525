/*
 * Four adapters answer the same question from different services: what runs now, and how far the
 * player is in it. Each one finishes its checks before it writes, so on false the caller's name
 * and progress keep their old values.
 */
#include "game/app/level/level_activity_sources.h"

#include "game/app/level/level_start.h"

namespace Harrowdel {

bool DailyLevelActivity::StartedActivity(std::string& name, int& progress) {
    IDailyLevel* today = status_ ? status_->Today() : nullptr;
    if (!today) return false;
    name = DayName(today->GetDayOfWeek());
    progress = status_->GetProgress(*today);
    return true;
}

bool SpecialEventActivity::StartedActivity(std::string& name, int& progress) {
    plat::Ref<ISpecialEventFeature> active = service_ ? service_->ActiveEvent() : nullptr;
    if (!active) return false;
    name = active->ShortId();
    // Needs the name filled just above, as the progress is looked up by that id.
    progress = service_->GetProgress(name);
    return true;
}

bool RecurringEventActivity::StartedActivity(std::string& name, int& progress) {
    if (!service_ || !service_->Current()) return false;
    name = service_->CurrentEventId();
    progress = service_->Progression();
    return true;
}

bool SideMissionActivity::StartedActivity(std::string& name, int& progress) {
    const SideMissions::ISideMission* mission = service_ ? service_->GetSelectedMission() : nullptr;
    const Player* record = player_ ? player_->Data().get() : nullptr;
    // A chosen mission isn't enough: its progress lives in the player's record.
    if (!mission || !record) return false;
    name = mission->Name();
    progress = SideMissionProgress(*record, name);
    return true;
}

}  // namespace Harrowdel
