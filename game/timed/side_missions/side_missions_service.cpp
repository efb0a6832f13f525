/*
 * Joins two promises, for the missions' settings and for the player record, into one readiness,
 * then answers from both: the settings say which missions exist, the record how far the player has
 * come in them. Progress is looked up anew on each call; only the selection is remembered, with
 * the progress noted when it was made. Until the inputs arrive the lookups find no missions and no
 * progress, so their answers mean something only after Ready has resolved.
 */
#include "game/timed/side_missions/side_missions_service.h"

#include <memory>
#include <stdexcept>

namespace Harrowdel::SideMissions {

SideMissionsService::SideMissionsService(plat::Ref<plat::Promise<plat::Ref<ISideMissionsFeature>>> feature,
                                         plat::Ref<plat::Promise<plat::Ref<SyncablePlayer>>> player) {
    // Shared, since the two handlers hold copies of the lambda and have to count down the same
    // number.
    auto waiting = std::make_shared<int>(2);
    auto arrived = [this, waiting] {
        if (--*waiting == 0 && ready_->IsPending()) ready_->Resolve();
    };
    auto failed = [this](const plat::Error& error) {
        // If both inputs fail, the second failure finds the promise settled and is dropped.
        if (ready_->IsPending()) ready_->ReportFail(error);
    };
    feature->Then(this, [this, arrived](const plat::Ref<ISideMissionsFeature>& value) {
        // Stored before the countdown, so that whoever waits on Ready finds the value in place.
        feature_ = value;
        arrived();
    });
    feature->Fail(this, failed);
    player->Then(this, [this, arrived](const plat::Ref<SyncablePlayer>& value) {
        player_ = value;
        arrived();
    });
    player->Fail(this, failed);
}

std::vector<const ISideMission*> SideMissionsService::Missions() const {
    std::vector<const ISideMission*> missions;
    if (feature_) feature_->GetMissions(missions);
    return missions;
}

ProgressRequirement SideMissionsService::FirstUnlockLevel() const {
    const std::vector<const ISideMission*> missions = Missions();
    if (missions.empty()) throw std::logic_error("SideMissionsService.FirstUnlockLevel: no side missions");
    const ISideMission* first = missions.front();
    for (const ISideMission* mission : missions)
        if (mission->Requirement().level < first->Requirement().level) first = mission;
    return first->Requirement();
}

bool SideMissionsService::HasNewMissions() const {
    for (const ISideMission* mission : Missions())
        if (IsUnlocked(*mission) && GetProgress(*mission) < 0) return true;
    return false;
}

bool SideMissionsService::HasAdvancedProgress() const {
    // Noted 4 at selection and 5 now gives true; once the selection is cleared the answer is
    // false, whatever was noted.
    return selectedMission_ && GetProgress(*selectedMission_) > selectedMissionProgress_;
}

const ISideMission* SideMissionsService::FindSideMission(ElementType element) const {
    for (const ISideMission* mission : Missions())
        if (mission->FortunesFavor().IsActive(element)) return mission;
    return nullptr;
}

void SideMissionsService::GetMissions(bool onlyUnlocked, std::vector<const ISideMission*>& result) const {
    result.clear();
    for (const ISideMission* mission : Missions())
        if (!onlyUnlocked || IsUnlocked(*mission)) result.push_back(mission);
}

bool SideMissionsService::IsUnlocked(const ISideMission& mission) const {
    const Player* record = Record();
    const ProgressRequirement& requirement = mission.Requirement();
    // Reaching the level is enough: a requirement of 10 opens at a total of 10. Without a record
    // every mission is locked.
    return record && record->progression.GetTotalProgress(requirement.mode) >= requirement.level;
}

int SideMissionsService::GetProgress(const ISideMission& mission) const {
    if (const Player* record = Record())
        for (const Player::SideMissionProgress& entry : record->sideMissions)
            if (entry.name && *entry.name == mission.Name()) return entry.progress;
    return -1;
}

int SideMissionsService::GetLevelProgress(const ISideMission& mission) const {
    return mission.ProgressToLevelSteps(GetProgress(mission));
}

void SideMissionsService::ChangeProgress(const ISideMission& mission, int modification) {
    if (!player_ || !player_->Data()) return;
    std::vector<Player::SideMissionProgress>& entries = player_->Data()->sideMissions;
    for (Player::SideMissionProgress& entry : entries)
        if (entry.name && *entry.name == mission.Name()) {
            entry.progress += modification;
            return;
        }
    // A first change of 1 stores 0, after which HasNewMissions passes the mission over; a change
    // of 0 would store -1 and leave it new.
    entries.push_back({mission.Name(), -1 + modification});
}

void SideMissionsService::SetSelectedMissionAndLevel(const ISideMission* mission, int levelIndex) {
    selectedMission_ = mission;
    selectedLevelIndex_ = levelIndex;
    // Taken afresh on selection, so choosing the mission again after a win turns
    // HasAdvancedProgress back to false.
    selectedMissionProgress_ = mission ? GetProgress(*mission) : -1;
}

void SideMissionsService::GetSelectedMissionAndLevel(const ISideMission*& mission, int& levelIndex) const {
    mission = selectedMission_;
    levelIndex = selectedLevelIndex_;
}

}  // namespace Harrowdel::SideMissions
