// The dice positioner of a level whose parameters name none: the player's team of the map.
// TODO(dice): the hard-mode team, with the rest of the pre-level positioners.
#pragma once

#include "game/data/dice_record.h"
#include "game/data/level_parameters.h"
#include "platform/core/object.h"

namespace Harrowdel {

class DefaultDicePositioner : public plat::Object, public IDicePositioner {
  public:
    int GetPosition(const Dice& dice) const override { return dice.GetPosition(DicePosition::SagaMap); }
    void SetPosition(Dice& dice, int slot) const override { dice.SetPosition(DicePosition::SagaMap, slot); }
};

}  // namespace Harrowdel
