// Where a die's slot in a team is kept: the map's team uses the die's main position, every other team kind the
// position stored for that kind.
#pragma once

#include <string>

#include "game/data/dice_record.h"
#include "game/data/level_parameters.h"
#include "platform/core/object.h"

namespace Harrowdel {

class DefaultDicePositioner : public plat::Object, public IDicePositioner {
  public:
    int GetPosition(const Dice& dice) const override { return dice.Position(); }
    void SetPosition(Dice& dice, int slot) const override { dice.SetPosition(slot); }
};

class GenericDicePositioner : public plat::Object, public IDicePositioner {
  public:
    explicit GenericDicePositioner(DicePosition positionId) : positionId(positionId) {}

    int GetPosition(const Dice& dice) const override { return dice.GetPosition(positionId); }
    void SetPosition(Dice& dice, int slot) const override { dice.SetPosition(positionId, slot); }
    DicePosition PositionId() const { return positionId; }
    // "GenericDicePositioner: <team kind>".
    std::string ToString() const;

  private:
    DicePosition positionId;
};

}  // namespace Harrowdel
