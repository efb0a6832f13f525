// The Wyrdlot, the dice gacha: it prepares rolls with every possible outcome and its weight, and draws, charges and
// grants a roll when the player pays. Saving the player record after a roll is the caller's.
#pragma once

#include <memory>
#include <vector>

#include "framework/io/resource_handle.h"
#include "game/gacha/gacha_roll.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IGachaService {
  public:
    // The roll count from which the opening is over and the element of the day is shown.
    static constexpr int NUMSCRIPTEDDICE = 6;

    virtual ~IGachaService() = default;
    // Diamonds for one roll when no free roll is left.
    virtual int PriceToRoll() const = 0;
    // The player record's free rolls.
    virtual int FreeRolls() const = 0;
    // Draws the roll's outcome into Chosen, spends a free roll or the price and grants the outcome and the bonus;
    // false when nothing could be drawn or the price was not paid (the diamond shop may then open).
    virtual bool Hunt(GachaRollInfo& roll) = 0;
    // A new roll with more than minItems outcomes whenever it has any (every outcome is repeated alike).
    virtual std::shared_ptr<GachaRollInfo> GenerateRoll(int minItems) = 0;
    // Resolved once the catalogue, the player record and the gacha settings are known.
    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
    // Whether a roll would have anything to give.
    virtual bool CanGacha() = 0;
    // The teaser templates of the dice boosted today, as the last prepared roll found them.
    virtual const std::vector<kestrel::io::PrefabHandle<>>& BoostPreviews() const = 0;
    // The dice records from which the element of the day is shown.
    virtual int NumScriptedDice() const { return NUMSCRIPTEDDICE; }
};

}  // namespace Harrowdel
