// The meta scene's tutorials: the controller behind the scene's tutorial state, the provider of the meta tutorial
// executors and the binding of each meta tutorial record class to its executor class.
#pragma once

#include "framework/core/game_context.h"

namespace Harrowdel {

void BindMetaTutorials(kestrel::context::GameContext& context);

}  // namespace Harrowdel
