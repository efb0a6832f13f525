// Breaks a flat picture into Voronoi chunk objects that callers then throw apart: a lost health icon, a collapsing
// monster, an occupant's frame. The creator lives with the chunks it builds, in the effects.
#pragma once

#include "game/effects/fracture_creator.h"
