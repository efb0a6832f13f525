// Scripted rolls as tutorials read them off the level's dice.
#pragma once

#include <optional>
#include <vector>

#include "game/data/board_records.h"
#include "game/dice/dice_view.h"

namespace Harrowdel {

// The face each die shows (none for a die without a face), in the dice's order.
std::vector<std::optional<FaceType>> ShownFaces(const std::vector<plat::Ref<IDiceView>>& dice);

// The indices of the dice the roll raises: explicit rolls name them, wishes pick the dice that show their face.
std::vector<int> ForceRollHighlights(const IForceRoll& roll, const std::vector<plat::Ref<IDiceView>>& dice);

}  // namespace Harrowdel
