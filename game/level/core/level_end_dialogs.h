// The faces of the level's start and end dialogs that the level itself opens: the win and fail dialogs, the revive
// offer and the tips after a loss. The dialogs themselves live with the level dialogs.
#pragma once

#include <string>

#include "game/dialogs/direct_open_dialog.h"

namespace Harrowdel {

// Opened with whether it closes by itself.
class ILevelWinDialog : public virtual IDirectOpenDialog<bool> {};
class ILevelFailDialog : public virtual IDirectOpenDialog<bool> {};

// The revive offer; its promise resolves with the close action.
class IReviveDialog : public virtual IDirectOpenDialog<> {
  public:
    // Whether the close action means the player revived.
    virtual bool IsRevived(const std::string& action) const = 0;
};

// The tips shown after a loss; its promise settles when it closes.
class ILevelFailHelpDialog : public virtual IDirectOpenDialog<> {};

}  // namespace Harrowdel
