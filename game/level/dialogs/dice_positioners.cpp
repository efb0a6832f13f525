/*
 * Writes a positioner as text.
 */
#include "game/level/dialogs/dice_positioners.h"

#include <fmt/format.h>

#include "platform/core/codec.h"

namespace Harrowdel {

std::string GenericDicePositioner::ToString() const {
    // The number stays when no registered name matches; if several names share the value, the last
    // one listed wins.
    std::string name = std::to_string(static_cast<int>(positionId));
    if (const auto* names = plat::EnumNames(typeid(DicePosition)))
        for (const auto& [text, value] : *names)
            if (value == static_cast<std::int64_t>(positionId)) name = text;
    return fmt::format("{0}: {1}", "GenericDicePositioner", name);
}

}  // namespace Harrowdel
