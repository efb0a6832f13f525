// The level scene's lists of occupant overrides and replace groups: the start command fills them from the run and
// the episode, the occupant creator reads them. One list of each per scene, shared by value.
#pragma once

#include <memory>
#include <vector>

#include "game/data/tile_occupant_settings.h"

namespace Harrowdel {

using OccupantOverrideList = std::shared_ptr<std::vector<OccupantOverride>>;
using OccupantReplaceGroupList = std::shared_ptr<std::vector<OccupantReplaceGroup>>;

}  // namespace Harrowdel
