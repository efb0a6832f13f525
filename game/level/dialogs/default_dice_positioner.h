// The dice positioner of a level whose parameters name none: the player's team of the map. A level entered through
// the pre-level dialog always names its team (on the hard map, the team of the level's block of five), so this
// serves the levels started some other way.
#pragma once

#include "game/level/dialogs/dice_positioners.h"
