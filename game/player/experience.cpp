/*
 * Turns experience into levels by paying each next level's requirement from the player-level
 * table, and writes the outcome to the player's record. AddExperience works the result out with
 * GetLevelUpInfo, stores the remainder, then climbs one level at a time through AddLevels, which
 * grants energy and rolls and raises the signal. The table arrives through a promise and is used
 * without a check, so level queries and changes have to wait until it has resolved.
 */
#include "game/player/experience.h"

namespace Harrowdel {

Experience::Experience(SyncedPlayer player, PlayerLevelsPromise levels, plat::Ref<IInventoryController> inventory,
                       plat::Ref<PlayerLevelChangeSignal> levelChanged)
    : player(std::move(player)), inventoryController(std::move(inventory)), levelChanged(std::move(levelChanged)) {
    levels->Then(this, [this](const plat::Ref<PlayerLevelsFeature>& table) { playerLevels = table; });
}

ExperienceLevelUpInfo Experience::GetLevelUpInfo(int xpAddition) const {
    return GetLevelUpInfo(Record().playerLevel, Record().experience, xpAddition, Record().energy);
}

// Changes nothing, so it also serves as a preview. From level 3 with 80 experience, adding 150
// gives 230; if level 4 needs 100 and level 5 needs 200, the result is level 4 with 130 left.
ExperienceLevelUpInfo Experience::GetLevelUpInfo(int startLevel, int startXp, int xpAddition,
                                                 int originalEnergy) const {
    ExperienceLevelUpInfo info;
    info.fromLevel = startLevel;
    info.toLevel = startLevel;
    if (IsMaxLevelReached()) return info;
    // A negative addition stops at zero experience and never lowers the level.
    int xp = std::max(0, startXp + xpAddition);
    int level = startLevel;
    int top = playerLevels->LevelCount();
    while (level < top && xp >= Required(level + 1)) {
        xp -= Required(level + 1);
        ++level;
    }
    info.toLevel = level;
    info.xpReminded = xp;
    info.originalEnergy = level > startLevel ? originalEnergy : 0;
    return info;
}

ExperienceLevelUpInfo Experience::AddExperience(int amount, bool save) {
    ExperienceLevelUpInfo info = GetLevelUpInfo(amount);
    // Stored before the levels are added, because AddLevels clears the experience on reaching the
    // last level and that zero has to stand.
    Record().experience = info.xpReminded;
    // An addition that covers several levels raises the player through each of them, so every level's energy and
    // rolls are granted and the experience left belongs to the level reached.
    for (int level = info.fromLevel; level < info.toLevel; ++level) AddLevels(1, false);
    if (save) player->Save(nullptr);
    info.playerLevel = &playerLevels->GetLevel(Record().playerLevel);
    return info;
}

// Grants only the row of the level reached: from level 5, an amount of 3 gives level 8's energy
// and rolls alone. A negative amount lowers the level, to 1 at the least, and takes no grants
// back.
void Experience::AddLevels(int amount, bool resetXp) {
    int from = Record().playerLevel;
    int top = playerLevels->LevelCount();
    int level = from + amount;
    if (level < 1) level = 1;
    if (level >= top) level = top;
    // Written before IsMaxLevelReached is asked below, since that reads the level from the record.
    Record().playerLevel = level;
    if (amount >= 1) {
        const PlayerLevel& row = playerLevels->GetLevel(level);
        if (IsMaxLevelReached()) Record().experience = 0;
        inventoryController->AddEnergy(row.EnergyIncrease(), ResourceSource::LEVELUP);
        Record().freeGachaRolls += row.FreeGachaRolls();
    }
    if (resetXp) Record().experience = 0;
    LevelChanged(from, level);
}

std::vector<int> Experience::DiceSlotLevels() const {
    std::vector<int> levels;
    for (int slot = 0; slot < 6; ++slot) levels.push_back(playerLevels->GetMinimumLevelForDiceSlot(slot));
    return levels;
}

bool Experience::IsDiceSlotOpenForLevel(int level, int diceSlot) const {
    return level >= playerLevels->GetMinimumLevelForDiceSlot(diceSlot);
}

int Experience::TotalExperience() const {
    return GetTotalXpRequiredForLevel(Record().playerLevel) + Record().experience;
}

int Experience::GetTotalXpRequiredForLevel(int level) const {
    if (level < 2) return 0;
    int total = 0;
    for (int k = 1; k <= level; ++k) total += Required(k);
    return total;
}

int Experience::GetXpRequiredForLevel(int level) const {
    return level < 1 ? 0 : Required(level);
}

// Mirrors the loop in GetLevelUpInfo, starting at level 1 with nothing spent. With 100 needed for
// level 2 and 150 for level 3, a total of 260 reaches level 3.
int Experience::GetLevelForTotalXp(int xp) const {
    int level = 1;
    int top = playerLevels->LevelCount();
    while (level < top && xp >= Required(level + 1)) {
        xp -= Required(level + 1);
        ++level;
    }
    return level;
}

bool Experience::IsMaxLevelForTotalXp(int xp) const {
    return GetLevelForTotalXp(xp) == playerLevels->LevelCount();
}

int Experience::GetXpRemainder(int totalXp) const {
    return totalXp - GetTotalXpRequiredForLevel(GetLevelForTotalXp(totalXp));
}

void Experience::LevelChanged(int from, int to) {
    if (levelChanged) levelChanged->Dispatch(from, to);
}

}  // namespace Harrowdel
