#include "game/level/core/loot.h"

#include "game/level/core/monster_skill.h"
#include "game/level/core/player_skill.h"
#include "game/level/core/recipe.h"
