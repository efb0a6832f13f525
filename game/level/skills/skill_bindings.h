// The level's bindings of dice skills: the provider that makes a fresh executor for each examination of a die.
#pragma once

#include "framework/core/game_context.h"

namespace Harrowdel {

void BindLevelSkills(kestrel::context::GameContext& context);

}  // namespace Harrowdel
