// The side missions (the adventures): one fixed chain of levels per element, each with its own episode. The service
// reads the missions from their settings record and keeps the player's place in each, one number per mission in the
// player record; it also holds the mission and level chosen in the hub, for the trip into the level and back.
#pragma once

#include <string>
#include <vector>

#include "game/data/side_missions_feature.h"
#include "game/player/player.h"
#include "game/player/syncable_interfaces.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"

namespace Harrowdel::SideMissions {

class ISideMissionsService {
  public:
    virtual ~ISideMissionsService() = default;
    // Settles once the missions and the player record have arrived; the first failure fails it.
    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
    // The smallest requirement of all missions, the first in list order on a tie; the adventures open there.
    virtual ProgressRequirement FirstUnlockLevel() const = 0;
    // Whether an unlocked mission has never been listed in the hub.
    virtual bool HasNewMissions() const = 0;
    // Whether the selected mission has moved on since its level was chosen.
    virtual bool HasAdvancedProgress() const = 0;
    // The first mission whose favoured elements hold the element, or none.
    virtual const ISideMission* FindSideMission(ElementType element) const = 0;
    virtual void GetMissions(bool onlyUnlocked, std::vector<const ISideMission*>& result) const = 0;
    virtual bool IsUnlocked(const ISideMission& mission) const = 0;
    // The expanded steps passed; -1 for a mission never listed.
    virtual int GetProgress(const ISideMission& mission) const = 0;
    // The mission's levels won.
    virtual int GetLevelProgress(const ISideMission& mission) const = 0;
    // Adds to the mission's progress, starting a missing one at -1; the caller saves.
    virtual void ChangeProgress(const ISideMission& mission, int modification) = 0;
    virtual void ClearSelectedMissionAndLevel() = 0;
    virtual void SetSelectedMissionAndLevel(const ISideMission* mission, int levelIndex) = 0;
    virtual const ISideMission* GetSelectedMission() const = 0;
    virtual void GetSelectedMissionAndLevel(const ISideMission*& mission, int& levelIndex) const = 0;
};

class SideMissionsService : public plat::Object, public ISideMissionsService {
  public:
    using SyncablePlayer = kestrel::sync::ISyncable<Player>;

    SideMissionsService(plat::Ref<plat::Promise<plat::Ref<ISideMissionsFeature>>> feature,
                        plat::Ref<plat::Promise<plat::Ref<SyncablePlayer>>> player);

    plat::Ref<plat::Promise<>> Ready() const override { return ready_; }
    ProgressRequirement FirstUnlockLevel() const override;
    bool HasNewMissions() const override;
    bool HasAdvancedProgress() const override;
    const ISideMission* FindSideMission(ElementType element) const override;
    void GetMissions(bool onlyUnlocked, std::vector<const ISideMission*>& result) const override;
    bool IsUnlocked(const ISideMission& mission) const override;
    int GetProgress(const ISideMission& mission) const override;
    int GetLevelProgress(const ISideMission& mission) const override;
    void ChangeProgress(const ISideMission& mission, int modification) override;
    void ClearSelectedMissionAndLevel() override { selectedMission_ = nullptr; }
    void SetSelectedMissionAndLevel(const ISideMission* mission, int levelIndex) override;
    const ISideMission* GetSelectedMission() const override { return selectedMission_; }
    void GetSelectedMissionAndLevel(const ISideMission*& mission, int& levelIndex) const override;

  private:
    std::vector<const ISideMission*> Missions() const;
    const Player* Record() const { return player_ ? player_->Data().get() : nullptr; }

    plat::Ref<ISideMissionsFeature> feature_;
    plat::Ref<SyncablePlayer> player_;
    // A mission of the feature record, which lives as long as the service holds it.
    const ISideMission* selectedMission_ = nullptr;
    int selectedLevelIndex_ = 0;
    int selectedMissionProgress_ = -1;
    plat::Ref<plat::Promise<>> ready_ = plat::MakePromise<>();
};

}  // namespace Harrowdel::SideMissions
