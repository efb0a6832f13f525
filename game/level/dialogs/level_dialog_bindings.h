// The dialogs of a level: the win, the loss and its tips, the revive offer, the pause menu and the occupant info.
#pragma once

namespace Harrowdel {

class DialogBinder;

void BindLevelDialogs(DialogBinder& dialogs);

}  // namespace Harrowdel
