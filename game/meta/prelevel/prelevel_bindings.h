// What the meta scene binds for the way into a level: the dice and strength services of the pre-level dialog, the
// dialog itself, the challenge question and the map's level starter.
#pragma once

namespace kestrel::context {
class GameContext;
}

namespace Harrowdel {

class DialogBinder;

void BindPrelevel(kestrel::context::GameContext& context, DialogBinder& dialogs);

}  // namespace Harrowdel
