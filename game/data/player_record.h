// What the game data reads of the player record: energy, level, progress, dice, logins, creation time and read
// messages. The record itself, its saving and its modification belong to the player state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/util/time_values.h"
#include "game/data/board_records.h"
#include "game/data/feature_records.h"
#include "game/data/progression.h"

namespace Harrowdel {

struct GameResources {
    int gold = 0;
    int diamonds = 0;
};

// Resources that a message grants.
struct ResourceReward {
    int diamonds = 0;
    int gold = 0;
};

// A message marked read, by id and index.
struct ReadMessage {
    std::string id;
    int index = 0;
};

struct Player {
    std::string Id;
    int energy = 0;
    // Milliseconds since 1970-01-01 UTC.
    std::int64_t lastEnergyUpdate = 0;
    int playerLevel = 1;
    Progression progression;
    std::vector<Dice> dice;
    int logins = 0;
    kestrel::util::DateTime timeOfCreation;
    std::vector<ReadMessage> readMessages;

    // The maximum energy of the player's level, clamped into the table.
    int GetMaxEnergy(const IPlayerLevelsFeature& levels) const { return levels.GetLevel(playerLevel).MaxEnergy(); }
    // The first die of that type name (only an owned one when asked), or null.
    const Dice* FindDice(const std::string& name, bool onlyUnlocked) const {
        for (auto& die : dice)
            if (die.type == name && (!onlyUnlocked || die.evolution > 0)) return &die;
        return nullptr;
    }
    bool HasReadMessage(const std::string& id, int index) const {
        for (auto& read : readMessages)
            if (read.id == id && read.index == index) return true;
        return false;
    }
};

}  // namespace Harrowdel
