// What the game data reads of the player record. The record belongs to the player area, which the game data must
// not see, so the record answers through this face.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/util/time_values.h"
#include "game/data/dice_record.h"
#include "game/data/feature_records.h"
#include "game/data/progression.h"

namespace Harrowdel {

class IPlayerFacts {
  public:
    virtual ~IPlayerFacts() = default;
    virtual int PlayerLevelValue() const = 0;
    virtual int EnergyValue() const = 0;
    virtual int LoginCount() const = 0;
    // The message of that id and period (or index) has been marked read.
    virtual bool HasReadMessage(const std::string& messageId, int index) const = 0;
    virtual const Progression& ProgressionValue() const = 0;
    virtual const std::vector<std::shared_ptr<Dice>>& DiceList() const = 0;
    virtual kestrel::util::DateTime TimeOfCreation() const = 0;
    // The first die of that type name (only an owned one when asked), or null.
    virtual std::shared_ptr<Dice> FindDice(const std::string& name, bool onlyUnlocked) const = 0;
    // The maximum energy of the player's level.
    virtual int GetMaxEnergy(const IPlayerLevelsFeature& levels) const = 0;
};

}  // namespace Harrowdel
