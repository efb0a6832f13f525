// The challenger of a level: the executor of its challenge, which may replace occupants while the grid fills.
#pragma once

#include <optional>

#include "framework/util/coordinate.h"
#include "game/data/board_records.h"
#include "game/data/tile_occupant_settings.h"
#include "game/level/core/level_views_fwd.h"
#include "platform/core/object.h"

namespace Harrowdel {

class IOccupantReplacer {
  public:
    virtual ~IOccupantReplacer() = default;
    // A replacement occupant made at the cell, or none to keep the occupant.
    virtual plat::Ref<ITileOccupantView> ReplaceFor(const plat::Ref<ITileOccupantView>& occupant,
                                                    kestrel::geom::Coordinate coord) = 0;
    // The settings to place instead, or nothing to keep them; an empty handle places nothing.
    virtual std::optional<TileOccupantSettingsHandle> ReplaceFor(const ITileOccupantSettings& settings) = 0;
};

// Made once per level scene for the level's challenge.
class ILevelChallenger : public virtual IOccupantReplacer {
  public:
    virtual plat::Ref<ILevelChallenge> ChallengeBase() const = 0;
};

}  // namespace Harrowdel
