// The player's level and the experience within it: level-ups against the player-level table, the energy and free
// rolls each new level grants, and the totals and team-slot levels that the views ask for.
#pragma once

#include <vector>

#include "game/data/feature_records.h"
#include "game/player/inventory.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"

namespace Harrowdel {

// Raised with the old and the new level whenever levels are added, so that what shows the player's level beyond
// this record (the public profile) can follow it.
class PlayerLevelChangeSignal : public plat::Signal<int, int> {};

class IExperience {
  public:
    virtual ~IExperience() = default;
    virtual ExperienceLevelUpInfo GetLevelUpInfo(int xpAddition) const = 0;
    virtual ExperienceLevelUpInfo GetLevelUpInfo(int startLevel, int startXp, int xpAddition,
                                                 int originalEnergy) const = 0;
    virtual ExperienceLevelUpInfo AddExperience(int amount, bool save) = 0;
    virtual void AddLevels(int amount, bool resetXp) = 0;
    virtual int CurrentLevel() const = 0;
    virtual int CurrentExperience() const = 0;
    virtual int RequiredToNextLevel() const = 0;
    virtual int EnergyToXpRatio() const = 0;
    virtual bool IsMaxLevelReached() const = 0;
    // The lowest level that opens each of the six team slots.
    virtual std::vector<int> DiceSlotLevels() const = 0;
    virtual bool IsDiceSlotOpenForLevel(int level, int diceSlot) const = 0;
    virtual int TotalExperience() const = 0;
    virtual int GetTotalXpRequiredForLevel(int level) const = 0;
    virtual int GetXpRequiredForLevel(int level) const = 0;
    virtual int GetLevelForTotalXp(int xp) const = 0;
    virtual bool IsMaxLevelForTotalXp(int xp) const = 0;
    virtual int GetXpRemainder(int totalXp) const = 0;
    virtual void LevelChanged(int from, int to) = 0;
};

class Experience : public plat::Object, public IExperience {
  public:
    Experience(SyncedPlayer player, PlayerLevelsPromise levels, plat::Ref<IInventoryController> inventory,
               plat::Ref<PlayerLevelChangeSignal> levelChanged);

    ExperienceLevelUpInfo GetLevelUpInfo(int xpAddition) const override;
    ExperienceLevelUpInfo GetLevelUpInfo(int startLevel, int startXp, int xpAddition,
                                         int originalEnergy) const override;
    ExperienceLevelUpInfo AddExperience(int amount, bool save) override;
    void AddLevels(int amount, bool resetXp) override;
    int CurrentLevel() const override { return Record().playerLevel; }
    int CurrentExperience() const override { return Record().experience; }
    // What the next level needs: its own row's requirement; none at the last level.
    int RequiredToNextLevel() const override { return IsMaxLevelReached() ? 0 : Required(Record().playerLevel + 1); }
    int EnergyToXpRatio() const override { return playerLevels->EnergyToXpRatio(); }
    bool IsMaxLevelReached() const override { return Record().playerLevel >= playerLevels->LevelCount(); }
    std::vector<int> DiceSlotLevels() const override;
    bool IsDiceSlotOpenForLevel(int level, int diceSlot) const override;
    int TotalExperience() const override;
    int GetTotalXpRequiredForLevel(int level) const override;
    int GetXpRequiredForLevel(int level) const override;
    int GetLevelForTotalXp(int xp) const override;
    bool IsMaxLevelForTotalXp(int xp) const override;
    int GetXpRemainder(int totalXp) const override;
    void LevelChanged(int from, int to) override;

  private:
    int Required(int level) const { return playerLevels->GetRequiredExperience(level); }

    // The record of the run: the synced record's data, read at each use.
    Player& Record() const { return *player->Data(); }

    SyncedPlayer player;
    plat::Ref<PlayerLevelsFeature> playerLevels;
    plat::Ref<IInventoryController> inventoryController;
    plat::Ref<PlayerLevelChangeSignal> levelChanged;
};

}  // namespace Harrowdel
