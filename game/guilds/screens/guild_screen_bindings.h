// What the meta scene binds for the guild screens: the guild dialog, the join dialog and the menu's guild entry.
#pragma once

namespace kestrel::context {
class GameContext;
}

namespace Harrowdel {

class DialogBinder;

void BindGuildScreens(kestrel::context::GameContext& context, DialogBinder& dialogs);

}  // namespace Harrowdel
