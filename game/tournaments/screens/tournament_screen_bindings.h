// What the meta scene binds for the tournament screens.
#pragma once

namespace Harrowdel {

class DialogBinder;

void BindTournamentScreens(DialogBinder& dialogs);

}  // namespace Harrowdel
