// What the grid and the tutorials know of the occupant info dialog: it opens on an occupant of the grid, and an
// opener may first run a step of its own.
#pragma once

#include <functional>

#include "game/dialogs/direct_open_dialog.h"
#include "game/level/core/occupant_view.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IOccupantInfoDialog : public virtual IDirectOpenDialog<plat::Ref<ITileOccupantView>> {
  public:
    // Run by the opener before opening, when set; the dialog opens once its promise resolves.
    virtual std::function<plat::Ref<plat::Promise<>>()>& BeforeOpen() = 0;
};

}  // namespace Harrowdel
