// What the meta scene binds for the guild screens: the guild dialog.
#pragma once

namespace kestrel::context {
class GameContext;
}

namespace Harrowdel {

class DialogBinder;

void BindGuildScreens(kestrel::context::GameContext& context, DialogBinder& dialogs);

}  // namespace Harrowdel
