// What the meta scene binds for the profile screens: the name check, both profile dialogs and the buttons that open
// the player's own.
#pragma once

namespace kestrel::context {
class GameContext;
}

namespace Harrowdel {

class DialogBinder;

void BindProfileScreens(kestrel::context::GameContext& context, DialogBinder& dialogs);

}  // namespace Harrowdel
