// The dialogs every gameplay scene can open from its menus: the options and what they lead to (languages, account,
// its deletion, the social links, the rules, the messages) and the player-state migration, none preloaded.
#pragma once

#include "framework/core/game_context.h"

namespace Harrowdel {

class DialogBinder;

void BindMenuDialogs(DialogBinder& dialogs, kestrel::context::GameContext& context);

}  // namespace Harrowdel
