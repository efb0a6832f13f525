// A level's strength for a team of dice: the number the level's monsters are scaled against, and the record built
// from it. The meta scene asks it for every difficulty choice.
#pragma once

#include <vector>

#include "game/data/board_records.h"
#include "game/level/core/level_views_fwd.h"
#include "platform/core/object.h"

namespace Harrowdel {

class ILevelStrength;
class LevelMeta;

class ILevelBalancer {
  public:
    virtual ~ILevelBalancer() = default;
    virtual plat::Ref<ILevelStrength> CalculateLevelStrength(const plat::Ref<LevelMeta>& level,
                                                             const std::vector<plat::Ref<IDiceView>>& dice,
                                                             const std::vector<ElementType>* fortuneFavors,
                                                             float extraStrengthMultiplier, float levelNormalizer) = 0;
    // -1 when the balancer normalises no dice level.
    virtual int NormalizedDiceLevel() const = 0;
};

}  // namespace Harrowdel
