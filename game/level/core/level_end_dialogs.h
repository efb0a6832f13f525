// The faces of the level's start and end dialogs that the level itself opens: the win and fail dialogs, the revive
// offer, the tips after a loss, and the level-up dialog that the experience bar opens. The dialogs themselves live
// with the level dialogs.
#pragma once

#include <string>

#include "game/data/feature_records.h"
#include "game/dialogs/direct_open_dialog.h"
#include "platform/core/callback.h"

namespace Harrowdel {

// Opened with whether it closes by itself.
class ILevelEndDialog : public virtual IDirectOpenDialog<bool> {};
class ILevelWinDialog : public virtual ILevelEndDialog {};
class ILevelFailDialog : public virtual ILevelEndDialog {};

// The revive offer; its promise resolves with the close action.
class IReviveDialog : public virtual IDirectOpenDialog<> {
  public:
    // Whether the close action means the player revived.
    virtual bool IsRevived(const std::string& action) const = 0;
};

// The tips shown after a loss; its promise settles when it closes.
class ILevelFailHelpDialog : public virtual IDirectOpenDialog<> {};

// What the level-up dialog shows: the level-up as the experience service applied it, and whether it only informs.
struct LevelUpDialogArgs {
    ExperienceLevelUpInfo levelUp;
    bool onlyShowInfo = false;
};

class ILevelUpDialog : public virtual IDirectOpenDialog<LevelUpDialogArgs> {};

// The player's new level, announced once the player has claimed the level-up.
class PlayerLevelSignal : public plat::Signal<int> {};

}  // namespace Harrowdel
