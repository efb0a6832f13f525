// The meta scene's bindings of the dice box: the dialog, its cards and badges, the menu entry, the upgrade service
// and the dice signals they listen to.
#pragma once

#include "framework/core/game_context.h"

namespace Harrowdel {

class DialogBinder;

void BindDiceBox(kestrel::context::GameContext& context, DialogBinder& dialogs);

}  // namespace Harrowdel
